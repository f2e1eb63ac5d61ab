#pragma once

#include "Geometry/GR_Bezier2d.h"

#include "Geometry/UT_Point.h"

#include <cstdint>
#include <vector>

// A run of consecutive segments: segments first .. last - 1, with or without
// the points of its two end anchors.
struct GR_AnchorRange {
    uint16_t first = 0;
    uint16_t last = 0;
    int32_t includeStart = 1;
    int32_t includeEnd = 1;
};

// A chain of line, quadratic and cubic segments sharing their end points.
// Points are floats; anchors index the on-curve points, and segment i runs
// from anchors[i] to anchors[i + 1], its degree being their difference. A
// path parameter t names segment floor(t) at local parameter t - floor(t);
// an integral t names that anchor.
class GR_BezierPath2d {
public:
    std::vector<UT_Point2f> points;
    std::vector<uint16_t> anchors;

    GR_BezierPath2d() = default;
    GR_BezierPath2d(const GR_BezierPath2d&) = default;
    GR_BezierPath2d(GR_BezierPath2d&&) = default;
    GR_BezierPath2d& operator=(const GR_BezierPath2d&) = default;
    GR_BezierPath2d& operator=(GR_BezierPath2d&&) = default;
    virtual ~GR_BezierPath2d() = default;

    int PointCount() const { return int(points.size()); }
    int AnchorCount() const { return int(anchors.size()); }
    int SegmentCount() const { return anchors.size() < 2 ? 0 : int(anchors.size()) - 1; }
    // What is appended next starts at the last anchor instead of a point of
    // its own.
    bool EndsOnAnchor() const { return !anchors.empty() && anchors.back() == points.size() - 1; }
    GR_Point2d GetPoint(int index) const { return GR_Point2d(points[index].x, points[index].y); }
    GR_Point2d GetAnchorPoint(int anchor) const { return GetPoint(anchors[anchor]); }
    // Segment k as a fresh curve over [0, 1] with the given end flags.
    GR_Bezier2d GetSegment(int k, int32_t startIncluded = 1, int32_t endIncluded = 1) const;
    void Clear();

    // Building and joining.
    void AddLine(const GR_Point2d& start, const GR_Point2d& end);
    void AddSegment(const GR_Bezier2d& seg);
    void Append(const GR_BezierPath2d& src);
    void AppendReversed(const GR_BezierPath2d& src);
    void AppendHead(const GR_BezierPath2d& src, int k);
    void AppendTail(const GR_BezierPath2d& src, int k);
    void ReplaceSegment(int i, const GR_Bezier2d& seg);

    void Reverse();
    void GetReversed(GR_BezierPath2d& dest) const;

    // Cutting at path parameters.
    void Split(double t, GR_BezierPath2d& head, GR_BezierPath2d& tail) const;
    bool InsertAnchorAt(double t);
    // Entries are rewritten to the parameters of the same points afterwards.
    bool InsertAnchorsAt(std::vector<double>& params);
    void TruncateAfter(double t);
    void TruncateBefore(double t);
    void GetSubPath(double t1, double t2);
    void StraightenLines();

    GR_Point2d PointAt(double t) const;
    GR_CurvePoint2d GetPointInfo(double t) const;

    // Whole-path queries; parameters in the records are path parameters.
    int Intersect(const GR_BezierPath2d& other, bool allowSharedEnds, GR_CurveIntersectionList& records) const;
    int IntersectRanges(const GR_BezierPath2d& other, const GR_AnchorRange& rangeThis,
                        const GR_AnchorRange& rangeOther, GR_CurveIntersectionList& records) const;
    int SelfIntersect(const GR_AnchorRange& range, GR_CurveIntersectionList& records) const;
    GR_Box2d GetRangeBox(const GR_AnchorRange& range) const;
    int IntersectWith(const GR_Segment2d& segment, GR_CurveIntersectionList& records) const;
    int CountCrossings(const GR_Segment2d& probe, bool& endHit, double& minT) const;
    bool FindNearest(const GR_Point2d& q, double& best, double& t) const;
    // The path is taken as closed.
    bool ContainsPoint(const GR_Point2d& q, bool nonZero) const;
    bool IsInside(const GR_BezierPath2d& other, bool nonZero) const;
    bool IsOutside(const GR_BezierPath2d& other, bool nonZero) const;

    // Bounds of every point, all sides closed.
    GR_Box2d GetBounds() const;

private:
    void AppendPoint(const GR_Point2d& p);
    void AppendAnchorAtEnd();
};
