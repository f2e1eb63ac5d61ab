/*
 * Keeps, per top-level window, one grabbed rectangle of that window so that feedback drawn over a
 * view can later be painted away. The cache entry points clip the asked rectangle to the view's
 * bounds, convert it to window pixels and store it keyed by the window. A later cache for the same
 * window replaces the earlier entry. The restore entry points repaint that rectangle from the
 * widgets and drop the entry, so QtWindowImageCache_cachedRect reports an empty rectangle again.
 */
#include "QtViewHandles.h"

#include "Views/NSViewRef.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace {

// The QPointer turns null if the window is destroyed after caching, so a restore can tell; rect is
// in window pixels.
struct CachedWindowImage {
    QPointer<QWidget> window;
    QRect rect;
    QPixmap pixmap;
};

// A function-local static, built on first use; keys are raw window pointers and stay in the map
// after their window dies until a restore erases them.
QHash<QWidget*, CachedWindowImage>& WindowImageCache()
{
    static QHash<QWidget*, CachedWindowImage> cache;
    return cache;
}

// The view's rectangle (view coordinates) in its window's pixels.
QRect ViewRectInWindow(QWidget* view, RECT rect)
{
    RECT r = NSViewRef_convertRectToView(QtViewRef(view), rect, nullptr);
    // RECT edges are exclusive on the right and bottom, so {10, 20, 110, 70} becomes QRect(10, 20,
    // 100, 50).
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void CacheWindowRect(QWidget* view, RECT rect)
{
    RECT bounds = NSViewRef_bounds(QtViewRef(view));
    // Intersects the rectangle with the view's bounds: {-5, 0, 50, 40} against {0, 0, 30, 30}
    // gives {0, 0, 30, 30}.
    RECT clipped {std::max(rect.left, bounds.left), std::max(rect.top, bounds.top), std::min(rect.right, bounds.right),
        std::min(rect.bottom, bounds.bottom)};
    // Without overlap the right or bottom edge would fall before the left or top; it is pulled
    // back so the width or height is zero rather than negative.
    if (clipped.right < clipped.left)
        clipped.right = clipped.left;
    if (clipped.bottom < clipped.top)
        clipped.bottom = clipped.top;
    QWidget* window = view->window();
    QRect inWindow = ViewRectInWindow(view, clipped);
    // insert replaces any entry already held for this window.
    WindowImageCache().insert(window, CachedWindowImage {window, inWindow, window->grab(inWindow)});
}

void RestoreWindowImage(QWidget* view)
{
    QWidget* window = view->window();
    // No entry means nothing was cached or it was already restored, so a second restore does
    // nothing.
    auto it = WindowImageCache().find(window);
    if (it == WindowImageCache().end())
        return;
    // Qt paints every pixel from its widgets: repainting the cached area
    // puts back what lay under the feedback.
    if (it->window)
        it->window->repaint(it->rect);
    // Erased even when the window is gone, so the stale key does not stay.
    WindowImageCache().erase(it);
}

} // namespace

// Views with no widget behind them are ignored.
void NSViewRef_cacheImage(NSViewRef view)
{
    if (QWidget* w = QtViewWidget(view))
        CacheWindowRect(w, NSViewRef_bounds(view));
}

void NSViewRef_cacheImageInRect(NSViewRef view, RECT rect)
{
    if (QWidget* w = QtViewWidget(view))
        CacheWindowRect(w, rect);
}

void NSViewRef_cacheFocusViewImageInRect(NSRect rect)
{
    QWidget* view = QtViews_focusView();
    if (!view)
        return;
    // A rectangle without area stands for the whole focus view.
    if (rect.width <= 0 || rect.height <= 0) {
        NSViewRef_cacheImage(QtViewRef(view));
        return;
    }
    // The near edges are truncated toward zero and the far edges rounded up, so a fractional
    // rectangle is covered: x 2.5 and width 3 give left 2 and right 6.
    RECT r {static_cast<int32_t>(rect.x), static_cast<int32_t>(rect.y),
        static_cast<int32_t>(std::ceil(rect.x + rect.width)), static_cast<int32_t>(std::ceil(rect.y + rect.height))};
    CacheWindowRect(view, r);
}

void NSViewRef_restoreCachedImage(NSViewRef view)
{
    if (QWidget* w = QtViewWidget(view))
        RestoreWindowImage(w);
}

void NSViewRef_restoreFocusViewCachedImage()
{
    // Without a focus view there is nothing to restore.
    if (QWidget* view = QtViews_focusView())
        RestoreWindowImage(view);
}

// The rectangle (window pixels) the window keeps an image of; empty when none.
QRect QtWindowImageCache_cachedRect(QWidget* window)
{
    auto it = WindowImageCache().find(window);
    return it == WindowImageCache().end() ? QRect() : it->rect;
}
