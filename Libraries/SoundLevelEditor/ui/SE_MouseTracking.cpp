/*
 * Holds the geometry and input helpers shared by the editor's views. SE_Flip converts between Qt's
 * top-down widget coordinates and the views' bottom-up ones. SE_ScrollAreaOf finds the QScrollArea
 * showing a document view directly. SE_Autoscroll and SE_VisibleRect, built on it, scroll that
 * area horizontally and report the viewport's share of a view. SE_TrackMouse runs a blocking loop
 * over left-button drag and up events and hands each one to a caller's step function. That
 * function's answer decides whether a still mouse keeps producing timed steps.
 */
#include "SE_MouseTracking.h"

#include "QtViewHandles.h"

#include "Events/NSEvent.h"
#include "Objects/NSObjectRef.h"
#include "Views/NSViewRef.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace SE_Flip {

QPointF FromWidget(const QWidget* view, QPointF widgetPoint)
{
    // The 0.5 puts the point at the pixel row's centre: in a view 100 high, widget y 0 becomes
    // 99.5.
    return {widgetPoint.x(), view->height() - (widgetPoint.y() + 0.5)};
}

void Apply(QPainter& painter, const QWidget* view)
{
    // Translating first and then flipping maps upward y to height − y, so upward y 0 is the bottom
    // edge.
    painter.translate(0, view->height());
    painter.scale(1, -1);
}

QRect ToWidget(const QWidget* view, const QRectF& upRect)
{
    // Example: in a view 100 high, an upward rectangle at y 10 and 20 high has its top at 70;
    // toAlignedRect rounds outward to cover partial pixels.
    return QRectF(upRect.x(), view->height() - upRect.y() - upRect.height(), upRect.width(), upRect.height())
        .toAlignedRect();
}

} // namespace SE_Flip

QScrollArea* SE_ScrollAreaOf(const QWidget* documentView)
{
    QWidget* viewport = documentView ? documentView->parentWidget() : nullptr;
    // A QScrollArea's widget sits inside its viewport, so the area is the grandparent.
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    // Checking widget() rejects other children of the viewport.
    return area && area->widget() == documentView ? area : nullptr;
}

bool SE_Autoscroll(QWidget* documentView, QPoint windowPoint)
{
    QScrollArea* area = SE_ScrollAreaOf(documentView);
    if (!area)
        return false;
    QWidget* viewport = area->viewport();
    // `windowPoint` must be in the top-level window's coordinates.
    const QPoint p = viewport->mapFrom(viewport->window(), windowPoint);
    int delta = 0;
    // Example: with a viewport 400 wide, x −7 scrolls by −7 and x 405 scrolls by 6.
    if (p.x() < 0)
        delta = p.x();
    else if (p.x() >= viewport->width())
        delta = p.x() - viewport->width() + 1;
    if (delta == 0)
        return false;
    QScrollBar* bar = area->horizontalScrollBar();
    const int before = bar->value();
    bar->setValue(before + delta);
    // The scroll bar clamps to its range, so at either end the call reports that nothing scrolled.
    return bar->value() != before;
}

QRectF SE_VisibleRect(const QWidget* view)
{
    QRect visible = view->visibleRegion().boundingRect();
    if (QScrollArea* area = SE_ScrollAreaOf(view)) {
        // The viewport's origin in the view's coordinates equals the current scroll offset.
        const QPoint origin = view->mapFrom(area->viewport(), QPoint(0, 0));
        visible = QRect(origin, area->viewport()->size()).intersected(view->rect());
    } else if (const QWidget* parent = view->parentWidget()) {
        // A subview of a scrolled view: the part of its parent's visible
        // rectangle it covers.
        if (SE_ScrollAreaOf(parent)) {
            const QRectF parentVisible = SE_VisibleRect(parent);
            // The parent's visible part comes back upward and is flipped to top-down before it is
            // moved into this view's coordinates.
            const QRect parentTopDown = SE_Flip::ToWidget(parent, parentVisible);
            visible = parentTopDown.translated(-view->pos()).intersected(view->rect());
        } else {
            visible = view->rect();
        }
    } else {
        visible = view->rect();
    }
    // The same flip as SE_Flip::ToWidget, in the other direction.
    return QRectF(visible.x(), view->height() - visible.y() - visible.height(), visible.width(), visible.height());
}

void SE_TrackMouse(QWidget* view, QPoint pressWindowPoint, const std::function<bool(const SE_TrackStep&)>& step)
{
    // Only left-button drags and the left-button release end a wait.
    constexpr std::uint32_t kMask = NSLeftMouseUpMask | NSLeftMouseDraggedMask;
    // While the mouse stands outside, a wait that times out after 0.1 s
    // stands in for the periodic events that keep the view scrolling.
    constexpr float kPeriod = 0.1f;
    NSAutoreleasePoolRef pool = NSAutoreleasePoolRef_create();
    bool periodic = false;
    QPoint held = pressWindowPoint;
    const auto toStep = [view](QPoint windowPoint, bool fromPeriod) {
        const QPointF local = view->mapFrom(view->window(), QPointF(windowPoint));
        return SE_TrackStep{SE_Flip::FromWidget(view, local), windowPoint, fromPeriod};
    };
    for (;;) {
        // Without periodic steps the wait has no limit; with them, a timeout produces the periodic
        // step.
        const float timeout = periodic ? kPeriod : kNSWaitUntilAnEventComes;
        NSEventRef event = NSViewRef_nextEventMatchingMask(QtViewRef(view), kMask, timeout, 1);
        if (!event) {
            if (!periodic)
                break;
            // A periodic step repeats the last drag's window point, or the press point if nothing
            // has been dragged yet.
            step(toStep(held, true));
            continue;
        }
        if (NSEventRef_type(event) == NSLeftMouseUp)
            break;
        const POINT at = NSEventRef_locationInWindow(event);
        held = QPoint(at.x, at.y);
        // The step's answer decides whether the next wait times out after 0.1 s.
        periodic = step(toStep(held, false));
    }
    NSObjectRef_release(pool);
}
