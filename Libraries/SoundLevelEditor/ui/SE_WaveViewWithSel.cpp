/*
 * Draws the selected sound of one buffer of the shared dialog data at the parent's zoom, and turns
 * left-button drags into edits of that buffer's times, stop frame and fades. calcSelRect derives a
 * selection rectangle (start to stop) and a play rectangle (start to the end of the last loop
 * pass). paintEvent, mouseMoveEvent and mousePressEvent all measure from these two rectangles, so
 * the hit areas line up with what is drawn. setDisplayData must name a buffer in range first:
 * painting, hover and presses return early while validBuffer fails. A press picks one drag type
 * and records the original values, each tracking step sets original plus offset, and the type
 * returns to kNoDrag once tracking ends.
 */
#include "SE_WaveViewWithSel.h"

#include "SE_EditCursor.h"
#include "SE_MouseTracking.h"
#include "SE_SingleWaveView.h"
#include "SE_WaveImage.h"

#include "Data/SE_SoundLevelDlgData.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGrey = 0xFF969696u;
const QColor kMarkerYellow(255, 255, 0);

} // namespace

SE_WaveViewWithSel::SE_WaveViewWithSel(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, mouseMoveEvent would arrive only during a press, and the edit cursor could
    // not follow a plain hover over edges and markers.
    setMouseTracking(true);
}

void SE_WaveViewWithSel::setDisplayData(SE_SoundLevelDlgData* data, int32_t idBuffer)
{
    m_dlgData = data;
    m_myIDBuffer = idBuffer;
}

bool SE_WaveViewWithSel::validBuffer() const
{
    return m_dlgData && m_myIDBuffer >= 0 && m_myIDBuffer < m_dlgData->getNbOfBuffer();
}

float SE_WaveViewWithSel::getPixelPerSecond() const
{
    // The zoom lives on the parent; outside an SE_SingleWaveView the rate is 0.
    if (auto* single = dynamic_cast<SE_SingleWaveView*>(parentWidget()))
        return single->getPixelPerSecond();
    return 0;
}

float SE_WaveViewWithSel::getNbOfSecondWidth() const
{
    if (!validBuffer())
        return 0;
    const auto i = static_cast<uint32_t>(m_myIDBuffer);
    const float d = m_dlgData->getStopTime(i) - m_dlgData->getStartTime(i);
    const int32_t loops = m_dlgData->getLooping(i);
    // The play time plus one more region length for each pass after the first, rounded up to a
    // tenth. Example: play time 2.0, region 0.5 to 1.0 and 3 loops give 2.0 + 0.5 × 2 = 3.0; play
    // time 1.234 with one loop gives ceil(12.34) / 10 = 1.3.
    return std::ceil(10.0f * (m_dlgData->getPlayTime(i) + d * static_cast<float>(loops - 1))) / 10.0f;
}

void SE_WaveViewWithSel::updateDisplaySize(int32_t height)
{
    if (!validBuffer())
        return;
    const int parentWidth = parentWidget() ? parentWidget()->width() : 0;
    // At least the parent's width, so the strip fills the view; otherwise the length plus half a
    // second, e.g. 100 px/s and 3.0 s give 350 px.
    const int w = std::max(parentWidth, static_cast<int>(getPixelPerSecond() * (getNbOfSecondWidth() + 0.5f)));
    const int parentHeight = parentWidget() ? parentWidget()->height() : height;
    setGeometry(0, parentHeight - height, w, height);
    update();
}

void SE_WaveViewWithSel::calcSelRect(QRectF* selection, QRectF* play, float pps) const
{
    *selection = QRectF();
    *play = QRectF();
    if (!validBuffer())
        return;
    const auto i = static_cast<uint32_t>(m_myIDBuffer);
    const float start = m_dlgData->getStartTime(i);
    const float stop = m_dlgData->getStopTime(i);
    const float d = stop - start;
    const auto loops = static_cast<float>(m_dlgData->getLooping(i));
    // Both rectangles start at the region's start and are one pixel wider to include the end
    // column. Example: start 0.5, stop 1.0, 3 loops at 100 px/s give x 50, a 51 px selection and a
    // play rectangle to 200 px, 151 px wide. The play rectangle is 8 px taller; that top strip
    // holds the fade handles.
    const float x = start * pps;
    *selection = QRectF(x, 1, stop * pps + 1 - x, height() - 9);
    *play = QRectF(x, 1, (start + d * loops) * pps + 1 - x, height() - 1);
}

