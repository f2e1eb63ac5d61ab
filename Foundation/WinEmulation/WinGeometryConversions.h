#pragma once

#include "Types/NSGeometry.h"
#include "Geometry/WinTypes.h"

// Between the engine's integer geometry and the platform's float geometry.
// Float to integer truncates toward zero, except the far edges of a
// rectangle, which round up so the integer rectangle covers the float one.
RECT NSRectToRECT(NSRect rect);
POINT NSPointToPOINT(NSPoint point);
SIZE NSSizeToSIZE(NSSize size);
NSRect RECTToNSRect(RECT rect);
// As RECTToNSRect, for rectangles stored either way up: the extent is positive.
NSRect RECTToNSRectAbs(RECT rect);
NSPoint POINTToNSPoint(POINT point);
NSSize SIZEToNSSize(SIZE size);
