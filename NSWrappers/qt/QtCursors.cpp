/*
 * Implements the engine's cursors over QCursor. Standard shapes are made once and kept for the
 * program's life. The current cursor is a shared slot that setting changes and counts, and a set
 * applies the shape to the widget under the pointer. Cursor rectangles live in a helper object
 * parented to each view; it retains its cursors, filters the view's hover and mouse moves, and
 * gives the view the cursor of the last rectangle containing the pointer in view coordinates.
 */
#include "QtCursors.h"

#include "QtViewHandles.h"

#include "Views/NSViewRef.h"

#include <QApplication>
#include <QHoverEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {

// Null until the first set; while it is null, the arrow counts as current.
NSCursorRef& CurrentCursorSlot()
{
    static NSCursorRef current = nullptr;
    return current;
}

int& CursorSetCount()
{
    static int count = 0;
    return count;
}

// Each standard cursor is made on first use by a function-local static and is never released.
NSCursorRef MakeKeptCursor(QCursor shape) { return new QtCursor(std::move(shape)); }

// The cursor rectangles of one view; a child of the view, so it goes with it.
class CursorRects : public QObject {
public:
    explicit CursorRects(QWidget* view)
        : QObject(view)
        , m_view(view)
    {
        setObjectName(QStringLiteral("quenloCursorRects"));
        view->setAttribute(Qt::WA_Hover);
        view->installEventFilter(this);
    }

    // Found by object name among direct children only, so a child widget's own rectangles are
    // never taken.
    static CursorRects* of(QWidget* view, bool make)
    {
        auto* rects = view->findChild<CursorRects*>(QStringLiteral("quenloCursorRects"), Qt::FindDirectChildrenOnly);
        if (!rects && make)
            rects = new CursorRects(view);
        return rects;
    }

    // Each rectangle holds a reference on its cursor until clear or destruction releases it.
    void add(QRect rect, NSCursorRef cursor)
    {
        if (cursor)
            cursor->retain();
        m_rects.emplace_back(rect, cursor);
    }

    void clear()
    {
        for (auto& [rect, cursor] : m_rects)
            NSObjectRef_release(cursor);
        m_rects.clear();
        // Clearing also drops the shape set on the view, so the default cursor shows until
        // rectangles are added and the pointer moves.
        m_view->unsetCursor();
    }

    const std::vector<std::pair<QRect, NSCursorRef>>& rects() const { return m_rects; }

    ~CursorRects() override
    {
        for (auto& [rect, cursor] : m_rects)
            NSObjectRef_release(cursor);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter)
            apply(static_cast<QHoverEvent*>(event)->position());
        else if (event->type() == QEvent::MouseMove)
            apply(static_cast<QMouseEvent*>(event)->position());
        return false;
    }

private:
    void apply(QPointF pixels)
    {
        // The pointer arrives in widget pixels. It goes through window coordinates because the
        // conversion reads a point in window coordinates when the other view is null.
        QPoint inWindow = m_view->mapTo(m_view->window(), pixels.toPoint());
        POINT p = NSViewRef_convertPointFromView(QtViewRef(m_view), POINT {inWindow.x(), inWindow.y()}, nullptr);
        // The search starts from the last rectangle added, so a later rectangle wins where two
        // overlap. An empty rectangle contains no point.
        for (auto it = m_rects.rbegin(); it != m_rects.rend(); ++it) {
            if (it->second && it->first.contains(QPoint(p.x, p.y))) {
                m_view->setCursor(QtCursorOf(it->second)->cursor());
                return;
            }
        }
        m_view->unsetCursor();
    }

    QWidget* m_view;
    std::vector<std::pair<QRect, NSCursorRef>> m_rects;
};

// The visible part of the view in view coordinates.
RECT ViewVisibleRect(QWidget* view)
{
    QRect visible = view->visibleRegion().boundingRect();
    RECT pixels {visible.left(), visible.top(), visible.left() + visible.width(), visible.top() + visible.height()};
    // Widget pixels become window pixels by adding the widget's offset in its window, and then
    // become view coordinates, rounded outward.
    QPoint origin = view->mapTo(view->window(), QPoint(0, 0));
    RECT inWindow {
        pixels.left + origin.x(), pixels.top + origin.y(), pixels.right + origin.x(), pixels.bottom + origin.y()};
    return NSViewRef_convertRectFromView(QtViewRef(view), inWindow, nullptr);
}

} // namespace

NSCursorRef NSCursorRef_currentCursor()
{
    return CurrentCursorSlot() ? CurrentCursorSlot() : NSCursorRef_arrowCursor();
}

