/*
 * Draws the frame ruler above the tracks and lets the user drag the current frame along it.
 * Painting and mouse handling go to the tracks engine through m_impl, in ruler coordinates shifted
 * by HorizontalOffset. A press starts a drag and a repeating timer; moves and timer ticks both go
 * through DragStep, and the release ends it in EndDrag. Each frame change reloads the ruler, posts
 * the current-frame notification and scrolls the tracks sideways toward the pointer.
 */
#include "TL_TimelineRuler.h"

#include "TL_PaletteColors.h"

#include "TL_CairoPainting.h"
#include "TL_TimelineNotifications.h"
#include "TL_TracksScroller.h"
#include "TL_TracksView.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "Timeline/TL_TimelineEntryPoints.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kRulerAutoscrollPeriodMs = 100;

NSRect ToNSRect(const QRect& rect)
{
    return NSRect{float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())};
}

QRect ToQRect(const NSRect& rect)
{
    // Converting back truncates each float toward zero.
    return QRect(int(rect.x), int(rect.y), int(rect.width), int(rect.height));
}

} // namespace

TL_TimelineRuler::TL_TimelineRuler(QWidget* parent)
    : QWidget(parent), m_timer(new QTimer(this))
{
    TL_PaletteColors_install();
    m_timer->setInterval(kRulerAutoscrollPeriodMs);
    connect(m_timer, &QTimer::timeout, this, &TL_TimelineRuler::AutoscrollTick);
}

TL_TimelineRuler::~TL_TimelineRuler() = default;

void TL_TimelineRuler::SetTracksView(TL_TracksView* view)
{
    m_tracksView = view;
}

int TL_TimelineRuler::HorizontalOffset() const
{
    // With the tracks scrolled to x 300 this is -300, so ruler x 50 stands for tracks x 350.
    return m_tracksView ? -m_tracksView->VisibleRect().x() : 0;
}

void TL_TimelineRuler::ReloadData()
{
    update();
}

void TL_TimelineRuler::UpdateCurrentFrame()
{
    if (!m_impl)
        return;
    QRect changed = ToQRect(TL_TracksViewImpl_currentFrameChangeRect(m_impl));
    // The engine's rect is in tracks coordinates; adding the offset brings it into the ruler,
    // where that strip is repainted over the ruler's full height.
    changed = QRect(changed.x() + HorizontalOffset(), 0, changed.width(), height());
    const QRect dirty = changed & rect();
    if (!dirty.isEmpty())
        update(dirty);
}

void TL_TimelineRuler::paintEvent(QPaintEvent* event)
{
    if (!m_impl)
        return;
    const int offset = HorizontalOffset();
    const QRect dirty = event->rect();
    const NSRect bounds = ToNSRect(rect());
    // The engine draws in tracks coordinates, so the dirty area is shifted by the same offset the
    // drawing calls receive.
    const NSRect inTracks = ToNSRect(dirty.translated(-offset, 0));
    const QImage image = TL_PaintWithCairo(dirty, [&](cairo_t* context) {
        TL_TracksViewImpl_drawRulerBackground(m_impl, context, bounds, inTracks, offset);
        TL_TracksViewImpl_drawRulerTicks(m_impl, context, bounds, inTracks, offset);
        TL_TracksViewImpl_drawRulerCurrentFrame(m_impl, context, bounds, inTracks, offset);
    });
    QPainter painter(this);
    painter.drawImage(dirty.topLeft(), image);
}

void TL_TimelineRuler::ScrollTracksTo(QPoint rulerPoint)
{
    if (!m_tracksView)
        return;
    // Only sideways: the rows stay where they are.
    const QRect visible = m_tracksView->VisibleRect();
    // The vertical middle of the visible rect is already in view, so the vertical scroll does not
    // change.
    const QPoint target(rulerPoint.x() - HorizontalOffset(), visible.y() + visible.height() / 2);
    // The scroller is looked for two parents above the tracks view; anything else there leaves the
    // tracks unscrolled.
    if (auto* scroller = dynamic_cast<TL_TracksScroller*>(m_tracksView->parentWidget()
                                                              ? m_tracksView->parentWidget()->parentWidget()
                                                              : nullptr))
        scroller->ScrollRectToVisible(QRect(target, QSize(1, 1)));
}

void TL_TimelineRuler::mousePressEvent(QMouseEvent* event)
{
    // Other buttons, and any press while no engine is set, get QWidget's default handling.
    if (event->button() != Qt::LeftButton || !m_impl) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    m_modifiers = event->modifiers();
    if (m_tracksView)
        m_tracksView->SetTrackRuler(true);
    TL_TracksViewImpl_rulerMouseDown(m_impl, p.x(), p.y(), TL_TracksView::ModifierFlags(m_modifiers),
                                     HorizontalOffset(), 0);
    m_dragging = true;
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_CurrentFrameDidChanged, this);
    ReloadData();
    ScrollTracksTo(p);
    // The timer repeats until EndDrag, so the drag keeps stepping while the mouse is still.
    m_timer->start();
}

void TL_TimelineRuler::DragStep(QPoint point, Qt::KeyboardModifiers modifiers)
{
    if (!m_dragging || !m_impl)
        return;
    // The ruler reloads and the notification is posted only when the engine call returns true.
    if (TL_TracksViewImpl_rulerMouseDragged(m_impl, point.x(), point.y(), TL_TracksView::ModifierFlags(modifiers),
                                            HorizontalOffset(), 0)) {
        ReloadData();
        NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_CurrentFrameDidChanged, this);
        ScrollTracksTo(point);
    }
}

void TL_TimelineRuler::mouseMoveEvent(QMouseEvent* event)
{
    m_modifiers = event->modifiers();
    DragStep(event->position().toPoint(), m_modifiers);
}

// Ticks read the pointer's position and the modifiers directly, because no mouse event arrives
// while the pointer rests.
void TL_TimelineRuler::AutoscrollTick()
{
    // Past the visible tracks the pointer may rest while the frame runs on.
    DragStep(mapFromGlobal(QCursor::pos()), QGuiApplication::keyboardModifiers());
}

void TL_TimelineRuler::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no drag under way gets QWidget's default handling.
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (m_impl)
        TL_TracksViewImpl_rulerMouseUp(m_impl, p.x(), p.y(), TL_TracksView::ModifierFlags(event->modifiers()),
                                       HorizontalOffset(), 0);
    if (m_tracksView)
        m_tracksView->SetTrackRuler(false);
    ReloadData();
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_CurrentFrameDidChanged, this);
    ScrollTracksTo(p);
    // EndDrag stops the timer and clears the dragging flag, so later ticks and moves do nothing.
    EndDrag();
}

void TL_TimelineRuler::EndDrag()
{
    m_timer->stop();
    m_dragging = false;
    if (m_tracksView)
        m_tracksView->SetTrackRuler(false);
}
