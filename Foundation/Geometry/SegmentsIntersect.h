#pragma once

#include "Geometry/UT_Point.h"

// Non-zero when the closed segments p1-p2 and p3-p4 share at least one point.
// Parallel segments meet only when collinear with overlapping extents;
// touching ends count.
int SegmentsIntersect(const UT_Point& p1, const UT_Point& p2, const UT_Point& p3, const UT_Point& p4);
