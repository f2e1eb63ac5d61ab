/*
 * Plane helpers built on the 2D cross product: turn tests, angular ordering of direction vectors,
 * a segment test passed on to SegmentsIntersect, rounding to integers, and mapping through a
 * UT_Matrix4.
 */
#include "Geometry/GR_PlaneGeometry.h"

#include "Geometry/SegmentsIntersect.h"
#include "Geometry/UT_Matrix4.h"

#include <cmath>

double GR_CrossProduct(const GR_Point2d& u, const GR_Point2d& v)
{
    return u.x * v.y - u.y * v.x;
}

bool GR_IsClockwise(const GR_Point2d& p0, const GR_Point2d& p1, const GR_Point2d& p2)
{
    return float(GR_CrossProduct(p1 - p0, p2 - p0)) < 0.0f;
}

bool GR_VectorAngleLess::operator()(const GR_Point2d& u, const GR_Point2d& v) const
{
    // Directions below the x axis come first. Within the same half-plane, a positive cross product
    // puts v counter-clockwise of u, so u is less. Example: u (1,-1) is less than v (1,1).
    if (u.y < 0) {
        if (v.y >= 0)
            return true;
        return GR_CrossProduct(u, v) > 0;
    }
    if (u.y > 0) {
        if (v.y < 0)
            return false;
        return GR_CrossProduct(u, v) > 0;
    }
    // u lies on the x axis: only angle 0 (u.x > 0) can precede anything, and the only thing angle
    // pi precedes is nothing.
    if (v.y < 0)
        return false;
    if (v.y > 0)
        return u.x > 0;
    return u.x > 0 && v.x < 0;
}

bool GR_IsAfterInSweep::operator()(const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c) const
{
    const double ab = GR_CrossProduct(a, b);
    const double ac = GR_CrossProduct(a, c);
    // The signs of a×b and a×c place b and c in the half-turn ahead of a or behind it. When both
    // lie in the same half, b×c decides the order.
    if (ab < 0) {
        if (ac >= 0)
            return false;
        return GR_CrossProduct(b, c) > 0;
    }
    if (ab > 0) {
        if (ac < 0)
            return true;
        return GR_CrossProduct(b, c) > 0;
    }
    if (ac < 0)
        return true;
    if (ac > 0)
        return GR_CrossProduct(b, c) > 0;
    // All three are collinear. c pointing along a is never after, and otherwise c is after b only
    // when b points along a.
    if (a.Dot(c) > 0)
        return false;
    return a.Dot(b) > 0;
}

bool GR_SegmentsIntersect(const GR_Point2d& a0, const GR_Point2d& a1, const GR_Point2d& b0, const GR_Point2d& b1)
{
    return SegmentsIntersect(UT_Point(a0.x, a0.y), UT_Point(a1.x, a1.y), UT_Point(b0.x, b0.y),
                             UT_Point(b1.x, b1.y)) != 0;
}

GR_IntPoint GR_RoundPoint(const GR_Point2d& p)
{
    // Adding 0.5 before floor rounds halves up. Example: 2.5 becomes 3 and -2.5 becomes -2.
    return GR_IntPoint{int32_t(std::floor(p.x + 0.5)), int32_t(std::floor(p.y + 0.5))};
}

GR_Point2d GR_TransformPoint(const UT_Matrix4& m, const GR_Point2d& p)
{
    // The point enters with z 0, and only x and y are kept.
    const UT_Vector3 v = m.TransformPoint(UT_Vector3(p.x, p.y, 0.0));
    return GR_Point2d(v.x, v.y);
}

GR_Point2d GR_TransformPoint(const UT_Matrix4& m, const GR_IntPoint& p)
{
    return GR_TransformPoint(m, GR_Point2d(p.x, p.y));
}
