/*
 * Builds and runs the upper pane of the sound-level editor: the ruler, one strip per sound of the
 * model and the playback-pointer overlay, all as children, with the width taken from the model's
 * zoom. setData must come before createInit, which makes the ruler once and then calls
 * reInitDisplay for the strips and overlay. The pointer frame is always clamped into the ruler's
 * range, and each change posts the view's notification. Range changes and clicks from the view's
 * own ruler arrive through the default notification centre and re-clamp or move the pointer.
 */
#include "SE_SoundLevelView.h"

#include "SE_MouseTracking.h"
#include "SE_PlaybackPointerDisplay.h"
#include "SE_Ruler.h"
#include "SE_WaveViewForSoundLevel.h"

#include "Data/SE_SoundLevelDlgData.h"
#include "Notifications/NSNotificationCenterRef.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cassert>

SE_SoundLevelView::SE_SoundLevelView(QWidget* parent)
    : QWidget(parent)
{
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // Only this view's ruler counts, so another ruler posting the same name leaves the pointer
    // alone.
    center.addObserver(
        this,
        [this](const NSNotification& n) {
            if (n.sender == m_ruler)
                onRangeChanged();
        },
        SE_Ruler::getNotificationName());
    center.addObserver(
        this,
        [this](const NSNotification& n) {
            if (n.sender != m_ruler)
                return;
            // The click carries its frame under "frame" in userInfo; a missing or non-integer
            // value is ignored, and the pointer moves without scrolling.
            const auto found = n.userInfo.find("frame");
            if (found != n.userInfo.end() && found->second.AsInteger())
                setPlaybackPointer(static_cast<int32_t>(*found->second.AsInteger()), false);
        },
        SE_Ruler::getClickNotificationName());
}

// The observers capture this, so they must be removed before the view goes away.
SE_SoundLevelView::~SE_SoundLevelView() { NSNotificationCenterRef::defaultCenter().removeObserver(this); }

void SE_SoundLevelView::setData(SE_SoundLevelDlgData* data, int32_t waveHeight)
{
    m_dlgData = data;
    m_waveHeight = waveHeight;
}

double SE_SoundLevelView::getPixelPerFrame() const
{
    // Zoom factor 0 gives 1 pixel per frame and 1 gives 30; with no model the scale is 1.
    return m_dlgData ? m_dlgData->getZoomFactor1() * 29.0f + 1.0f : 1.0;
}

void SE_SoundLevelView::setDocumentWidth(int width)
{
    // The document never gets narrower than the viewport, so the white background fills the
    // visible area.
    if (QScrollArea* area = SE_ScrollAreaOf(this))
        width = std::max(width, area->viewport()->width());
    resize(width, height());
}

void SE_SoundLevelView::createInit()
{
    assert(m_dlgData);
    m_ruler = new SE_Ruler(rect(), this);
    m_ruler->show();
    const int32_t frames = m_dlgData->getNbOfFrames();
    // Ten frames of slack follow the last frame: 100 frames at 1 pixel per frame make 110 pixels,
    // while the range runs from 1 to 101.
    setDocumentWidth(static_cast<int>(getPixelPerFrame() * (frames + 10)));
    m_ruler->setRange(1, static_cast<float>(frames + 1));
    // Strips are placed from the bottom, so taking the ruler height off keeps them below the
    // ruler; this happens once per createInit call.
    m_waveHeight -= SE_RulerHeight;
    updateDisplay();
    reInitDisplay();
}

void SE_SoundLevelView::reInitDisplay()
{
    // A copy: each deletion takes the child out of the list.
    const QObjectList previous = children();
    for (QObject* child : previous) {
        // Everything but the ruler goes, the old pointer overlay included, so its pointer is
        // cleared before new strips are made.
        if (child != m_ruler && child->isWidgetType())
            delete child;
    }
    m_playbackPointerDisplay = nullptr;
    const int32_t count = m_dlgData ? m_dlgData->getNbOfBuffer() : 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* strip = new SE_WaveViewForSoundLevel(m_waveHeight, this);
        strip->setDisplayData(m_dlgData, i);
        strip->enableView(m_enable);
        strip->show();
    }
    // The overlay is made after the strips and raised so that it draws over them.
    m_playbackPointerDisplay = new SE_PlaybackPointerDisplay(true, rect(), this);
    m_playbackPointerDisplay->show();
    m_playbackPointerDisplay->raise();
    update();
}