void SE_WaveViewWithSel::paintEvent(QPaintEvent* event)
{
    if (!validBuffer())
        return;
    const float pps = getPixelPerSecond();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect dirty = event->rect();
    // Qt's dirty rectangle has y downwards; it is mirrored into the upward axis the painting uses.
    const QRectF area(dirty.x(), height() - dirty.y() - dirty.height(), dirty.width(), dirty.height());
    SE_Flip::Apply(painter, this);
    QRectF selection;
    QRectF play;
    calcSelRect(&selection, &play, pps);
    painter.fillRect(selection, SE_SoundColor(m_dlgData->getZarvonixSoundColor()));
    // A one-pixel frame around the played part, clear of the marker labels.
    const QRectF frame(play.x(), play.y(), play.width(), play.height() - 8);
    painter.setPen(Qt::black);
    // Half-pixel offsets put each one-pixel line on a single pixel row or column with antialiasing
    // off.
    painter.drawLine(QPointF(frame.left(), frame.top() + 0.5), QPointF(frame.right(), frame.top() + 0.5));
    painter.drawLine(QPointF(frame.right() - 0.5, frame.top()), QPointF(frame.right() - 0.5, frame.bottom()));
    painter.drawLine(QPointF(frame.left(), frame.bottom() - 0.5), QPointF(frame.right(), frame.bottom() - 0.5));
    painter.drawLine(QPointF(frame.left() + 0.5, frame.top()), QPointF(frame.left() + 0.5, frame.bottom()));
    drawWave(painter, area, pps);
    drawEnvelope(painter, play, pps);
    drawStartFrame(painter, selection);
    drawStopFrame(painter, selection, pps);
    drawFramePointer(painter, play.size());
}

// Lays the display out as segments in seconds, each with the span of the sound it shows, and draws
// only where they meet the dirty span.
void SE_WaveViewWithSel::drawWave(QPainter& painter, const QRectF& dirty, float pps)
{
    const auto i = static_cast<uint32_t>(m_myIDBuffer);
    const double left = std::max(0.0, dirty.left());
    const double right = left + std::min(dirty.width(), static_cast<double>(width()));
    const float t0 = m_dlgData->getStartTime(i);
    const float t1 = m_dlgData->getStopTime(i);
    const float d = t1 - t0;
    const float playTime = m_dlgData->getPlayTime(i);
    const int32_t loops = m_dlgData->getLooping(i);
    const auto imageHeight = static_cast<int32_t>(height());
    struct Segment {
        double from;
        double to;
        float soundTime;
        float stopTime;
        uint32_t color;
    };
    std::vector<Segment> segments;
    if (loops <= 1) {
        segments.push_back({0, playTime, 0, playTime, kBlack});
    } else {
        // Example: region 0.5 to 1.0, 3 loops, play time 2.0 give black 0–1.0 (sound 0–1.0), grey
        // 1.0–1.5 and 1.5–2.0 (sound 0.5–1.0 each), then black 2.0–3.0 (sound 1.0–2.0), ending at
        // the width getNbOfSecondWidth gives.
        segments.push_back({0, t1, 0, t1, kBlack});
        for (int32_t k = 2; k <= loops; ++k)
            segments.push_back({t1 + (k - 2) * d, t1 + (k - 1) * d, t0, t1, kGrey});
        if (t1 < playTime)
            segments.push_back({t1 + (loops - 1) * d, playTime + (loops - 1) * d, t1, playTime, kBlack});
    }
    for (const Segment& s : segments) {
        const double xa = s.from * pps;
        const double xb = s.to * pps;
        if (xa >= right || xb <= left)
            continue;
        const double x = std::max(xa, left);
        // The sound time at the first drawn pixel, e.g. x 120 in a segment starting at 100 px, at
        // 100 px/s, is 0.2 s into the segment's sound span.
        const auto start = static_cast<float>(s.soundTime + (x - xa) / pps);
        int32_t w = static_cast<int32_t>(right - x);
        if (loops > 1)
            w += 1;
        if (w <= 0)
            continue;
        SE_DrawWaveSpan(painter, this, *m_dlgData, i, pps, w, imageHeight, start, s.stopTime,
                        static_cast<float>(x), s.color);
    }
}

