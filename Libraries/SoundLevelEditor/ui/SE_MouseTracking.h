#pragma once

#include <QPoint>
#include <QPointF>

#include <functional>

class QWidget;
class QPainter;
class QScrollArea;

// The editor's views keep the y axis upwards (their drawing and hit zones
// are measured from the bottom edge); these helpers turn Qt's top-down
// widget coordinates into theirs and back.
namespace SE_Flip {
// A mouse position inside `view` (top-down, as Qt gives it) in the view's
// upward coordinates: the centre of the pixel row.
QPointF FromWidget(const QWidget* view, QPointF widgetPoint);
// Sets the painter so that later drawing uses upward coordinates.
void Apply(QPainter& painter, const QWidget* view);
// Top-down rectangle of an upward one, for text and updates.
QRect ToWidget(const QWidget* view, const QRectF& upRect);
} // namespace SE_Flip

// The scroll area that shows `documentView`, or null.
QScrollArea* SE_ScrollAreaOf(const QWidget* documentView);
// Scrolls the document view's scroll area toward `windowPoint` (window
// coordinates) when that lies left or right of the visible part, by the
// distance it lies outside; true when the view scrolled.
bool SE_Autoscroll(QWidget* documentView, QPoint windowPoint);
// The part of `view` inside its scroll area's viewport, in the view's
// upward coordinates; the whole view when it does not scroll.
QRectF SE_VisibleRect(const QWidget* view);

// One step of a mouse tracking loop: the mouse in the tracking view's
// upward coordinates and in window coordinates, and whether the step comes
// from a periodic event (the mouse stood still; its position is that of
// the last drag).
struct SE_TrackStep {
    QPointF point;
    QPoint windowPoint;
    bool periodic = false;
};

// Takes the window's events (left-button drags and up) until the button goes
// up, handing each drag to `step`. While `step` answers true for the last
// drag (the view scrolled, or the mouse stands outside it), every 0.1 s
// without an event is a periodic step at the last drag's place.
void SE_TrackMouse(QWidget* view, QPoint pressWindowPoint, const std::function<bool(const SE_TrackStep&)>& step);
