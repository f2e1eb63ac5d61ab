// The window system's views behind the Cairo view canvases. Kept out of
// unity batches so that only a program that installs them links the view
// functions (which the window-system library implements).

#include "Quartz/VS_CoreCanvas.h"

#include "GraphicsContexts/NSGraphicsContext.h"
#include "GraphicsContexts/NSViewGraphics.h"
#include "Views/NSViewRef.h"

namespace {

NSViewRef VS_CoreCanvasViewsRef(void* view)
{
    return static_cast<NSViewRef>(view);
}

} // namespace

void VS_CoreCanvas_UseWindowSystemViews()
{
    VS_CoreCanvasViewPort& port = VS_CoreCanvas_ViewPort();
    port.lockFocus = [](void* view) { return NSViewRef_lockFocusIfCanDraw(VS_CoreCanvasViewsRef(view)); };
    port.unlockFocus = [](void* view, int flush) {
        // A finished frame is shown: the view's focus is the current context.
        if (NSGraphicsContextRef context = NSGraphicsContext_current(); flush && context)
            context->flushGraphics();
        NSViewRef_unlockFocus(VS_CoreCanvasViewsRef(view));
    };
    port.height = [](void* view) {
        const RECT r = NSViewRef_bounds(VS_CoreCanvasViewsRef(view));
        return static_cast<double>(r.bottom - r.top);
    };
    port.fillWithColor = [](void* view, float r, float g, float b, float a) {
        NSViewRef_fillWithColor(VS_CoreCanvasViewsRef(view), r, g, b, a);
    };
    port.cacheImage = [](void* view) { NSViewRef_cacheImage(VS_CoreCanvasViewsRef(view)); };
    port.cacheImageInRect = [](void* view, const RECT& rect) {
        NSViewRef_cacheImageInRect(VS_CoreCanvasViewsRef(view), rect);
    };
    port.restoreCachedImage = [](void* view) { NSViewRef_restoreCachedImage(VS_CoreCanvasViewsRef(view)); };
    port.setNeedsDisplay = [](void* view) { NSViewRef_setNeedsDisplay(VS_CoreCanvasViewsRef(view), 1); };
    port.setSurfaceBehindWindow = [](void* view) { NSViewRef_setGLSurfaceBelowWindow(VS_CoreCanvasViewsRef(view)); };
}
