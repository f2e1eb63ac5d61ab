// Whole-path intersection, crossing and containment queries: the path is
// cut into runs of segments whose boxes are tested before any curve is.
#include "Geometry/GR_BezierPath2d.h"

#include <algorithm>
#include <cstddef>

namespace {

// Adds the segment indices so the records carry path parameters.
void Offset(GR_CurveIntersectionList& records, std::size_t from, double first, double second)
{
    // Only records appended since `from` are shifted; earlier ones already carry path parameters.
    // Example: t 0.3 found on segment 2 becomes 2.3.
    for (std::size_t i = from; i < records.size(); ++i) {
        records[i].first.t += first;
        records[i].second.t += second;
    }
}

// Example: anchors 0..5 give mid 2, low 0..2 and high 2..5. Low always includes mid, so
// highIncludesMid decides whether the shared anchor belongs to both halves or to low alone.
void SplitRange(const GR_AnchorRange& r, GR_AnchorRange& low, GR_AnchorRange& high, int32_t highIncludesMid)
{
    const uint16_t mid = uint16_t((r.first + r.last) / 2);
    low = GR_AnchorRange{r.first, mid, r.includeStart, 1};
    high = GR_AnchorRange{mid, r.last, highIncludesMid, r.includeEnd};
}

// Exact comparison with no tolerance, so ends that differ by rounding are not treated as shared.
bool Equal(const UT_Point2f& a, const UT_Point2f& b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

GR_Box2d GR_BezierPath2d::GetBounds() const
{
    // Every point is included, so every side is closed: plain minima and
    // maxima, as asked on every pointer move.
    GR_Box2d box;
    if (points.empty())
        return box;
    // The bounds are seeded from the first point, so the loop needs no sentinel values; comparing
    // that point with itself changes nothing.
    float minX = points.front().x, minY = points.front().y, maxX = minX, maxY = minY;
    for (const UT_Point2f& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The sides keep their default closed flags.
    box.empty = 0;
    box.minX = minX;
    box.minY = minY;
    box.maxX = maxX;
    box.maxY = maxY;
    return box;
}

GR_Box2d GR_BezierPath2d::GetRangeBox(const GR_AnchorRange& range) const
{
    GR_Box2d box;
    // Range bounds index anchors, and anchors map to point indices. Example: anchors {0, 3, 6} and
    // range 0..2 cover points 0 to 6.
    const int first = anchors[range.first];
    const int last = anchors[range.last];
    // A range whose anchors do not advance yields an empty box, which Overlaps always rejects.
    if (last <= first)
        return box;
    // Only the two end points take the range's inclusion flags; the interior points are always
    // closed.
    box.AddPoint(GetPoint(first), range.includeStart);
    for (int i = first + 1; i < last; ++i)
        box.AddPoint(GetPoint(i), 1);
    box.AddPoint(GetPoint(last), range.includeEnd);
    return box;
}

int GR_BezierPath2d::IntersectRanges(const GR_BezierPath2d& other, const GR_AnchorRange& rA,
                                     const GR_AnchorRange& rB, GR_CurveIntersectionList& records) const
{
    // The box test runs before any split, so whole runs whose boxes are apart are dropped without
    // touching their curves.
    if (!GetRangeBox(rA).Overlaps(other.GetRangeBox(rB)))
        return 0;
    const bool manyA = rA.last - rA.first > 1;
    const bool manyB = rB.last - rB.first > 1;
    GR_AnchorRange lowA, highA, lowB, highB;
    if (manyA) {
        // Both halves include the shared anchor, so a meeting exactly at it is examined from each
        // side.
        SplitRange(rA, lowA, highA, 1);
        if (manyB) {
            SplitRange(rB, lowB, highB, 1);
            int n = IntersectRanges(other, lowA, lowB, records);
            n += IntersectRanges(other, lowA, highB, records);
            n += IntersectRanges(other, highA, lowB, records);
            n += IntersectRanges(other, highA, highB, records);
            return n;
        }
        const int n = IntersectRanges(other, lowA, rB, records);
        return n + IntersectRanges(other, highA, rB, records);
    }
    if (manyB) {
        SplitRange(rB, lowB, highB, 1);
        const int n = IntersectRanges(other, rA, lowB, records);
        return n + IntersectRanges(other, rA, highB, records);
    }
    // At this point each range spans one segment, and its first anchor index is also that
    // segment's index.
    GR_Bezier2d a = GetSegment(rA.first, rA.includeStart, rA.includeEnd);
    GR_Bezier2d b = other.GetSegment(rB.first, rB.includeStart, rB.includeEnd);
    const std::size_t from = records.size();
    const int n = GR_Bezier2d::Intersect(a, b, records);
    // Curve parameters come back local to each segment, so the segment indices are added to make
    // them path parameters.
    Offset(records, from, rA.first, rB.first);
    return n;
}

int GR_BezierPath2d::Intersect(const GR_BezierPath2d& other, bool allowSharedEnds,
                               GR_CurveIntersectionList& records) const
{
    const int countA = SegmentCount();
    const int countB = other.SegmentCount();
    if (countA == 0 || countB == 0)
        return 0;
    // The starting ranges span every anchor, with both path ends included.
    GR_AnchorRange rA{0, uint16_t(countA), 1, 1};
    GR_AnchorRange rB{0, uint16_t(countB), 1, 1};
    // An end point of one path that exactly equals an end point of the other is excluded from both
    // paths. Example: if A ends where B starts, rA.includeEnd and rB.includeStart become 0, so
    // that touch is not reported.
    if (!allowSharedEnds) {
        const UT_Point2f& startA = points[anchors.front()];
        const UT_Point2f& endA = points[anchors.back()];
        const UT_Point2f& startB = other.points[other.anchors.front()];
        const UT_Point2f& endB = other.points[other.anchors.back()];
        if (Equal(startA, startB))
            rA.includeStart = rB.includeStart = 0;
        if (Equal(startA, endB))
            rA.includeStart = rB.includeEnd = 0;
        if (Equal(endA, startB))
            rA.includeEnd = rB.includeStart = 0;
        if (Equal(endA, endB))
            rA.includeEnd = rB.includeEnd = 0;
    }
    return IntersectRanges(other, rA, rB, records);
}

int GR_BezierPath2d::SelfIntersect(const GR_AnchorRange& range, GR_CurveIntersectionList& records) const
{
    // A range of zero or one segment is searched as a single curve; both parameters of each record
    // are shifted by the same index.
    if (range.last - range.first < 2) {
        GR_Bezier2d seg = GetSegment(range.first, range.includeStart, range.includeEnd);
        const std::size_t from = records.size();
        const int n = GR_Bezier2d::FindSelfIntersections(seg, records);
        Offset(records, from, range.first, range.first);
        return n;
    }
    // The shared anchor belongs to the low half only, so the halves never
    // report it as a meeting.
    GR_AnchorRange low, high;
    SplitRange(range, low, high, 0);
    int n = SelfIntersect(low, records);
    n += SelfIntersect(high, records);
    // The halves are searched alone first, and then every crossing between them is found. The high
    // half's open start keeps their join from counting.
    return n + IntersectRanges(*this, low, high, records);
}

int GR_BezierPath2d::IntersectWith(const GR_Segment2d& segment, GR_CurveIntersectionList& records) const
{
    int total = 0;
    for (int i = 0; i < SegmentCount(); ++i) {
        GR_Bezier2d seg = GetSegment(i);
        const std::size_t from = records.size();
        total += GR_Bezier2d::IntersectSegment(seg, segment, records);
        // Only the path's parameter is shifted; the segment keeps its own parameter.
        Offset(records, from, i, 0);
    }
    return total;
}

int GR_BezierPath2d::CountCrossings(const GR_Segment2d& probe, bool& endHit, double& minT) const
{
    // minT is not reset here, so the caller seeds it, and each crossing can only lower it.
    endHit = false;
    int sum = 0;
    for (int i = 0; i < SegmentCount(); ++i) {
        GR_Bezier2d seg = GetSegment(i);
        int32_t hit = 0;
        // The signed crossing codes of all segments are summed, and endHit latches on if any
        // segment reports a hit at an end.
        sum += GR_Bezier2d::SumCrossings(seg, probe, hit, minT);
        if (hit)
            endHit = true;
    }
    return sum;
}

bool GR_BezierPath2d::FindNearest(const GR_Point2d& q, double& best, double& t) const
{
    if (SegmentCount() == 0)
        return false;
    // best is a squared distance bound passed in and out. If even the path's box is no closer than
    // best, no segment can improve it.
    if (GetBounds().DistanceSquared(q) >= best)
        return false;
    bool improved = false;
    for (int i = 0; i < SegmentCount(); ++i) {
        GR_Bezier2d seg = GetSegment(i);
        if (seg.FindNearest(q, best, t)) {
            // t is made a path parameter only when this segment improved best; a later segment
            // that improves it again overwrites t.
            t += i;
            improved = true;
        }
    }
    return improved;
}

bool GR_BezierPath2d::ContainsPoint(const GR_Point2d& q, bool nonZero) const
{
    if (points.empty())
        return false;
    const GR_Box2d box = GetBounds();
    // The box sides are closed, so points on the border go on to the crossing test.
    if (q.x < box.minX || q.x > box.maxX || q.y < box.minY || q.y > box.maxY)
        return false;
    // A horizontal probe that leaves the box on the right.
    const GR_Segment2d probe(q, GR_Point2d(q.x + (box.maxX - box.minX) + 1, q.y), 1, 1);
    bool endHit = false;
    double minT = 1e300;
    // A full crossing adds ±4. A hit at a chord's end adds ±2, so passing through a shared anchor
    // sums to ±4, like one crossing.
    const int c = CountCrossings(probe, endHit, minT);
    // Non-zero rule: the signed sum must be a nonzero multiple of 4. Example: two crossings in the
    // same direction give 8, which counts as inside.
    if (nonZero)
        return c != 0 && c % 4 == 0;
    // Even-odd rule: the sum must be an odd number of full crossings. Example: 8 gives remainder
    // 0, which counts as outside, and 4 or -4 counts as inside.
    const int r = c % 8;
    return r == 4 || r == -4;
}

bool GR_BezierPath2d::IsInside(const GR_BezierPath2d& other, bool nonZero) const
{
    if (anchors.empty() || other.points.empty())
        return false;
    // Only anchors go into this box, not control points, while the other path's bounds use every
    // point.
    GR_Box2d anchorBox;
    for (uint16_t a : anchors)
        anchorBox.AddPoint(GetPoint(a), 1);
    const GR_Box2d outer = other.GetBounds();
    if (anchorBox.minX < outer.minX || anchorBox.maxX > outer.maxX || anchorBox.minY < outer.minY ||
        anchorBox.maxY > outer.maxY)
        return false;
    // Containment is tested at the first anchor only, and the check below for no meeting of any
    // kind stands in for the rest.
    if (!other.ContainsPoint(GetAnchorPoint(0), nonZero))
        return false;
    GR_CurveIntersectionList records;
    // Shared ends are allowed here, so even a touch at matching end points makes the result false.
    return Intersect(other, true, records) == 0;
}

bool GR_BezierPath2d::IsOutside(const GR_BezierPath2d& other, bool nonZero) const
{
    if (anchors.empty() || other.points.empty())
        return false;
    // Disjoint bounds alone prove the path is outside; otherwise the first anchor must be outside
    // and the paths must not meet at all.
    if (!GetBounds().Overlaps(other.GetBounds()))
        return true;
    if (other.ContainsPoint(GetAnchorPoint(0), nonZero))
        return false;
    GR_CurveIntersectionList records;
    return Intersect(other, true, records) == 0;
}
