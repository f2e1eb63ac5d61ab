/*
 * Draws one sound of the level as a strip in its parent level view, spanning its start to stop
 * frames at the parent's pixels per frame, with the wave repeated once per loop and a start and
 * stop marker with frame labels. A press selects the sound, and dragging moves the whole sound or,
 * within 8 pixels of an edge, trims its start or stop frame through the model. The strip's
 * geometry comes only from the model through updateDisplay, so it moves as the model changes.
 */
#include "SE_WaveViewForSoundLevel.h"

#include "SE_MouseTracking.h"
#include "SE_SoundLevelView.h"
#include "SE_WaveImage.h"

#include "Data/SE_SoundLevelDlgData.h"
#include "SE_EditCursor.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

constexpr int32_t kTrimZone = 8;
const QColor kUnselectedMarker(200, 200, 200);

} // namespace

SE_WaveViewForSoundLevel::SE_WaveViewForSoundLevel(int32_t waveHeight, QWidget* parent)
    : QWidget(parent)
    , m_waveHeight(waveHeight)
{
    setMouseTracking(true);
}

bool SE_WaveViewForSoundLevel::validBuffer() const
{
    // The index is checked on each use, since the model's sound list can shrink before
    // reInitDisplay replaces the strips.
    return m_dlgData && m_myIDBuffer >= 0 && m_myIDBuffer < m_dlgData->getNbOfBuffer();
}

void SE_WaveViewForSoundLevel::setDisplayData(SE_SoundLevelDlgData* data, int32_t idBuffer)
{
    assert(data && idBuffer >= 0 && idBuffer < data->getNbOfBuffer());
    m_dlgData = data;
    m_myIDBuffer = idBuffer;
    updateDisplay();
}

double SE_WaveViewForSoundLevel::getPixelPerFrame() const
{
    if (auto* level = dynamic_cast<SE_SoundLevelView*>(parentWidget()))
        return level->getPixelPerFrame();
    // Outside a level view the scale is 0, which makes drawWave draw nothing.
    return 0;
}

void SE_WaveViewForSoundLevel::updateDisplay()
{
    if (!validBuffer())
        return;
    const auto index = static_cast<uint32_t>(m_myIDBuffer);
    const double ppf = getPixelPerFrame();
    const int32_t start = m_dlgData->getStartFrame(index);
    const int32_t stop = m_dlgData->getStopFrame(index);
    // At 10 pixels per frame, start 4 and stop 9 give x = 50 and width = 50, on the bottom of the
    // parent.
    const int parentHeight = parentWidget() ? parentWidget()->height() : m_waveHeight;
    // Upward origin (ppf × (start + 1), 0): the bottom of the level view.
    setGeometry(static_cast<int>(ppf * (start + 1)), parentHeight - m_waveHeight,
                static_cast<int>(ppf * (stop - start)), m_waveHeight);
    update();
}

void SE_WaveViewForSoundLevel::resizeEvent(QResizeEvent* event)
{
    // A stop-frame trim changes the width under the mouse: the anchor moves
    // with the right edge.
    if (m_dragType == 3)
        m_StartDrag_X += event->size().width() - event->oldSize().width();
}

void SE_WaveViewForSoundLevel::paintEvent(QPaintEvent* event)
{
    if (!validBuffer())
        return;
    const bool selected = m_dlgData->getSelection() == m_myIDBuffer;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The selected sound's strip is filled with the level colour.
    painter.fillRect(event->rect(), selected ? SE_SoundColor(m_dlgData->getZarvonixSoundColor()) : QColor(Qt::white));
    SE_Flip::Apply(painter, this);
    drawWave(painter, event->rect());
    drawMarker(painter, true, selected);
    drawMarker(painter, false, selected);
}