NSCursorRef NSCursorRef_arrowCursor()
{
    static NSCursorRef arrow = MakeKeptCursor(QCursor(Qt::ArrowCursor));
    return arrow;
}

NSCursorRef NSCursorRef_IBeamCursor()
{
    static NSCursorRef ibeam = MakeKeptCursor(QCursor(Qt::IBeamCursor));
    return ibeam;
}

NSCursorRef NSCursorRef_resizeCursor(unsigned cursorID)
{
    static NSCursorRef diagonal = MakeKeptCursor(QCursor(Qt::SizeFDiagCursor));
    static NSCursorRef antiDiagonal = MakeKeptCursor(QCursor(Qt::SizeBDiagCursor));
    static NSCursorRef horizontal = MakeKeptCursor(QCursor(Qt::SizeHorCursor));
    static NSCursorRef vertical = MakeKeptCursor(QCursor(Qt::SizeVerCursor));
    switch (cursorID) {
    case kNSCursorResizeDiagonalID:
        return diagonal;
    case kNSCursorResizeAntiDiagonalID:
        return antiDiagonal;
    case kNSCursorResizeHorizontalID:
        return horizontal;
    case kNSCursorResizeVerticalID:
        return vertical;
    default:
        // An unknown id answers null.
        return nullptr;
    }
}

NSCursorRef NSCursorRef_blankCursor()
{
    static NSCursorRef blank = [] {
        // A fully transparent 16 by 16 image with its hot spot at the centre.
        QImage empty(16, 16, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return MakeKeptCursor(QCursor(QPixmap::fromImage(empty), 8, 8));
    }();
    return blank;
}

NSCursorRef NSCursorRef_cursorWithImageFile(const char* path, int hotX, int hotY)
{
    if (!path)
        return nullptr;
    QPixmap image(QString::fromUtf8(path));
    if (image.isNull())
        return nullptr;
    // Unlike the standard shapes, a cursor from a file is new on each call.
    return new QtCursor(QCursor(image, hotX, hotY));
}

void NSCursorRef_set(NSCursorRef cursor)
{
    // Null and the cursor already current are ignored, so they neither count nor touch any widget.
    if (!cursor || cursor == NSCursorRef_currentCursor())
        return;
    CurrentCursorSlot() = cursor;
    ++CursorSetCount();
    // The widget under the pointer shows it until cursor rectangles or the
    // next set change it.
    if (QWidget* under = QApplication::widgetAt(QCursor::pos()))
        under->setCursor(QtCursorOf(cursor)->cursor());
}

int QtCursors_setCount() { return CursorSetCount(); }

QEvent::Type QtResetCursorRectsEvent_type()
{
    // Registered once through the static, so every call answers the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void NSViewRef_addCursorRect(NSViewRef view, NSCursorRef cursor, RECT rect)
{
    QWidget* w = QtViewWidget(view);
    if (!w)
        return;
    // The rectangle is clipped to the visible part of the view. When nothing is left, an empty
    // rectangle is stored; it keeps the cursor retained but never matches.
    RECT visible = ViewVisibleRect(w);
    RECT clipped {std::max(rect.left, visible.left), std::max(rect.top, visible.top),
        std::min(rect.right, visible.right), std::min(rect.bottom, visible.bottom)};
    QRect kept;
    if (clipped.left < clipped.right && clipped.top < clipped.bottom)
        kept = QRect(clipped.left, clipped.top, clipped.right - clipped.left, clipped.bottom - clipped.top);
    CursorRects::of(w, true)->add(kept, cursor);
}

void NSViewRef_addCursorRectForBounds(NSViewRef view, NSCursorRef cursor)
{
    NSViewRef_addCursorRect(view, cursor, NSViewRef_bounds(view));
}

void NSViewRef_invalidateCursorRects(NSViewRef view)
{
    QWidget* w = QtViewWidget(view);
    if (!w)
        return;
    if (CursorRects* rects = CursorRects::of(w, false))
        rects->clear();
    // sendEvent delivers at once, so a handler of the reset event can add new rectangles before
    // this returns.
    QEvent reset(QtResetCursorRectsEvent_type());
    QCoreApplication::sendEvent(w, &reset);
}

std::vector<std::pair<QRect, NSCursorRef>> QtCursorRects(QWidget* view)
{
    CursorRects* rects = CursorRects::of(view, false);
    // Answers a copy; the cursors in it hold no reference of their own.
    return rects ? rects->rects() : std::vector<std::pair<QRect, NSCursorRef>> {};
}
