/*
 * A transparent child over the whole level view that paints the playback pointer and routes the
 * mouse. The level view either records the position with setPixelPos while it draws, or moves it
 * with drawPointer, which repaints only the 8-pixel strips at the old and new columns. hitTest
 * sends a press to the overlay when it lands on the handle, and otherwise to whatever the level
 * view's correctHitTest finds underneath. Events for other widgets are re-sent with their
 * positions mapped through global coordinates. A handle drag runs SE_TrackMouse, turns the mouse x
 * into a frame through the view's pixels per frame, and scrolls while the mouse is outside the
 * visible part.
 */
#include "SE_PlaybackPointerDisplay.h"

#include "SE_EditCursor.h"
#include "SE_MouseTracking.h"
#include "SE_Ruler.h"
#include "SE_SoundLevelView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Lit left edge and shaded right edge of the handle tab.
const QColor kHandleHighlight(255, 196, 196);
const QColor kHandleShadow(128, 0, 0);

} // namespace

SE_PlaybackPointerDisplay::SE_PlaybackPointerDisplay(bool draggable, const QRect& frame, SE_SoundLevelView* parent)
    : QWidget(parent)
    , m_draggable(draggable)
{
    setGeometry(frame);
    // Translucent, so the views underneath show through except where the pointer is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // Moves without a button arrive too, so they can be passed on and the cursor kept right.
    setMouseTracking(true);
}

SE_SoundLevelView* SE_PlaybackPointerDisplay::levelView() const
{
    // The constructor only accepts an SE_SoundLevelView parent, which this cast relies on.
    return static_cast<SE_SoundLevelView*>(parentWidget());
}

void SE_PlaybackPointerDisplay::setPixelPos(int32_t pixelPos, int32_t y1, int32_t y2)
{
    // Only a change of column marks the cache stale; the line ends are always taken.
    if (pixelPos != m_pixelPos) {
        m_pixelPos = pixelPos;
        m_invalidateCache = true;
    }
    m_y1 = y1;
    m_y2 = y2;
}

QRect SE_PlaybackPointerDisplay::strip(int32_t pixelPos) const
{
    // Wide enough for the handle's 7 pixels and its lit edges.
    return SE_Flip::ToWidget(this, QRectF(pixelPos - 4, m_y1, 8, m_y2 - m_y1 + 1));
}

void SE_PlaybackPointerDisplay::drawPointer(int32_t y1, int32_t y2, int32_t pixelPos, bool eraseOld)
{
    // An unchanged position does nothing, and m_drawPointer blocks re-entry while an update is
    // being queued.
    if (pixelPos == m_pixelPos || m_drawPointer)
        return;
    m_drawPointer = true;
    const int32_t old = m_pixelPos;
    m_pixelPos = pixelPos;
    m_y1 = y1;
    m_y2 = y2;
    // The views under the old place draw themselves again rather than
    // pixels read back from the window: only that strip, never the pane.
    if (eraseOld && pixelPos != -1 && old >= 0)
        update(strip(old));
    m_invalidateCache = true;
    if (pixelPos >= 0)
        update(strip(pixelPos));
    m_drawPointer = false;
}

bool SE_PlaybackPointerDisplay::inHandleZone(QPointF p) const
{
    const double h = height();
    // The handle takes x strictly within 4 of the pointer and the top ruler band. Example: in a
    // view 200 high, upward y must lie between 178 and 200.
    return p.x() > m_pixelPos - 4 && p.x() < m_pixelPos + 4 && p.y() > h - SE_RulerHeight && p.y() < h;
}

QWidget* SE_PlaybackPointerDisplay::hitTest(QPoint widgetPoint)
{
    // A hidden pointer, or a non-draggable one, never takes presses.
    if (m_draggable && m_pixelPos >= 0 && inHandleZone(SE_Flip::FromWidget(this, widgetPoint)))
        return this;
    // correctHitTest works in level-view coordinates, hence mapToParent; it may return null.
    return levelView()->correctHitTest(mapToParent(widgetPoint));
}

void SE_PlaybackPointerDisplay::paintEvent(QPaintEvent* event)
{
    // The test uses the pointer's 8 columns at full height, so paints elsewhere draw nothing.
    if (m_pixelPos < 0 || !event->rect().intersects(QRect(m_pixelPos - 4, 0, 8, height())))
        return;
    QPainter painter(this);
    drawFramePointer(painter);
    m_invalidateCache = false;
}

