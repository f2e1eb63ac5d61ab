#pragma once

#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_CurvePoint2d.h"

#include <cstdint>

// A probe crossing a segment, with a signed weight: 4 through the interior of
// both, 2 through an end of one, 1 through an end of each; the pieces meeting
// at a shared end add up to the weight of an interior crossing.
struct GR_SegmentCrossing {
    int32_t code = 0;
    double x = 0.0;
    double y = 0.0;
    double probeT = 0.0;
    double segmentT = 0.0;
    int32_t atSegmentEnd = 0;
    int32_t atProbeEnd = 0;
};

// A straight segment whose end points may be excluded.
struct GR_Segment2d {
    GR_Point2d start;
    GR_Point2d end;
    int32_t startIncluded = 1;
    int32_t endIncluded = 1;

    GR_Segment2d() = default;
    GR_Segment2d(const GR_Point2d& s, const GR_Point2d& e, int32_t inclStart = 1, int32_t inclEnd = 1)
        : start(s), end(e), startIncluded(inclStart), endIncluded(inclEnd)
    {
    }

    GR_Point2d NearestPoint(const GR_Point2d& q) const;
    GR_Box2d GetBox() const;

    // 0, 1 (a crossing, in first) or 2 (the ends of a collinear overlap, the
    // one nearest a.start first).
    static int Intersect(const GR_Segment2d& a, const GR_Segment2d& b, GR_CurveIntersection& first,
                         GR_CurveIntersection& second);
    // 1 and the crossing when the probe crosses s; parallel segments never do.
    static int Cross(const GR_Segment2d& probe, const GR_Segment2d& s, GR_SegmentCrossing& crossing);
};
