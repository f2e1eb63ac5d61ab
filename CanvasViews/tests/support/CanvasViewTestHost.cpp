/*
 * Implements the platform-view functions the engine calls, over `CanvasViewTestHost` objects, and
 * writes each call into one process-wide journal. An `NSViewRef` here is just a host's address
 * reinterpreted, so geometry queries read the host's fields. Redisplay, cursor, responder and
 * scroller calls leave the view alone and only append to the journal. At load time a static
 * initializer installs the scroller and responder-chain callbacks into the base canvas view, so
 * every engine view a test creates reports into the same journal.
 */
#include "CanvasViewTestHost.h"

#include "View/BaseCanvasViewCallbacks.h"

#include "Views/NSViewRef.h"

CanvasViewTestJournal& CanvasViewTestJournal_get()
{
    // A function-local static is built on first call, so one journal serves the whole process
    // whatever the order of static initialization.
    static CanvasViewTestJournal journal;
    return journal;
}

namespace {

CanvasViewTestHost* CanvasViewTestHost_of(NSViewRef view) { return reinterpret_cast<CanvasViewTestHost*>(view); }

std::string CanvasViewTestHost_name(NSViewRef view) { return view ? "view" : "null"; }

} // namespace

RECT NSViewRef_bounds(NSViewRef view)
{
    CanvasViewTestHost* host = CanvasViewTestHost_of(view);
    // A null view reads as an empty rectangle at the origin.
    return host ? host->bounds : RECT{0, 0, 0, 0};
}

POINT NSViewRef_mouseLocation(NSViewRef view)
{
    CanvasViewTestHost* host = CanvasViewTestHost_of(view);
    return host ? host->mouseInWindow : POINT{0, 0};
}

POINT NSViewRef_convertPointFromView(NSViewRef view, POINT point, NSViewRef other)
{
    CanvasViewTestHost* host = CanvasViewTestHost_of(view);
    // Only a conversion from window coordinates (a null `other`) is modelled; any other source
    // view, or a null host, returns the point unchanged.
    if (!host || other)
        return point;
    // With the view at (10, 20) in its window, the window point (15, 25) becomes (5, 5) in the
    // view.
    return POINT{point.x - host->originInWindow.x, point.y - host->originInWindow.y};
}

// The view is ignored, so rectangles of every view land in one list in call order.
void NSViewRef_setNeedsDisplayInRect(NSViewRef, RECT rect) { CanvasViewTestJournal_get().invalidRects.push_back(rect); }

void NSCursorRef_set(NSCursorRef cursor) { CanvasViewTestJournal_get().cursors.push_back(cursor); }

void NSViewRef_insertResponder(NSViewRef view, NSResponder* responder)
{
    CanvasViewTestJournal_get().responders.push_back(responder);
    CanvasViewTestJournal_get().calls.push_back("insertResponder(" + CanvasViewTestHost_name(view) + ")");
}

void NSViewRef_removeResponder(NSViewRef view, NSResponder* responder)
{
    // Removals go into the same list as insertions; only the matching `calls` entry tells the two
    // apart.
    CanvasViewTestJournal_get().responders.push_back(responder);
    CanvasViewTestJournal_get().calls.push_back("removeResponder(" + CanvasViewTestHost_name(view) + ")");
}

void CanvasViewTestHost_updateScrollersDisplay(NSViewRef view, bool display)
{
    ++CanvasViewTestJournal_get().scrollerRefreshes;
    CanvasViewTestJournal_get().calls.push_back("updateScrollersDisplay(" + CanvasViewTestHost_name(view) + ", " +
                                                (display ? "YES" : "NO") + ")");
}

void CanvasViewTestHost_preEstablishResponderChain(NSViewRef view)
{
    CanvasViewTestJournal_get().calls.push_back("preEstablishResponderChain(" + CanvasViewTestHost_name(view) + ")");
}

void CanvasViewTestHost_preCleanUpResponderChain(NSViewRef view)
{
    CanvasViewTestJournal_get().calls.push_back("preCleanUpResponderChain(" + CanvasViewTestHost_name(view) + ")");
}

namespace {

// The engine views of these tests call back into the journal.
const bool CanvasViewTestHost_installed = [] {
    BaseCanvasViewCallbacks callbacks;
    callbacks.updateScrollersDisplay = &CanvasViewTestHost_updateScrollersDisplay;
    callbacks.preEstablishResponderChain = &CanvasViewTestHost_preEstablishResponderChain;
    callbacks.preCleanUpResponderChain = &CanvasViewTestHost_preCleanUpResponderChain;
    // Runs during static initialization of this file, before any test body runs; the bool exists
    // only so the lambda runs.
    BaseCanvasView_installCallbacks(callbacks);
    return true;
}();

} // namespace
