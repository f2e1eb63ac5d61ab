// Qt implementation of drawing into views: OpenGL views, the focus of a view
// for Cairo drawing, and off-screen image buffers.
#include "GraphicsContexts/NSViewGraphics.h"

#include "GraphicsContexts/GraphicsContext.h"
#include "GridImage.h"
#include "Images/NSImages.h"
#include "Objects/NSObjectRef.h"
#include "QtImageDrawing.h"
#include "QtOnScreenGLContext.h"
#include "QtOpenGLView.h"
#include "QtViewFocus.h"
#include "QtViewHandles.h"

#include <cairo.h>
#include <cmath>

namespace {

// Null when the view's widget is not a QtOpenGLView; callers then either throw or do nothing.
QtOpenGLView* OpenGLViewOf(NSViewRef view)
{
    return dynamic_cast<QtOpenGLView*>(QtViewWidget(view));
}

// Never returns, so code after a failed check never runs with a null GL view.
[[noreturn]] void WrongView(const char* text)
{
    throw NSInternalInconsistencyException(std::string("NSWrappers/GraphicContexts: ") + text);
}

// Creates the widget's focus object on first use, including from unlock, fill and image-buffer
// calls; it is null only for a null view.
QtViewFocus* ViewFocusOf(NSViewRef view)
{
    return QtViewFocus::Of(QtViewWidget(view));
}

// The focus stack tells the window side which view has the focus.
void PublishFocusView()
{
    // Re-read after every lock change. When the innermost target is not a view focus, such as a
    // locked image, the window side sees no focus view.
    auto* focus = dynamic_cast<QtViewFocus*>(NSFocusStack_focusTarget());
    QtViews_setFocusView(focus ? focus->Widget() : nullptr);
}

bool LockView(QtViewFocus* focus)
{
    // The focus view is published even when the lock is refused, so the window side always
    // reflects the real stack.
    const bool locked = NSFocusStack_lock(focus);
    PublishFocusView();
    return locked;
}

void UnlockView(QtViewFocus* focus)
{
    NSFocusStack_unlock(focus);
    PublishFocusView();
}

} // namespace

GLContextRef GLContext_CreateOnScreenContext(NSViewRef view)
{
    QtOpenGLView* glView = OpenGLViewOf(view);
    if (!glView)
        WrongView("GLContext_CreateOnScreenContext() needs NSOpenGLView subclass");
    // The new context is attached to the view before it is returned to the caller.
    auto* context = new QtOnScreenGLContext(glView);
    glView->SetGLContext(context);
    return context;
}

void NSViewRef_setUpForGLDrawing(NSViewRef view)
{
    QtOpenGLView* glView = OpenGLViewOf(view);
    if (!glView)
        WrongView("The view must be an NSOpenGLView");
    // Sets order 1 here; NSViewRef_setGLSurfaceBelowWindow sets -1, and NSViewRef_glSurfaceOrder
    // reports 0 for views that are not OpenGL views.
    glView->SetSurfaceOrder(1);
}

void NSViewRef_setGLSurfaceBelowWindow(NSViewRef view)
{
    if (QtOpenGLView* glView = OpenGLViewOf(view))
        glView->SetSurfaceOrder(-1);
}

void NSOpenGLView_clearGLContext(NSViewRef view)
{
    QtOpenGLView* glView = OpenGLViewOf(view);
    if (!glView)
        WrongView("NSOpenGLView_clearGLContext() needs NSOpenGLView subclass");
    // The context is released, detached and then unset from the view, in that order; a view
    // without a context is left untouched.
    if (QtOnScreenGLContext* context = glView->GLContext()) {
        context->DoneCurrent();
        context->Detach();
        glView->SetGLContext(nullptr);
    }
}

int NSViewRef_glSurfaceOrder(NSViewRef view)
{
    QtOpenGLView* glView = OpenGLViewOf(view);
    return glView ? glView->SurfaceOrder() : 0;
}

cairo_t* NSViewRef_lockFocusIfCanDraw(NSViewRef view)
{
    QtViewFocus* focus = ViewFocusOf(view);
    // A refused lock yields null. Otherwise the port returned is that of the stack's current
    // context after the lock.
    if (!focus || !LockView(focus))
        return nullptr;
    return GraphicsContext_currentGraphicsPort();
}

void NSViewRef_unlockFocus(NSViewRef view)
{
    if (QtViewFocus* focus = ViewFocusOf(view))
        UnlockView(focus);
}

cairo_t* NSGraphicsContextRef_currentGraphicsPort()
{
    return GraphicsContext_currentGraphicsPort();
}

cairo_t* NSGraphicsContextRef_graphicsPort(NSGraphicsContextRef context)
{
    return context ? context->graphicsPort() : nullptr;
}

