/*
 * Counts setNeedsDisplay requests for each view, for engine tests without a window system. The
 * other view and GL entry points do nothing or return null, a zero rectangle or no context. Tests
 * read the counts with TestViewGraphics_NeedsDisplayCount and clear them with
 * TestViewGraphics_Reset between cases.
 */
#include "TestViewGraphics.h"

#include "GraphicsContexts/NSViewGraphics.h"
#include "Views/NSViewRef.h"

#include <map>

namespace {
// The function-local static is built on first use, so the counts are there even for calls made
// during static initialisation.
std::map<NSViewRef, int>& TestViewGraphicsRequests()
{
    static std::map<NSViewRef, int> requests;
    return requests;
}
} // namespace

int TestViewGraphics_NeedsDisplayCount(NSViewRef view)
{
    const auto it = TestViewGraphicsRequests().find(view);
    // A view that never asked reads as 0 without being added to the map.
    return it == TestViewGraphicsRequests().end() ? 0 : it->second;
}

void TestViewGraphics_Reset() { TestViewGraphicsRequests().clear(); }

void NSViewRef_setNeedsDisplay(NSViewRef view, int flag)
{
    // Only a nonzero flag counts; a request to clear redisplay is not recorded.
    if (flag)
        ++TestViewGraphicsRequests()[view];
}

GLContextRef GLContext_CreateOnScreenContext(NSViewRef) { return nullptr; }
void NSViewRef_setUpForGLDrawing(NSViewRef) {}
void NSOpenGLView_clearGLContext(NSViewRef) {}
NSWindowRef NSViewRef_window(NSViewRef) { return nullptr; }
NSViewRef NSWindowRef_contentView(NSWindowRef) { return nullptr; }
RECT NSViewRef_frame(NSViewRef) { return RECT{0, 0, 0, 0}; }
cairo_t* NSViewRef_lockFocusIfCanDraw(NSViewRef) { return nullptr; }
void NSViewRef_unlockFocus(NSViewRef) {}
