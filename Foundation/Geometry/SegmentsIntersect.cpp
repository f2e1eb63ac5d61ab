#include "Geometry/SegmentsIntersect.h"

#include <algorithm>

namespace {

// Closed intervals [a0,a1] and [b0,b1] given in any order.
bool ExtentsOverlap(double a0, double a1, double b0, double b1)
{
    return std::max(a0, a1) >= std::min(b0, b1) && std::max(b0, b1) >= std::min(a0, a1);
}

// Whether num/f lies within [0, 1], without dividing.
bool WithinRange(double num, double f)
{
    if (f > 0)
        return !(num < 0 || num > f);
    return !(num > 0 || num < f);
}

// Both ends of b beyond the same end of [lo, hi].
bool BothBeyondOneEnd(double a0, double a1, double b0, double b1)
{
    const double lo = std::min(a0, a1);
    const double hi = std::max(a0, a1);
    return (b0 < lo && b1 < lo) || (b0 > hi && b1 > hi);
}

} // namespace

// The "faster line segment intersection" of Graphics Gems III: box rejection,
// then the two side tests on the numerators, no division.
int SegmentsIntersect(const UT_Point& a0, const UT_Point& a1, const UT_Point& b0, const UT_Point& b1)
{
    if (!ExtentsOverlap(a0.x, a1.x, b0.x, b1.x) || !ExtentsOverlap(a0.y, a1.y, b0.y, b1.y))
        return 0;
    const double Ax = a1.x - a0.x, Ay = a1.y - a0.y;
    const double Bx = b0.x - b1.x, By = b0.y - b1.y;
    const double Cx = a0.x - b0.x, Cy = a0.y - b0.y;
    const double f = Ay * Bx - Ax * By;
    const double dn = By * Cx - Bx * Cy;
    if (!WithinRange(dn, f))
        return 0;
    const double en = Ax * Cy - Ay * Cx;
    if (!WithinRange(en, f))
        return 0;
    if (f != 0)
        return 1;
    // Parallel; the side tests above leave only collinear segments here.
    if (a0.x != a1.x)
        return BothBeyondOneEnd(a0.x, a1.x, b0.x, b1.x) ? 0 : 1;
    return BothBeyondOneEnd(a0.y, a1.y, b0.y, b1.y) ? 0 : 1;
}