void SE_PlaybackPointerDisplay::drawFramePointer(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    SE_Flip::Apply(painter, this);
    const double p = m_pixelPos;
    const double y1 = m_y1;
    const double y2 = m_y2;
    if (!m_draggable) {
        painter.setPen(Qt::red);
        // Without a handle the pointer is a 1-pixel red line at the column's centre.
        painter.drawLine(QPointF(p + 0.5, y1), QPointF(p + 0.5, y2));
        return;
    }
    // A 7-pixel tab lit from the left, its V-shaped end 23 pixels below the
    // top; the pixel columns are drawn at their centres.
    const auto column = [](double x) { return x + 0.5; };
    painter.setPen(kHandleHighlight);
    // Left edge: 20 pixels up from y2, then a diagonal to the tip at the centre column, 23 below
    // y2.
    const QPointF highlight[] = {{column(p - 3), y2}, {column(p - 3), y2 - 20}, {column(p), y2 - 23}};
    painter.drawPolyline(highlight, 3);
    painter.setPen(Qt::red);
    for (int k = 1; k <= 2; ++k) {
        // Columns p±1 reach 22 below y2 and p±2 reach 21, so the red fill ends in the V.
        painter.drawLine(QPointF(column(p - k), y2), QPointF(column(p - k), y2 - 20 - (3 - k)));
        painter.drawLine(QPointF(column(p + k), y2), QPointF(column(p + k), y2 - 20 - (3 - k)));
    }
    painter.drawLine(QPointF(column(p), y1), QPointF(column(p), y2));
    painter.setPen(kHandleShadow);
    const QPointF shadow[] = {{column(p + 3), y2}, {column(p + 3), y2 - 20}, {column(p), y2 - 23}};
    painter.drawPolyline(shadow, 3);
}

void SE_PlaybackPointerDisplay::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    QWidget* target = hitTest(at);
    if (target != this) {
        // A press beside the handle belongs to the view underneath.
        if (!target)
            return;
        // The press is re-expressed in the target's own coordinates through global ones; buttons,
        // modifiers and device are kept.
        const QPointF local = target->mapFromGlobal(mapToGlobal(event->position()));
        QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(),
                              event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
        QApplication::sendEvent(target, &forwarded);
        return;
    }
    // Only a left-button single press starts a drag.
    if (event->button() != Qt::LeftButton || event->type() != QEvent::MouseButtonPress)
        return;
    // trackHandle blocks until release, and m_startDrag is true only for that time.
    m_startDrag = true;
    trackHandle(mapTo(window(), at));
    m_startDrag = false;
}

// The display lies over the whole level view: the strips beneath hear the
// mouse pass through it, and the cursor they ask for shows over it.
void SE_PlaybackPointerDisplay::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held, the tracking loop consumes the mouse's events, so held moves are not
    // forwarded.
    if (event->buttons() != Qt::NoButton)
        return;
    QWidget* target = hitTest(event->position().toPoint());
    const bool beneath = target && target != this;
    if (beneath) {
        const QPointF local = target->mapFromGlobal(mapToGlobal(event->position()));
        QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                              event->buttons(), event->modifiers(), event->pointingDevice());
        QApplication::sendEvent(target, &forwarded);
    }
    // A widget underneath that has set its own cursor is over an edit zone, so the overlay shows
    // the edit cursor there too.
    SE_ShowEditCursor(this, beneath && target->testAttribute(Qt::WA_SetCursor));
}

void SE_PlaybackPointerDisplay::trackHandle(QPoint pressWindowPoint)
{
    SE_SoundLevelView* view = levelView();
    SE_TrackMouse(this, pressWindowPoint, [this, view](const SE_TrackStep& step) {
        if (!m_startDrag)
            return false;
        // Pixels per frame is read at every step.
        const double ppf = view->getPixelPerFrame();
        bool outside = true;
        if (!step.periodic) {
            const QRectF visible = SE_VisibleRect(this);
            // Periodic steps count as outside, so scrolling goes on while the mouse stands still
            // beyond the edge.
            outside = step.point.x() < visible.left() || step.point.x() > visible.right();
        }
        if (outside) {
            SE_Autoscroll(view, step.windowPoint);
            resetCacheImage();
        }
        // The frame under the mouse where it now stands over the scrolled view.
        const QPointF local = mapFrom(window(), QPointF(step.windowPoint));
        // Example: local x 250 at 10 pixels per frame gives frame 25; truncation toward zero turns
        // x −5 into frame 0.
        const auto frame = static_cast<int32_t>(local.x() / ppf);
        view->setPlaybackPointer(frame, false);
        // Returning true keeps the timed steps coming.
        return outside;
    });
}
