#pragma once

#include "GraphicsContexts/GLContext.h"
#include "GraphicsContexts/NSGraphicsContext.h"
#include "Images/NSImageRef.h"
#include "Types/NSGeometry.h"
#include "Types/NSHandles.h"

// Drawing into views: OpenGL views and their contexts, the focus of a view
// for Cairo drawing (view coordinates: origin at the top left, y down), and
// off-screen image buffers composited into a view. Main thread only.

// OpenGL views. The three functions that need an OpenGL view raise
// NSInternalInconsistencyException for any other view.
// A new context installed in the OpenGL view (the caller owns it; the view
// draws with it until NSOpenGLView_clearGLContext).
GLContextRef GLContext_CreateOnScreenContext(NSViewRef view);
// Puts the OpenGL surface above the window's own drawing.
void NSViewRef_setUpForGLDrawing(NSViewRef view);
// Puts it below; nothing for a view without an OpenGL context.
void NSViewRef_setGLSurfaceBelowWindow(NSViewRef view);
// Detaches the view's context.
void NSOpenGLView_clearGLContext(NSViewRef view);
// The surface order of an OpenGL view: 1 above the window, -1 below, 0 for
// other views.
int NSViewRef_glSurfaceOrder(NSViewRef view);

// Focus of a view. What is drawn is shown when flushed.
// Locks the focus when the view can draw (shown, in a window, not empty) and
// answers the Cairo port of the now current graphics context; null otherwise.
cairo_t* NSViewRef_lockFocusIfCanDraw(NSViewRef view);
void NSViewRef_unlockFocus(NSViewRef view);
cairo_t* NSGraphicsContextRef_currentGraphicsPort();
cairo_t* NSGraphicsContextRef_graphicsPort(NSGraphicsContextRef context);

// 1 at once when the view has the focus already; otherwise locks it when the
// view can draw, records the explicit lock in the view's flags and answers
// whether it locked.
int NSViewRef_lockFocusExplicitly(NSViewRef view);
// An explicit lock: flush, unlock, clear the flag; otherwise a flush only
// when the view asks for one at the end of drawing.
void NSViewRef_unlockFocusExplicitly(NSViewRef view);
// An explicit lock: unlock without a flush and clear the flag.
void NSViewRef_abortFocusExplicitly(NSViewRef view);
// Fills the view's bounds with the device RGB colour (components 0..1),
// locking the focus only when the view does not have it.
void NSViewRef_fillWithColor(NSViewRef view, float red, float green, float blue, float alpha);
// A graphics context for the view's window (kept by the window).
NSGraphicsContextRef GraphicsContext_contextForViewWindow(NSViewRef view);

// Off-screen image buffers.
// An empty image made on first use and kept for the run.
NSImageRef GraphicsContext_sharedImage();
// An image of 2048 x 2048 points made on first use and kept for the run.
NSImageRef GraphicsContext_sharedLargeImage();
// 0 for a null slot. An empty slot gets the shared image, resized to the
// view's bounds first when the sizes differ. Locks the focus on the image
// and clears it; 1.
int NSViewRef_beginImageBuffer(NSImageRef* slot, NSViewRef view);
// Unlocks the image and draws it into the view (locking the view's focus
// when it can draw and has not got it), rotated about the view's centre by
// its angle when it is a grid image.
void NSViewRef_endImageBuffer(NSViewRef view, NSImageRef image);
