/*
 * A scrollable document view for one sound's wave: a millisecond ruler along the top and an
 * SE_WaveViewWithSel below it. createInit builds both children and has to run after the view has
 * its size. setDisplayData binds the model and buffer id, hides the pointer and scrolls back to
 * the start. updateDisplay sizes the ruler and the document from the model's second zoom factor.
 * The playback pointer is kept in seconds and turned into pixels through getPixelPerSecond
 * whenever it is placed or repainted.
 */
#include "SE_SingleWaveView.h"

#include "SE_MouseTracking.h"
#include "SE_Ruler.h"
#include "SE_WaveViewWithSel.h"

#include "Data/SE_SoundLevelDlgData.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

SE_SingleWaveView::SE_SingleWaveView(QWidget* parent)
    : QWidget(parent)
{
}

float SE_SingleWaveView::getPixelPerSecond() const
{
    // Linear in the zoom, from 12 pixels per second at zoom 0; zoom 0.5 gives 486 and zoom 1 gives
    // 960.
    return m_dlgData ? m_dlgData->getZoomFactor2() * 948.0f + 12.0f : 12.0f;
}

void SE_SingleWaveView::createInit()
{
    // The ruler takes its width from the view's size at this moment.
    m_ruler = new SE_Ruler(rect(), this);
    m_ruler->show();
    m_wave = new SE_WaveViewWithSel(this);
    m_wave->setGeometry(0, SE_RulerHeight, width(), height() - SE_RulerHeight);
    m_wave->setDisplayData(nullptr, -1);
    m_wave->show();
    // The wave height excludes the ruler band.
    m_waveHeight -= SE_RulerHeight;
    m_wave->updateDisplaySize(m_waveHeight);
}

void SE_SingleWaveView::setDisplayData(SE_SoundLevelDlgData* data, int32_t idBuffer)
{
    m_dlgData = data;
    m_playbackPointerValue = -1.0f;
    m_myIDBuffer = idBuffer;
    if (m_wave) {
        m_wave->setDisplayData(data, idBuffer);
        m_wave->updateDisplaySize(m_waveHeight);
    }
    // New data starts scrolled to the left end.
    if (QScrollArea* area = SE_ScrollAreaOf(this))
        area->horizontalScrollBar()->setValue(0);
}

void SE_SingleWaveView::setDocumentWidth(int width)
{
    if (QScrollArea* area = SE_ScrollAreaOf(this))
        width = std::max(width, area->viewport()->width());
    resize(width, height());
}

void SE_SingleWaveView::updateDisplay()
{
    if (m_dlgData && m_ruler) {
        const float pps = getPixelPerSecond();
        // Cells are milliseconds: pps / 1000 pixels each, 0.001 s per cell, labels with three
        // decimals; 960 pixels per second gives 0.96 pixels per cell.
        m_ruler->setData(0, static_cast<float>(m_dlgData->getNbOfFrames()), pps / 1000.0f, 0.001f, 3);
        m_ruler->update();
        const float seconds = m_wave ? m_wave->getNbOfSecondWidth() : 0.0f;
        // Half a second of margin: 10 s at 12 pixels per second gives a width of 126.
        setDocumentWidth(static_cast<int>((seconds + 0.5f) * pps));
    }
    if (m_wave)
        m_wave->updateDisplaySize(m_waveHeight);
    update();
}

void SE_SingleWaveView::resizeEvent(QResizeEvent*)
{
    if (m_ruler)
        m_ruler->setGeometry(0, 0, width(), SE_RulerHeight);
    if (m_wave)
        m_wave->updateDisplaySize(m_waveHeight);
}

void SE_SingleWaveView::startPlayBackPointer()
{
    if (!m_dlgData || !m_wave || !m_wave->validBuffer())
        return;
    // The pointer starts at the buffer's start time in seconds.
    m_playbackPointerValue = m_dlgData->getStartTime(static_cast<uint32_t>(m_myIDBuffer));
    m_wave->setFramePointer(static_cast<int32_t>(m_playbackPointerValue * getPixelPerSecond()), true, false);
}

void SE_SingleWaveView::setPlaybackPointer(float seconds, bool autoScroll, bool draw)
{
    // −1 hides the pointer, and so does having no model.
    if (seconds == -1.0f || !m_dlgData) {
        m_playbackPointerValue = -1.0f;
        update();
        if (m_wave)
            m_wave->update();
        return;
    }
    const auto px = static_cast<int32_t>(seconds * getPixelPerSecond());
    m_playbackPointerValue = seconds;
    const QRectF visible = SE_VisibleRect(this);
    if (autoScroll && (px < visible.left() || px > visible.right())) {
        if (QScrollArea* area = SE_ScrollAreaOf(this)) {
            m_wave->setPointer(px);
            const int limit = width() - area->viewport()->width();
            // The scroll value is clamped to the scroll range. Example: pointer at 1500, document
            // 2000 wide, viewport 600 gives 1400.
            area->horizontalScrollBar()->setValue(std::max(0, std::min(px, limit)));
            m_wave->update();
            return;
        }
    }
    // When no scrolling is needed, the pointer moves in place.
    m_wave->setFramePointer(px, true, draw);
}

void SE_SingleWaveView::enableView(bool enable)
{
    if (m_ruler)
        m_ruler->enableView(enable);
    if (m_wave)
        m_wave->enableView(enable);
    m_enable = enable;
}

void SE_SingleWaveView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    // Each repaint places the wave's pointer again from the stored seconds, so a zoom change moves
    // it to the new pixel.
    if (m_playbackPointerValue >= 0.0f && m_wave)
        m_wave->setPointer(static_cast<int32_t>(m_playbackPointerValue * getPixelPerSecond()));
}
