#pragma once

#include "Geometry/GR_Point2d.h"

class UT_Matrix4;

double GR_CrossProduct(const GR_Point2d& u, const GR_Point2d& v);

// A right turn p0 -> p1 -> p2; the cross product is judged after rounding to
// single precision, so turns too slight for a float count as straight.
bool GR_IsClockwise(const GR_Point2d& p0, const GR_Point2d& p1, const GR_Point2d& p2);

// Strict order of directions by angle in (-pi, pi]; the negative x axis is pi.
struct GR_VectorAngleLess {
    bool operator()(const GR_Point2d& u, const GR_Point2d& v) const;
};

// Turning counter-clockwise from a, c comes after b.
struct GR_IsAfterInSweep {
    bool operator()(const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c) const;
};

// The closed segments a0-a1 and b0-b1 share a point.
bool GR_SegmentsIntersect(const GR_Point2d& a0, const GR_Point2d& a1, const GR_Point2d& b0, const GR_Point2d& b1);

// Halves round up.
GR_IntPoint GR_RoundPoint(const GR_Point2d& p);

// Through the matrix as (x, y, 0) with the division by w.
GR_Point2d GR_TransformPoint(const UT_Matrix4& m, const GR_Point2d& p);
GR_Point2d GR_TransformPoint(const UT_Matrix4& m, const GR_IntPoint& p);
