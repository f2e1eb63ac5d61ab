#pragma once

// Stand-ins for the window side of an engine canvas view: platform views
// with bounds, a window offset and a mouse position, and a journal of what
// the engine asked of them (scroller refreshes, responder-chain calls,
// rectangles to redisplay, cursors made current).

#include "Cursors/NSCursorRef.h"
#include "Types/NSHandles.h"
#include "Types/WinRect.h"

#include <string>
#include <vector>

class NSResponder;

struct CanvasViewTestHost {
    RECT bounds{0, 0, 0, 0};
    // Where the view's top left lies in its window.
    POINT originInWindow{0, 0};
    // The mouse in window coordinates.
    POINT mouseInWindow{-1000, -1000};

    NSViewRef Ref() { return reinterpret_cast<NSViewRef>(this); }
};

struct CanvasViewTestJournal {
    std::vector<std::string> calls;
    std::vector<NSCursorRef> cursors;
    std::vector<RECT> invalidRects;
    // The responders inserted or removed, in call order.
    std::vector<NSResponder*> responders;
    int scrollerRefreshes = 0;

    void Clear() { *this = CanvasViewTestJournal(); }
};

// The journal of every stand-in call since the last Clear.
CanvasViewTestJournal& CanvasViewTestJournal_get();