void SE_WaveViewWithSel::fadeHandles(const QRectF& play, float pps, int32_t* xi, int32_t* xo) const
{
    // -1 means no fade: the handle then sits on the play rectangle's left or right edge. Otherwise
    // the time counts from the region's start, e.g. 0.3 s at 100 px/s with play.x 50 gives 80.
    float fadeIn = -1.0f;
    float fadeOut = -1.0f;
    m_dlgData->getFadeInFadeOutTime(static_cast<uint32_t>(m_myIDBuffer), &fadeIn, &fadeOut);
    *xi = static_cast<int32_t>(fadeIn == -1.0f ? play.x() : fadeIn * pps + play.x());
    *xo = static_cast<int32_t>(fadeOut == -1.0f ? play.x() + play.width() : fadeOut * pps + play.x());
}

void SE_WaveViewWithSel::drawEnvelope(QPainter& painter, const QRectF& play, float pps)
{
    int32_t xi = 0;
    int32_t xo = 0;
    fadeHandles(play, pps, &xi, &xo);
    const double top = play.y() + play.height();
    painter.setPen(Qt::black);
    // Rises from the play rectangle's lower-left corner to the fade-in handle 5 px below its top,
    // runs level to the fade-out handle, falls to the lower-right corner.
    const QPointF line[] = {{play.x(), play.y()}, {double(xi), top - 5}, {double(xo), top - 5},
                            {play.x() + play.width(), play.y()}};
    painter.drawPolyline(line, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const int32_t cx : {xi, xo}) {
        const double cy = top - 5;
        const QPointF diamond[] = {{double(cx), cy + 4}, {cx + 4.0, cy}, {double(cx), cy - 4}, {cx - 4.0, cy}};
        painter.drawPolygon(diamond, 4);
    }
    painter.setBrush(Qt::NoBrush);
}

void SE_WaveViewWithSel::drawStartFrame(QPainter& painter, const QRectF& s)
{
    const auto i = static_cast<uint32_t>(m_myIDBuffer);
    // Frames are shown counted from one, so stored frame 10 reads "11".
    const QString label = QString::asprintf("%d", m_dlgData->getStartFrame(i) + 1);
    const int32_t labelWidth = SE_LabelWidth(label);
    painter.fillRect(QRectF(s.x(), 0, 2, s.y() + s.height()), kMarkerYellow);
    SE_DrawLabel(painter, this, QRectF(s.x() + 2, s.y() + s.height() - 20, labelWidth, 12), kMarkerYellow, label);
}

int32_t SE_WaveViewWithSel::stopFrameOffset(float pps) const
{
    const auto i = static_cast<uint32_t>(m_myIDBuffer);
    // Placed by frame count, not stop time, so the marker can stand apart from the selection's
    // right edge; the rate is held at 1 or more. Example: 48 frames at 24 fps and 100 px/s give
    // 200 px.
    const int32_t frames = m_dlgData->getStopFrame(i) - m_dlgData->getStartFrame(i);
    const int32_t fps = std::max(1, m_dlgData->getFrameRate());
    return static_cast<int32_t>(static_cast<float>(frames) / static_cast<float>(fps) * pps);
}

void SE_WaveViewWithSel::drawStopFrame(QPainter& painter, const QRectF& s, float pps)
{
    const auto i = static_cast<uint32_t>(m_myIDBuffer);
    const QString label = QString::asprintf("%d", m_dlgData->getStopFrame(i) + 1);
    const int32_t labelWidth = SE_LabelWidth(label);
    const auto xs = static_cast<int32_t>(stopFrameOffset(pps) + s.x());
    painter.fillRect(QRectF(xs - 2, 0, 2, s.y() + s.height()), kMarkerYellow);
    SE_DrawLabel(painter, this, QRectF(xs - labelWidth, s.y() + s.height() - 20, labelWidth, 12), kMarkerYellow,
                 label);
}