void SE_SoundLevelView::updateDisplay()
{
    if (!m_dlgData)
        return;
    const int32_t frames = m_dlgData->getNbOfFrames();
    const double ppf = getPixelPerFrame();
    setDocumentWidth(static_cast<int>(ppf * (frames + 10)));
    if (m_ruler) {
        // The ruler uses the same pixels per frame and the same frames + 10 as the document width,
        // so its ticks line up with the strips.
        m_ruler->setData(0, static_cast<float>(frames + 10), static_cast<float>(ppf), 1.0f, 0);
        m_ruler->update();
    }
    for (QObject* child : children()) {
        if (auto* strip = dynamic_cast<SE_WaveViewForSoundLevel*>(child))
            strip->updateDisplay();
    }
    update();
}

void SE_SoundLevelView::resizeEvent(QResizeEvent*)
{
    // The ruler keeps a fixed height across the top and the overlay covers the whole view; strips
    // re-place themselves because their y depends on this view's height.
    if (m_ruler)
        m_ruler->setGeometry(0, 0, width(), SE_RulerHeight);
    if (m_playbackPointerDisplay)
        m_playbackPointerDisplay->setGeometry(rect());
    for (QObject* child : children()) {
        if (auto* strip = dynamic_cast<SE_WaveViewForSoundLevel*>(child))
            strip->updateDisplay();
    }
}

void SE_SoundLevelView::getPlaybackRangeSelection(int32_t* startFrame, int32_t* stopFrame) const
{
    assert(m_ruler);
    float s = 0;
    float e = 0;
    // The ruler's float bounds are truncated to whole frames.
    m_ruler->getRange(&s, &e);
    *startFrame = static_cast<int32_t>(s);
    *stopFrame = static_cast<int32_t>(e);
}

void SE_SoundLevelView::extendPlaybackRange()
{
    if (!m_dlgData || !m_ruler)
        return;
    const int32_t selection = m_dlgData->getSelection();
    if (selection < 0 || selection >= m_dlgData->getNbOfBuffer())
        return;
    float s = 0;
    float e = 0;
    m_ruler->getRange(&s, &e);
    // The range end only grows, to one past the selected sound's stop frame: range 1..50 with a
    // stop frame of 60 becomes 1..61. With no valid selection nothing changes.
    const float end = static_cast<float>(m_dlgData->getStopFrame(static_cast<uint32_t>(selection)) + 1);
    if (end > e)
        m_ruler->setRange(s, end);
}

int32_t SE_SoundLevelView::clampToRange(int32_t frame) const
{
    int32_t s = 0;
    int32_t e = 0;
    getPlaybackRangeSelection(&s, &e);
    // With range 5..20, frame 3 becomes 5 and frame 25 becomes 20.
    if (frame < s)
        frame = s;
    if (frame > e)
        frame = e;
    return frame;
}

int32_t SE_SoundLevelView::pointerPixel(int32_t frame) const
{
    const double ppf = getPixelPerFrame();
    // The pointer sits in the middle of its frame's column: frame 3 at 30 pixels per frame gives
    // 105.
    return static_cast<int32_t>(frame * ppf + ppf * 0.5);
}

