/*
 * Implements the view, window and screen handle functions on plain widgets. A view's bounds are
 * the engine's own coordinates, kept as a dynamic property and defaulting to the widget's size.
 * Point, rectangle and size conversions go from bounds to widget pixels (scaled by widget size
 * over bounds size), through global coordinates, then into the other view's bounds, or into the
 * top-level widget's pixels when the other view is null. Repaint requests first mark the Cairo
 * backing and any OpenGL framebuffer stale, then ask Qt to repaint. The focus view slot is set by
 * the graphics side's focus lock and read here.
 */
#include "QtOpenGLView.h"
#include "QtViewFocus.h"
#include "QtViewHandles.h"

#include "Views/NSViewRef.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace {

// Holds the QRectF that NSViewRef_updateBounds stores; when the property is absent, the bounds
// equal the widget's own pixel rectangle.
const char kViewBoundsProperty[] = "quenloBounds";

// A function-local static QPointer, so a destroyed focus view reads back as null rather than
// dangling.
QPointer<QWidget>& FocusViewSlot()
{
    static QPointer<QWidget> view;
    return view;
}

// The view's picture is out of date: its next paint draws a frame rather
// than showing what its backing or framebuffer holds.
void InvalidateView(QWidget* view)
{
    // Only marks a focus the widget already has; a widget the engine never drew into gets no focus
    // object from this call.
    QtViewFocus::Invalidate(view);
    if (auto* glView = dynamic_cast<QtOpenGLView*>(view))
        glView->Invalidate();
}

// The view's bounds: its own size unless the engine set them.
QRectF ViewBounds(const QWidget* view)
{
    QVariant stored = view->property(kViewBoundsProperty);
    if (stored.isValid())
        return stored.toRectF();
    return QRectF(0, 0, view->width(), view->height());
}

double ViewScaleX(const QWidget* view)
{
    QRectF b = ViewBounds(view);
    // Pixels per bounds unit, for example widget width 400 over bounds width 200 gives 2.0. A
    // zero-width bounds gives 1.0 instead of dividing by zero.
    return b.width() != 0 ? view->width() / b.width() : 1.0;
}

double ViewScaleY(const QWidget* view)
{
    QRectF b = ViewBounds(view);
    return b.height() != 0 ? view->height() / b.height() : 1.0;
}

QPointF ViewBoundsToPixels(const QWidget* view, QPointF p)
{
    QRectF b = ViewBounds(view);
    // Example: bounds (50,0,200,100) on a 400x100 widget maps (150,50) to ((150-50)*2, 50*1) =
    // (200,50); ViewPixelsToBounds reverses this, 200/2+50 = 150.
    return QPointF((p.x() - b.x()) * ViewScaleX(view), (p.y() - b.y()) * ViewScaleY(view));
}

QPointF ViewPixelsToBounds(const QWidget* view, QPointF p)
{
    QRectF b = ViewBounds(view);
    return QPointF(p.x() / ViewScaleX(view) + b.x(), p.y() / ViewScaleY(view) + b.y());
}

// Window coordinates are pixels of the view's top-level widget.
QPointF OtherToGlobal(const QWidget* view, const QWidget* other, QPointF p)
{
    // A null other view means window coordinates, which are taken as unscaled pixels of this
    // view's top-level widget.
    if (other)
        return other->mapToGlobal(ViewBoundsToPixels(other, p));
    return view->window()->mapToGlobal(p);
}

QPointF GlobalToOther(const QWidget* view, const QWidget* other, QPointF p)
{
    if (other)
        return ViewPixelsToBounds(other, other->mapFromGlobal(p));
    return view->window()->mapFromGlobal(p);
}

QPointF ConvertPointFromOther(QWidget* view, QPointF p, QWidget* other)
{
    // Each conversion goes through global screen coordinates, so the two views may lie in
    // different windows.
    return ViewPixelsToBounds(view, view->mapFromGlobal(OtherToGlobal(view, other, p)));
}

QPointF ConvertPointToOther(QWidget* view, QPointF p, QWidget* other)
{
    return GlobalToOther(view, other, view->mapToGlobal(ViewBoundsToPixels(view, p)));
}

// Truncates toward zero, so -1.7 becomes -1 and 2.9 becomes 2.
POINT TruncatedPoint(QPointF p) { return POINT {static_cast<int32_t>(p.x()), static_cast<int32_t>(p.y())}; }