void SE_WaveViewWithSel::drawFramePointer(QPainter& painter, const QSizeF& size)
{
    if (m_posFramePointer < 0)
        return;
    painter.setPen(Qt::red);
    painter.drawLine(QPointF(m_posFramePointer + 0.5, 1), QPointF(m_posFramePointer + 0.5, size.height()));
}

void SE_WaveViewWithSel::setFramePointer(int32_t x, bool eraseOld, bool draw)
{
    if (x == m_posFramePointer)
        return;
    const int32_t old = m_posFramePointer;
    m_posFramePointer = x;
    // Only the strips of the old and the new pointer are drawn again.
    if (x >= 0)
        update(QRect(x - 1, 0, 3, height()));
    // The old strip is repainted only when eraseOld is set or draw is clear; each strip is 3 px
    // wide around its column.
    if ((eraseOld || !draw) && old >= 0)
        update(QRect(old - 1, 0, 3, height()));
}

void SE_WaveViewWithSel::mouseMoveEvent(QMouseEvent* event)
{
    // Hover only; during a press the drag's tracking handles motion.
    if (!validBuffer() || event->buttons() != Qt::NoButton)
        return;
    const float pps = getPixelPerSecond();
    QRectF s;
    QRectF r;
    calcSelRect(&s, &r, pps);
    const QPointF p = SE_Flip::FromWidget(this, event->position());
    // Truncated as in drawStopFrame, so the hover zone matches the drawn bar.
    const double marker = static_cast<int32_t>(stopFrameOffset(pps) + s.x());
    // Only within the selection's height, so hovering the fade strip above it shows no edit
    // cursor.
    const bool inBand = p.y() >= 1 && p.y() < height() - 9;
    bool over = false;
    for (const double x : {s.x(), s.x() + s.width(), marker})
        over = over || (inBand && p.x() >= x - 8 && p.x() < x + 8);
    SE_ShowEditCursor(this, over);
}

