/*
 * Converts single values between the float NSRect, NSPoint and NSSize and the integer RECT, POINT
 * and SIZE. A RECT holds four edges while an NSRect holds an origin and an extent, so rectangle
 * conversions add or subtract.
 */
#include "WinEmulation/WinGeometryConversions.h"

#include <cmath>
#include <cstdlib>

RECT NSRectToRECT(NSRect rect)
{
    // The sums stay in float: that is where the platform's edges live.
    const float right = rect.x + rect.width;
    const float bottom = rect.y + rect.height;
    // The left and top edges truncate while right and bottom round up. For example, x 1.7 and
    // width 2.6 give left 1 and right ceil(4.3) = 5.
    return RECT{static_cast<int32_t>(rect.x), static_cast<int32_t>(rect.y),
                static_cast<int32_t>(std::ceil(right)), static_cast<int32_t>(std::ceil(bottom))};
}

POINT NSPointToPOINT(NSPoint point)
{
    return POINT{static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
}

SIZE NSSizeToSIZE(NSSize size)
{
    return SIZE{static_cast<int32_t>(size.width), static_cast<int32_t>(size.height)};
}

NSRect RECTToNSRect(RECT rect)
{
    // A RECT with right left of left, or bottom above top, gives a negative extent here.
    return NSRect{static_cast<float>(rect.left), static_cast<float>(rect.top),
                  static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top)};
}

NSRect RECTToNSRectAbs(RECT rect)
{
    // The origin stays at left and top: left 10 and right 4 give x 10 with width 6.
    return NSRect{static_cast<float>(rect.left), static_cast<float>(rect.top),
                  static_cast<float>(std::abs(rect.right - rect.left)),
                  static_cast<float>(std::abs(rect.bottom - rect.top))};
}

NSPoint POINTToNSPoint(POINT point)
{
    return NSPoint{static_cast<float>(point.x), static_cast<float>(point.y)};
}

NSSize SIZEToNSSize(SIZE size)
{
    return NSSize{static_cast<float>(size.cx), static_cast<float>(size.cy)};
}
