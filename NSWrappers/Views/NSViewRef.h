#pragma once

#include "Events/NSEvent.h"
#include "Objects/NSObjectRef.h"
#include "Types/NSGeometry.h"
#include "Types/NSHandles.h"
#include "Types/WinRect.h"

class NSResponder;

// Views and windows as the engine drives them: thin forwards to the window
// system that speak the engine's integer geometry. View coordinates are the
// view's bounds (by default its size, origin at the top left, y down);
// window coordinates have their origin at the top left of the window's
// content. Main thread only.

NSWindowRef NSViewRef_window(NSViewRef view);
// The frame in the superview's coordinates, the bounds in the view's own.
RECT NSViewRef_frame(NSViewRef view);
RECT NSViewRef_bounds(NSViewRef view);
// Changes the view's coordinate system: the bounds rectangle is mapped onto
// the view's frame (a different origin translates it, a different size
// scales it).
void NSViewRef_updateBounds(NSViewRef view, RECT bounds);

// The window frame in screen coordinates.
RECT NSWindowRef_frame(NSWindowRef window);
void NSWindowRef_setFrame(NSWindowRef window, RECT frame, int display);
NSViewRef NSWindowRef_contentView(NSWindowRef window);

// Marks the whole view (or clears the mark) or a rectangle for redisplay.
void NSViewRef_setNeedsDisplay(NSViewRef view, int flag);
void NSViewRef_setNeedsDisplayInRect(NSViewRef view, RECT rect);

// The mouse position in the view's window's coordinates, read outside the
// event stream; NSViewRef_convertPointFromView (view, p, null) makes it a
// view point.
POINT NSViewRef_mouseLocation(NSViewRef view);
// From or to the other view's coordinates; a null other view means window
// coordinates. Points and sizes are truncated, rectangles rounded outward.
POINT NSViewRef_convertPointFromView(NSViewRef view, POINT point, NSViewRef other);
POINT NSViewRef_convertPointToView(NSViewRef view, POINT point, NSViewRef other);
RECT NSViewRef_convertRectFromView(NSViewRef view, RECT rect, NSViewRef other);
RECT NSViewRef_convertRectToView(NSViewRef view, RECT rect, NSViewRef other);
SIZE NSViewRef_convertSizeFromView(NSViewRef view, SIZE size, NSViewRef other);
SIZE NSViewRef_convertSizeToView(NSViewRef view, SIZE size, NSViewRef other);

// Waits at most `timeout` seconds (more than a day: until one comes) for the
// next event of the view's window that matches `mask` (NS...Mask bits;
// periodic events match every window) and answers it, autoreleased; null
// when none came. Other events are delivered as usual meanwhile. Matching
// events that arrive together are all kept, in order, for the next calls;
// what no call takes is delivered as usual once events are handled again
// outside a call. Without `dequeue` the event stays queued and the next
// call answers it again. A taken event is the one being handled: its
// modifiers are what GetKeyState answers. This is how the engine's mouse
// tracking loops run: a nested event loop over a filtered queue.
// The timeout of a call that waits as long as it takes.
constexpr float kNSWaitUntilAnEventComes = 1.0e9f;
NSEventRef NSViewRef_nextEventMatchingMask(NSViewRef view, std::uint32_t mask, float timeout, int dequeue);

void NSViewRef_makeFirstResponder(NSViewRef view);
void NSViewRef_makeKeyWindow(NSViewRef view);
void NSViewRef_makeMainWindow(NSViewRef view);

// Puts the responder directly behind the view in the responder chain, or
// takes it out again (see Responder/NSResponder.h). A responder inserted
// behind a view hears the actions the view does not answer, before the
// view's ancestors do.
void NSViewRef_insertResponder(NSViewRef view, NSResponder* responder);
void NSViewRef_removeResponder(NSViewRef view, NSResponder* responder);
// The view's own place in the responder chain: the responder that stands
// for the view (made on first use, kept as long as the view lives).
NSResponder* NSViewRef_responder(NSViewRef view);

// Window image caching, for feedback drawn over a window (rubber bands):
// the window keeps the image under the view's bounds, or under the
// rectangle clipped to them, until it is put back.
void NSViewRef_cacheImage(NSViewRef view);
void NSViewRef_cacheImageInRect(NSViewRef view, RECT rect);
// The same for the view that has the drawing focus; an empty rectangle
// caches the whole view.
void NSViewRef_cacheFocusViewImageInRect(NSRect rect);
void NSViewRef_restoreCachedImage(NSViewRef view);
void NSViewRef_restoreFocusViewCachedImage();

NSScreenRef NSScreenRef_mainScreen();
// The screen's size in pixels.
void NSScreenRef_deviceSize(NSScreenRef screen, float* width, float* height);
