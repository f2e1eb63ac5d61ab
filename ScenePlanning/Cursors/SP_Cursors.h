#pragma once

#include "Cursors/NSCursorRef.h"

// The cursors of the scene-planning tools, from the application's cursor
// registry (null when the registry has no cursor of that id).
NSCursorRef SP_GetArrowCursor();
NSCursorRef SP_GetSizeAllCursor();
NSCursorRef SP_GetSizeNSCursor();
NSCursorRef SP_GetSizeWECursor();
NSCursorRef SP_GetResizeCursor0();
NSCursorRef SP_GetResizeCursor15();
NSCursorRef SP_GetResizeCursor30();
NSCursorRef SP_GetResizeCursor45();
NSCursorRef SP_GetResizeCursor60();
NSCursorRef SP_GetResizeCursor75();
NSCursorRef SP_GetResizeCursor90();
NSCursorRef SP_GetResizeCursorMinus15();
NSCursorRef SP_GetResizeCursorMinus30();
NSCursorRef SP_GetResizeCursorMinus45();
NSCursorRef SP_GetResizeCursorMinus60();
NSCursorRef SP_GetResizeCursorMinus75();

// The cursor id of the oriented resize cursor for a handle whose axis shows
// at `degrees` on screen: one per 15-degree sector of a half turn, a
// direction and its opposite sharing one (the caller folds the angle into
// [-90, 90)). 0 for an angle that is not a number.
unsigned SP_ResizeCursorIdForAngle(double degrees);
// That cursor, or null.
NSCursorRef SP_GetResizeCursorForAngle(double degrees);