void SE_WaveViewWithSel::mousePressEvent(QMouseEvent* event)
{
    if (!m_dlgData || !m_enable || !validBuffer() || event->button() != Qt::LeftButton)
        return;
    const auto i = static_cast<uint32_t>(m_myIDBuffer);
    const float pps = getPixelPerSecond();
    const QPointF p = SE_Flip::FromWidget(this, event->position());
    QRectF s;
    QRectF r;
    calcSelRect(&s, &r, pps);
    const double top = r.y() + r.height();
    const float start = m_dlgData->getStartTime(i);
    const float stop = m_dlgData->getStopTime(i);
    m_dragType = kNoDrag;
    // Hit tests run in order: fade handles, stop-frame marker, region edges, region body; the
    // first match decides. Fade handles count within 4 px, in the strip from 9 to 1 px below the
    // top.
    if (p.y() > top - 9 && p.y() < top - 1) {
        int32_t xi = 0;
        int32_t xo = 0;
        fadeHandles(r, pps, &xi, &xo);
        float fadeIn = -1.0f;
        float fadeOut = -1.0f;
        m_dlgData->getFadeInFadeOutTime(i, &fadeIn, &fadeOut);
        if (p.x() > xi - 4 && p.x() < xi + 4) {
            m_dragType = kDragFadeIn;
            m_originalFadeTime = fadeIn == -1.0f ? 0.0f : fadeIn;
        }
        if (p.x() > xo - 4 && p.x() < xo + 4) {
            // With both handles in reach, the first motion's direction chooses (see applyDrag).
            if (m_dragType == kDragFadeIn) {
                m_dragType = kDragEitherFade;
            } else {
                m_dragType = kDragFadeOut;
                // An unset fade-out starts at region length times loops, where fadeHandles draws
                // it, so the first step does not jump.
                m_originalFadeTime =
                    fadeOut == -1.0f ? (stop - start) * static_cast<float>(m_dlgData->getLooping(i)) : fadeOut;
            }
        }
    }
    if (m_dragType == kNoDrag) {
        const double marker = static_cast<int32_t>(stopFrameOffset(pps) + r.x());
        if (p.x() > marker - 8 && p.x() < marker + 8)
            m_dragType = kDragStopFrame;
    }
    if (m_dragType == kNoDrag) {
        // Within 8 px of both edges of a narrow region, the first motion chooses between them.
        if (p.x() > s.x() - 8 && p.x() < s.x() + 8)
            m_dragType = kDragStart;
        const double end = s.x() + s.width();
        if (p.x() > end - 8 && p.x() < end + 8)
            m_dragType = m_dragType == kDragStart ? kDragEitherEdge : kDragStop;
    }
    if (m_dragType == kNoDrag && s.contains(p))
        m_dragType = kDragRegion;
    if (m_dragType == kNoDrag)
        return;
    // The press point is kept in seconds and each step recomputes pixels per second. Originals are
    // kept so that each step sets original plus total offset, rather than adding up increments.
    m_dragStartPos = static_cast<float>(p.x() / pps);
    m_originalStartTime = start;
    m_originalStopTime = stop;
    QWidget* single = parentWidget();
    // Positions pass through window coordinates and are mapped back each step, so they stay right
    // when autoscroll moves the widget. The callback ends tracking once the type is cleared or the
    // buffer is gone.
    SE_TrackMouse(this, mapTo(window(), event->position().toPoint()), [this, single](const SE_TrackStep& step) {
        if (m_dragType == kNoDrag || !validBuffer())
            return false;
        const QPointF local = SE_Flip::FromWidget(this, mapFrom(window(), QPointF(step.windowPoint)));
        const double delta = local.x() / getPixelPerSecond() - m_dragStartPos;
        if (delta != 0.0)
            applyDrag(delta);
        const bool scrolled = SE_Autoscroll(single, step.windowPoint);
        update();
        return step.periodic || scrolled;
    });
    // Cleared when tracking returns, so controlDragInProgress reports false again.
    m_dragType = kNoDrag;
}

void SE_WaveViewWithSel::applyDrag(double delta)
{
    // Resolved on the first nonzero offset: left gives start or fade-in, right gives stop or
    // fade-out, for the rest of the drag.
    if (m_dragType == kDragEitherEdge)
        m_dragType = delta < 0 ? kDragStart : kDragStop;
    if (m_dragType == kDragEitherFade)
        m_dragType = delta < 0 ? kDragFadeIn : kDragFadeOut;
    const auto i = static_cast<uint32_t>(m_myIDBuffer);
    const auto d = static_cast<float>(delta);
    switch (m_dragType) {
    case kDragStart:
        m_dlgData->setStartTime(i, m_originalStartTime + d);
        break;
    case kDragStop:
        m_dlgData->setStopTime(i, m_originalStopTime + d);
        break;
    case kDragRegion:
        m_dlgData->setStartTimeStopTime(i, m_originalStartTime + d, m_originalStopTime + d);
        break;
    case kDragStopFrame: {
        // Rounds the mouse time to the nearest frame by subtracting half a frame before ceil.
        // Example: 24 fps, region start 0.5 s on frame 10, mouse at 1.0 s give ceil((1.0 − 1/48 −
        // 0.5) × 24) = ceil(11.5) = 12, target 22. moveStopFrame takes the change from the current
        // stop frame.
        const double fps = std::max(1, m_dlgData->getFrameRate());
        const double mouseTime = m_dragStartPos + delta;
        const int32_t startFrame = m_dlgData->getStartFrame(i);
        const auto target = static_cast<int32_t>(
            startFrame + std::ceil((mouseTime - 1.0 / (2.0 * fps) - m_dlgData->getStartTime(i)) * fps));
        m_dlgData->moveStopFrame(i, target - m_dlgData->getStopFrame(i));
        break;
    }
    case kDragFadeIn:
        m_dlgData->setFadeInTime(i, m_originalFadeTime + d);
        break;
    case kDragFadeOut:
        m_dlgData->setFadeOutTime(i, m_originalFadeTime + d);
        break;
    default:
        break;
    }
}
