/*
 * Works on double rectangles whose corners may come in either order: Between makes containment
 * order-free, IntersectRect and GetEnclosingIntRect read x0,y0 as the low corner, and Union always
 * writes normalised bounds.
 */
#include "Geometry/UT_Rect.h"

#include "Geometry/SegmentsIntersect.h"

#include <algorithm>
#include <cmath>

namespace {

// Inclusive at both ends, whichever of a and b is larger.
bool Between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

} // namespace

void UT_Rect::Set(double ax0, double ay0, double ax1, double ay1)
{
    x0 = ax0;
    y0 = ay0;
    x1 = ax1;
    y1 = ay1;
}

void UT_Rect::Set(const UT_Point& a, const UT_Point& b)
{
    Set(a.x, a.y, b.x, b.y);
}

void UT_Rect::SetEmpty()
{
    Set(0, 0, 0, 0);
}

bool UT_Rect::IsEmpty() const
{
    return Width() == 0 && Height() == 0;
}

void UT_Rect::Normalize()
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
}

bool UT_Rect::Contains(const UT_Point& p) const
{
    return Between(p.x, x0, x1) && Between(p.y, y0, y1);
}

bool UT_Rect::Contains(const UT_Rect& other) const
{
    return Contains(UT_Point(other.x0, other.y0)) && Contains(UT_Point(other.x1, other.y1));
}

bool UT_Rect::ContainsProperly(const UT_Rect& other) const
{
    return Contains(other) && !(*this == other);
}

bool UT_Rect::operator==(const UT_Rect& other) const
{
    return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
}

bool UT_Rect::IntersectRect(const UT_Rect& a, const UT_Rect& b)
{
    // Max of the low edges and min of the high ones. With a=(0,0,10,10), b=(10,0,20,10) gives
    // (10,0,10,10), inside a, so true with zero width; b=(20,0,30,10) gives the inverted
    // (20,0,10,10), inside neither, so false.
    const UT_Rect r(std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1));
    if (a.Contains(r) || b.Contains(r)) {
        *this = r;
        return true;
    }
    SetEmpty();
    return false;
}

bool UT_Rect::IntersectsSegment(const UT_Point& p, const UT_Point& q) const
{
    // An endpoint inside answers at once; otherwise a segment that reaches the rectangle must
    // cross one of its four edges.
    if (Contains(p) || Contains(q))
        return true;
    const UT_Point c00(x0, y0), c01(x0, y1), c10(x1, y0), c11(x1, y1);
    return SegmentsIntersect(p, q, c00, c01) || SegmentsIntersect(p, q, c00, c10) ||
           SegmentsIntersect(p, q, c11, c10) || SegmentsIntersect(p, q, c11, c01);
}

void UT_Rect::Inflate(double dx, double dy)
{
    x0 -= dx;
    y0 -= dy;
    x1 += dx;
    y1 += dy;
}

void UT_Rect::Offset(double dx, double dy)
{
    x0 += dx;
    x1 += dx;
    y0 += dy;
    y1 += dy;
}

void UT_Rect::Union(const UT_Rect& a, const UT_Rect& b)
{
    // All eight coordinates are read before Set, so UnionWith may pass *this as a.
    const double minX = std::min({a.x0, a.x1, b.x0, b.x1});
    const double maxX = std::max({a.x0, a.x1, b.x0, b.x1});
    const double minY = std::min({a.y0, a.y1, b.y0, b.y1});
    const double maxY = std::max({a.y0, a.y1, b.y0, b.y1});
    Set(minX, minY, maxX, maxY);
}

void UT_Rect::UnionWith(const UT_Rect& other)
{
    Union(*this, other);
}

RECT UT_Rect::GetEnclosingIntRect() const
{
    // Floors the low corner and ceils the high one, so (0.5,1.2,3.1,4) gives {0,1,4,4}.
    return RECT{static_cast<int32_t>(std::floor(x0)), static_cast<int32_t>(std::floor(y0)),
                static_cast<int32_t>(std::ceil(x1)), static_cast<int32_t>(std::ceil(y1))};
}