void SE_SoundLevelView::setPlaybackPointer(int32_t frame, bool autoScroll)
{
    frame = clampToRange(frame);
    const int32_t px = pointerPixel(frame);
    if (autoScroll) {
        const QRectF visible = SE_VisibleRect(this);
        // It scrolls only when the pointer is outside the visible part, bringing it to the left
        // edge within 0 and the document width minus the viewport; the overlay's cache goes stale
        // after a scroll.
        if (px < visible.left() || px > visible.right()) {
            if (QScrollArea* area = SE_ScrollAreaOf(this)) {
                const int limit = width() - area->viewport()->width();
                area->horizontalScrollBar()->setValue(std::max(0, std::min(px, limit)));
                if (m_playbackPointerDisplay)
                    m_playbackPointerDisplay->resetCacheImage();
            }
        }
    }
    // An unchanged frame after clamping neither redraws nor notifies, even if it scrolled.
    if (frame == m_playbackPointerValue)
        return;
    m_playbackPointerValue = frame;
    if (m_playbackPointerDisplay)
        m_playbackPointerDisplay->drawPointer(1, height() - 1, px, true);
    NSNotificationCenterRef::defaultCenter().postNotificationName(getNotificationName(), this);
}

void SE_SoundLevelView::onRangeChanged()
{
    const int32_t frame = clampToRange(m_playbackPointerValue);
    // The cache is reset even when the pointer stays, since the range itself changed.
    if (m_playbackPointerDisplay)
        m_playbackPointerDisplay->resetCacheImage();
    if (frame == m_playbackPointerValue)
        return;
    m_playbackPointerValue = frame;
    if (m_playbackPointerDisplay)
        m_playbackPointerDisplay->drawPointer(1, height() - 1, pointerPixel(frame), true);
    NSNotificationCenterRef::defaultCenter().postNotificationName(getNotificationName(), this);
}

QWidget* SE_SoundLevelView::correctHitTest(QPoint point)
{
    // Children are searched in creation order (ruler, then strips); the overlay is skipped because
    // it covers the whole view and would hide everything.
    for (QObject* child : children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (!view || dynamic_cast<SE_PlaybackPointerDisplay*>(view) || !view->isVisible())
            continue;
        if (view->geometry().contains(point))
            return view;
    }
    return rect().contains(point) ? this : nullptr;
}

void SE_SoundLevelView::enableView(bool enable)
{
    if (m_ruler)
        m_ruler->enableView(enable);
    for (QObject* child : children()) {
        if (auto* strip = dynamic_cast<SE_WaveViewForSoundLevel*>(child))
            strip->enableView(enable);
        else if (auto* pointer = dynamic_cast<SE_PlaybackPointerDisplay*>(child))
            pointer->enableView(enable);
    }
    // Kept so strips made later by reInitDisplay start in the same state.
    m_enable = enable;
}

void SE_SoundLevelView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    // Each repaint moves the overlay's pointer to the current frame, spanning pixel 1 to height −
    // 1.
    if (m_playbackPointerDisplay)
        m_playbackPointerDisplay->setPixelPos(pointerPixel(m_playbackPointerValue), 1,
                                              static_cast<int32_t>(height() - 1));
}

void SE_SoundLevelView::mousePressEvent(QMouseEvent* event)
{
    if (!m_dlgData || !m_ruler || event->button() != Qt::LeftButton)
        return;
    // Presses on a strip go to that strip, so this handles empty space; the model is asked about
    // frame v − 1.
    const auto v = static_cast<int32_t>(m_ruler->calcValue(static_cast<int32_t>(event->position().x())));
    if (!m_dlgData->insertIsOK(v - 1) || !m_enable)
        return;
    int32_t s = 0;
    int32_t e = 0;
    getPlaybackRangeSelection(&s, &e);
    // With range 5..20, a press at frame 12 makes 5..13 and a press at 3 makes 2..20, so the new
    // pointer lies inside the range.
    if (v > s)
        m_ruler->setRange(static_cast<float>(s), static_cast<float>(v + 1));
    else
        m_ruler->setRange(static_cast<float>(v - 1), static_cast<float>(e));
    setPlaybackPointer(v, false);
    if (m_playbackPointerDisplay)
        m_playbackPointerDisplay->resetCacheImage();
}