int NSViewRef_lockFocusExplicitly(NSViewRef view)
{
    QtViewFocus* focus = ViewFocusOf(view);
    if (!focus)
        return 0;
    // Uses the canvas widget's own explicit-lock flags when it keeps them, otherwise the focus
    // object's flags.
    const int locked = FocusTarget_lockFocusExplicitly(focus, focus->Flags());
    PublishFocusView();
    return locked;
}

void NSViewRef_unlockFocusExplicitly(NSViewRef view)
{
    if (QtViewFocus* focus = ViewFocusOf(view)) {
        FocusTarget_unlockFocusExplicitly(focus, focus->Flags());
        PublishFocusView();
    }
}

void NSViewRef_abortFocusExplicitly(NSViewRef view)
{
    if (QtViewFocus* focus = ViewFocusOf(view)) {
        FocusTarget_abortFocusExplicitly(focus, focus->Flags());
        PublishFocusView();
    }
}

void NSViewRef_fillWithColor(NSViewRef view, float red, float green, float blue, float alpha)
{
    if (QtViewFocus* focus = ViewFocusOf(view)) {
        FocusTarget_fillWithColor(focus, red, green, blue, alpha);
        PublishFocusView();
    }
}

NSGraphicsContextRef GraphicsContext_contextForViewWindow(NSViewRef view)
{
    QWidget* widget = QtViewWidget(view);
    // Uses the top-level widget's focus, whose context rebuilds its Cairo context whenever that
    // window's backing is replaced.
    return widget && widget->window() ? QtViewFocus::Of(widget->window())->WindowContext() : nullptr;
}

NSImageRef GraphicsContext_sharedImage()
{
    // Made once at size 0x0; NSViewRef_beginImageBuffer resizes it to each view it buffers.
    static NSImageRef image = NSImageRef_imageWithSize(0, 0);
    return image;
}

NSImageRef GraphicsContext_sharedLargeImage()
{
    // Made once at a fixed 2048x2048 and never resized here.
    static NSImageRef image = NSImageRef_imageWithSize(2048, 2048);
    return image;
}

int NSViewRef_beginImageBuffer(NSImageRef* slot, NSViewRef view)
{
    if (!slot)
        return 0;
    // FocusBounds always starts at 0,0, so for a 300x200 view an empty slot gets the shared image
    // resized to 300x200.
    const NSRect bounds = ViewFocusOf(view) ? ViewFocusOf(view)->FocusBounds() : NSRect{0, 0, 0, 0};
    if (!*slot) {
        NSImageRef shared = GraphicsContext_sharedImage();
        QtImage* image = QtImage_from(shared);
        if (image->GetSize() != QSizeF(bounds.width, bounds.height))
            NSImageRef_setSize(shared, bounds.width, bounds.height);
        *slot = shared;
    }
    // Whatever the slot held is cleared over its full size, so a reused buffer starts transparent.
    NSImageRef_lockFocus(*slot);
    const QSizeF size = QtImage_from(*slot)->GetSize();
    GraphicsContext_fillRectUsingOperation({bounds.x, bounds.y, float(size.width()), float(size.height())},
                                           NSCompositeClear);
    return 1;
}

void NSViewRef_endImageBuffer(NSViewRef view, NSImageRef image)
{
    // The image focus is released first, so the view can become the innermost target again.
    NSImageRef_unlockFocus(image);
    QtViewFocus* focus = ViewFocusOf(view);
    QtImage* qt = QtImage_from(image);
    if (!focus || !qt)
        return;
    // The view is locked only if it is not already innermost, and unlocked at the end only in that
    // case. If it still is not innermost, nothing is drawn.
    const bool locked = NSFocusStack_focusTarget() != focus && LockView(focus);
    if (NSFocusStack_focusTarget() != focus)
        return;
    const NSRect bounds = focus->FocusBounds();
    const QSizeF size = qt->GetSize();
    const NSRect whole{0, 0, float(size.width()), float(size.height())};
    if (GridImage* grid = GridImage_from(image)) {
        GraphicsContext_saveGraphicsState();
        cairo_t* port = GraphicsContext_currentGraphicsPort();
        // Rotates about the view's centre and then shifts back by half the image size, so the
        // centres coincide. Example: a 300x200 view and image at 90 degrees: translate (150,100),
        // rotate by pi/2, translate (-150,-100).
        cairo_translate(port, bounds.x + bounds.width * 0.5, bounds.y + bounds.height * 0.5);
        cairo_rotate(port, grid->angle() * M_PI / 180.0);
        cairo_translate(port, -size.width() * 0.5, -size.height() * 0.5);
        QtImage_draw(qt, {bounds.x, bounds.y}, whole, NSCompositeSourceOver, 1.0f);
        // Restoring the graphics state keeps the rotation from leaking into later drawing on the
        // view.
        GraphicsContext_restoreGraphicsState();
    } else {
        QtImage_draw(qt, {bounds.x, bounds.y}, whole, NSCompositeSourceOver, 1.0f);
    }
    if (locked)
        UnlockView(focus);
}