// Rounded outward as NSRectToRECT does: origin truncated, far edges up.
RECT CoveringRect(QPointF a, QPointF b)
{
    // Taking min and max first keeps left <= right even when a conversion flips the corners.
    // Example: corners (1.5,2.2) and (10.1,3.0) give {1,2,11,3}.
    double left = std::min(a.x(), b.x());
    double top = std::min(a.y(), b.y());
    double right = std::max(a.x(), b.x());
    double bottom = std::max(a.y(), b.y());
    return RECT {static_cast<int32_t>(static_cast<float>(left)), static_cast<int32_t>(static_cast<float>(top)),
        static_cast<int32_t>(std::ceil(static_cast<float>(right))),
        static_cast<int32_t>(std::ceil(static_cast<float>(bottom)))};
}

// RECT's right and bottom are built from x+width and y+height, so QRect(10,20,30,40) gives
// {10,20,40,60}; QRectFromRect inverts this exactly.
RECT RectFromQRect(const QRect& r) { return RECT {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
QRect QRectFromRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

template <class Convert>
RECT ConvertViewRect(QWidget* view, RECT r, QWidget* other, Convert convert)
{
    // Only two corners are converted; that is enough because each mapping is a per-axis scale plus
    // an offset.
    QPointF a = convert(view, QPointF(r.left, r.top), other);
    QPointF b = convert(view, QPointF(r.right, r.bottom), other);
    return CoveringRect(a, b);
}

template <class Convert>
SIZE ConvertViewSize(QWidget* view, SIZE s, QWidget* other, Convert convert)
{
    // Converting both the origin and the far corner and subtracting cancels any offset. Example:
    // with a scale of 2, size 10x5 becomes 20x10. The result is truncated, not rounded.
    QPointF origin = convert(view, QPointF(0, 0), other);
    QPointF corner = convert(view, QPointF(s.cx, s.cy), other);
    return SIZE {static_cast<int32_t>(corner.x() - origin.x()), static_cast<int32_t>(corner.y() - origin.y())};
}

} // namespace

void QtViews_setFocusView(QWidget* view) { FocusViewSlot() = view; }
QWidget* QtViews_focusView() { return FocusViewSlot(); }

NSWindowRef NSViewRef_window(NSViewRef view)
{
    QWidget* w = QtViewWidget(view);
    return w ? QtWindowRef(w->window()) : nullptr;
}

RECT NSViewRef_frame(NSViewRef view)
{
    QWidget* w = QtViewWidget(view);
    if (!w)
        return RECT {0, 0, 0, 0};
    // A top-level widget reports origin 0,0 because its geometry is a screen position; a child
    // reports its geometry in the parent's pixels.
    return w->isWindow() ? RECT {0, 0, w->width(), w->height()} : RectFromQRect(w->geometry());
}

RECT NSViewRef_bounds(NSViewRef view)
{
    QWidget* w = QtViewWidget(view);
    if (!w)
        return RECT {0, 0, 0, 0};
    QRectF b = ViewBounds(w);
    return CoveringRect(b.topLeft(), b.bottomRight());
}

void NSViewRef_updateBounds(NSViewRef view, RECT bounds)
{
    if (QWidget* w = QtViewWidget(view)) {
        // Stores the new bounds so that later conversions and scales use them, then schedules a
        // repaint.
        w->setProperty(kViewBoundsProperty,
            QRectF(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top));
        w->update();
    }
}

RECT NSWindowRef_frame(NSWindowRef window)
{
    QWidget* w = QtWindowWidget(window);
    return w ? RectFromQRect(w->geometry()) : RECT {0, 0, 0, 0};
}

void NSWindowRef_setFrame(NSWindowRef window, RECT frame, int display)
{
    QWidget* w = QtWindowWidget(window);
    if (!w)
        return;
    // When display is nonzero the window repaints at once; otherwise Qt repaints it whenever it
    // next chooses.
    w->setGeometry(QRectFromRect(frame));
    if (display)
        w->repaint();
}

// The window widget itself serves as its own content view.
NSViewRef NSWindowRef_contentView(NSWindowRef window) { return QtViewRef(QtWindowWidget(window)); }

void NSViewRef_setNeedsDisplay(NSViewRef view, int flag)
{
    // Qt has no way to take a pending repaint back; clearing is a no-op.
    if (QWidget* w = QtViewWidget(view); w && flag) {
        // The backing is marked stale before update(), so the coming paint draws a new frame
        // instead of showing the old backing.
        InvalidateView(w);
        w->update();
    }
}

void NSViewRef_setNeedsDisplayInRect(NSViewRef view, RECT rect)
{
    if (QWidget* w = QtViewWidget(view)) {
        InvalidateView(w);
        // The rectangle is mapped from bounds into pixels and aligned outward. Example: at scale
        // 2, {1,1,3,2} becomes the pixel rect (2,2)-(6,4).
        QPointF a = ViewBoundsToPixels(w, QPointF(rect.left, rect.top));
        QPointF b = ViewBoundsToPixels(w, QPointF(rect.right, rect.bottom));
        w->update(QRectF(a, b).normalized().toAlignedRect());
    }
}

POINT NSViewRef_mouseLocation(NSViewRef view)
{
    QWidget* w = QtViewWidget(view);
    if (!w)
        return POINT {0, 0};
    // Reported in top-level widget pixels, not in the view's bounds.
    return TruncatedPoint(w->window()->mapFromGlobal(QPointF(QCursor::pos())));
}

POINT NSViewRef_convertPointFromView(NSViewRef view, POINT point, NSViewRef other)
{
    QWidget* w = QtViewWidget(view);
    return w ? TruncatedPoint(ConvertPointFromOther(w, QPointF(point.x, point.y), QtViewWidget(other))) : POINT {0, 0};
}

POINT NSViewRef_convertPointToView(NSViewRef view, POINT point, NSViewRef other)
{
    QWidget* w = QtViewWidget(view);
    return w ? TruncatedPoint(ConvertPointToOther(w, QPointF(point.x, point.y), QtViewWidget(other))) : POINT {0, 0};
}

RECT NSViewRef_convertRectFromView(NSViewRef view, RECT rect, NSViewRef other)
{
    QWidget* w = QtViewWidget(view);
    return w ? ConvertViewRect(w, rect, QtViewWidget(other), ConvertPointFromOther) : RECT {0, 0, 0, 0};
}

RECT NSViewRef_convertRectToView(NSViewRef view, RECT rect, NSViewRef other)
{
    QWidget* w = QtViewWidget(view);
    return w ? ConvertViewRect(w, rect, QtViewWidget(other), ConvertPointToOther) : RECT {0, 0, 0, 0};
}

SIZE NSViewRef_convertSizeFromView(NSViewRef view, SIZE size, NSViewRef other)
{
    QWidget* w = QtViewWidget(view);
    return w ? ConvertViewSize(w, size, QtViewWidget(other), ConvertPointFromOther) : SIZE {0, 0};
}

SIZE NSViewRef_convertSizeToView(NSViewRef view, SIZE size, NSViewRef other)
{
    QWidget* w = QtViewWidget(view);
    return w ? ConvertViewSize(w, size, QtViewWidget(other), ConvertPointToOther) : SIZE {0, 0};
}

void NSViewRef_makeFirstResponder(NSViewRef view)
{
    if (QWidget* w = QtViewWidget(view)) {
        // A widget with NoFocus cannot take keyboard focus, so its policy is raised to
        // StrongFocus, and it stays that way afterward.
        if (w->focusPolicy() == Qt::NoFocus)
            w->setFocusPolicy(Qt::StrongFocus);
        w->setFocus(Qt::OtherFocusReason);
    }
}

void NSViewRef_makeKeyWindow(NSViewRef view)
{
    // Raising the window and then activating it brings it to the front as the active window;
    // make-main does the same.
    if (QWidget* w = QtViewWidget(view)) {
        w->window()->raise();
        w->window()->activateWindow();
    }
}

void NSViewRef_makeMainWindow(NSViewRef view) { NSViewRef_makeKeyWindow(view); }

NSScreenRef NSScreenRef_mainScreen() { return QtScreenRef(QGuiApplication::primaryScreen()); }

void NSScreenRef_deviceSize(NSScreenRef screen, float* width, float* height)
{
    QScreen* s = QtScreen(screen);
    // Logical size times the device pixel ratio, so 1920x1080 at ratio 2 gives 3840x2160. A null
    // screen yields 0, and null out-pointers are skipped.
    QSize size = s ? s->size() * s->devicePixelRatio() : QSize(0, 0);
    if (width)
        *width = static_cast<float>(size.width());
    if (height)
        *height = static_cast<float>(size.height());
}
