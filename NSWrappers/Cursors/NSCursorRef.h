#pragma once

#include "Objects/NSObjectRef.h"
#include "Types/NSHandles.h"
#include "Types/WinRect.h"

// A mouse cursor of the window system. The Qt side derives its cursors from
// this class; the engine holds them as handles, retains and releases them.
class NSCursor : public NSObject {
protected:
    NSCursor() = default;
};

using NSCursorRef = NSCursor*;

// Cursor ids of the window system's own cursors in the cursor list.
enum : unsigned {
    kNSCursorArrowID = 32512,
    kNSCursorIBeamID = 32513,
    // The resize cursors: diagonal (top left to bottom right), anti-diagonal,
    // horizontal and vertical.
    kNSCursorResizeDiagonalID = 32642,
    kNSCursorResizeAntiDiagonalID = 32643,
    kNSCursorResizeHorizontalID = 32644,
    kNSCursorResizeVerticalID = 32645,
};

// The cursor last made current through NSCursorRef_set (the arrow before).
NSCursorRef NSCursorRef_currentCursor();
// The window system's arrow and text cursors, made on first use and kept.
NSCursorRef NSCursorRef_arrowCursor();
NSCursorRef NSCursorRef_IBeamCursor();
// The window system's resize cursor of one of the four resize ids, made on
// first use and kept; null for any other id.
NSCursorRef NSCursorRef_resizeCursor(unsigned cursorID);
// An invisible 16 x 16 cursor with its hot spot at (8, 8), made on first use
// and kept for the run.
NSCursorRef NSCursorRef_blankCursor();
// A new cursor (one reference, the caller's) from the image file at `path`
// with the hot spot (x, y) in image pixels; null when the image cannot be
// read. The cursor list of the bundle names its images this way.
NSCursorRef NSCursorRef_cursorWithImageFile(const char* path, int hotX, int hotY);
// Makes the cursor current unless it already is the current cursor.
void NSCursorRef_set(NSCursorRef cursor);

// Cursor rectangles: the cursor shows while the mouse is over the rectangle
// (view coordinates), clipped to the view's visible rectangle when added.
// A later rectangle wins where two overlap.
void NSViewRef_addCursorRect(NSViewRef view, NSCursorRef cursor, RECT rect);
void NSViewRef_addCursorRectForBounds(NSViewRef view, NSCursorRef cursor);
// Drops the view's cursor rectangles and asks the view to add them again
// (the Qt side sends the view a reset-cursor-rectangles event).
void NSViewRef_invalidateCursorRects(NSViewRef view);