void SE_WaveViewForSoundLevel::drawWave(QPainter& painter, const QRect& dirty)
{
    const auto index = static_cast<uint32_t>(m_myIDBuffer);
    const double left = std::max(0, dirty.left());
    const double right = left + std::min(dirty.width(), width());
    // Frame rate 25 at 10 pixels per frame gives 250 pixels per second; times 0.2 to 1.0 make a
    // 200-pixel cycle, so 3 loops draw at 0, 200 and 400.
    const float pps = static_cast<float>(m_dlgData->getFrameRate() * getPixelPerFrame());
    const float t0 = m_dlgData->getStartTime(index);
    const float t1 = m_dlgData->getStopTime(index);
    const int32_t loops = m_dlgData->getLooping(index);
    const double cycle = (t1 - t0) * pps;
    if (pps <= 0.0f || cycle <= 0.0)
        return;
    const int32_t imageHeight = static_cast<int32_t>(height() - 1);
    for (int32_t i = 0; i < loops; ++i) {
        const double from = i * cycle;
        const double to = (i + 1) * cycle;
        // Loops outside the dirty span are skipped, and a partly visible loop starts its wave at
        // the time under the span's left edge.
        if (from >= right || to <= left)
            continue;
        const double x = std::max(from, left);
        const auto start = static_cast<float>(t0 + (x - from) / pps);
        const int32_t w = static_cast<int32_t>(right - x) + 1;
        SE_DrawWaveSpan(painter, this, *m_dlgData, index, pps, w, imageHeight, start, t1, static_cast<float>(x),
                        0xFF000000u);
    }
}

void SE_WaveViewForSoundLevel::drawMarker(QPainter& painter, bool start, bool selected)
{
    const auto index = static_cast<uint32_t>(m_myIDBuffer);
    const int32_t frame = start ? m_dlgData->getStartFrame(index) : m_dlgData->getStopFrame(index);
    // Labels are 1-based, like the ruler.
    const QString label = QString::asprintf("%d", frame + 1);
    const int32_t labelWidth = SE_LabelWidth(label);
    const QColor color = selected ? (start ? QColor(0, 255, 0) : QColor(255, 255, 0)) : kUnselectedMarker;
    const bool tooNarrow = width() < 2 * labelWidth;
    const double w = width();
    const double h = height();
    double x = start ? 2 : w - labelWidth;
    // When both labels cannot fit, they move outside the strip: left of the start edge and right
    // of the stop edge.
    if (tooNarrow)
        x = start ? -labelWidth : w;
    // The 2-pixel marker lines on the strip's edges.
    painter.fillRect(QRectF(start ? 0 : w - 2, 0, 2, h), color);
    // The label is 12 pixels high, with its top 6 pixels below the strip's top.
    SE_DrawLabel(painter, this, QRectF(x, h - 18, labelWidth, 12), color, label);
}

void SE_WaveViewForSoundLevel::mouseMoveEvent(QMouseEvent* event)
{
    // Over the trim zones of the selected strip the resize cursor shows.
    const bool selected = validBuffer() && m_dlgData->getSelection() == m_myIDBuffer;
    const double x = event->position().x();
    SE_ShowEditCursor(this, selected && (x < kTrimZone || x >= width() - kTrimZone));
}

void SE_WaveViewForSoundLevel::mousePressEvent(QMouseEvent* event)
{
    if (!m_dlgData || !m_enable || event->button() != Qt::LeftButton || !validBuffer())
        return;
    const QPointF p = SE_Flip::FromWidget(this, event->position());
    m_dlgData->setSelection(m_myIDBuffer);
    // Left zone trims the start (2), right zone trims the stop (3), and anything else moves the
    // whole sound (1).
    if (p.x() < kTrimZone)
        m_dragType = 2;
    else if (p.x() > width() - kTrimZone)
        m_dragType = 3;
    else
        m_dragType = 1;
    m_StartDrag_X = static_cast<int32_t>(p.x());
    QWidget* level = parentWidget();
    SE_TrackMouse(this, mapTo(window(), event->position().toPoint()), [this, level](const SE_TrackStep& step) {
        if (m_dragType == 0 || !validBuffer())
            return false;
        // The strip moves under the mouse while it drags: the mouse in the
        // strip's present place.
        const QPointF local = SE_Flip::FromWidget(this, mapFrom(window(), QPointF(step.windowPoint)));
        const double ppf = getPixelPerFrame();
        // Whole frames since the anchor, truncated: 25 pixels at 10 pixels per frame gives 2.
        const auto n = static_cast<int32_t>(static_cast<int32_t>(local.x() - m_StartDrag_X) / ppf);
        if (n != 0) {
            const auto index = static_cast<uint32_t>(m_myIDBuffer);
            if (m_dragType == 1)
                m_dlgData->moveStartFrameStopFrame(index, n);
            else if (m_dragType == 2)
                m_dlgData->moveStartFrame(index, n);
            else
                m_dlgData->moveStopFrame(index, n);
        }
        const bool scrolled = SE_Autoscroll(level, step.windowPoint);
        update();
        return step.periodic || scrolled;
    });
    // Cleared once tracking returns, so later steps of the tracking callback do nothing.
    m_dragType = 0;
}
