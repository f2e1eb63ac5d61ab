// Intersections of curves by recursive halving with box rejection; small
// pieces are met as their chords.
#include "Geometry/GR_Bezier2d.h"

#include <cmath>

namespace {

double ToInterval(double p, const GR_Bezier2d& c)
{
    // Maps a local parameter into the piece's interval. Example: t0 0.5, t1 0.75 and p 0.5 give
    // 0.625.
    return (1.0 - p) * c.t0 + p * c.t1;
}

// Chord meetings of two small pieces, mapped into the pieces' intervals; the
// second curve's interval is used only when it is a curve.
int ChordMeetings(const GR_Bezier2d& a, const GR_Segment2d& chordA, const GR_Segment2d& chordB,
                  const GR_Bezier2d* b, GR_CurveIntersectionList& records)
{
    GR_CurveIntersection hits[2];
    // The chords yield 0 records, 1 for a single point, or 2 for the ends of a collinear overlap.
    const int k = GR_Segment2d::Intersect(chordA, chordB, hits[0], hits[1]);
    for (int i = 0; i < k; ++i) {
        hits[i].first.t = ToInterval(hits[i].first.t, a);
        // A plain segment has no interval, so its parameter stays the chord's own.
        if (b)
            hits[i].second.t = ToInterval(hits[i].second.t, *b);
        records.push_back(hits[i]);
    }
    return k;
}

bool HasFiniteLength(const GR_Segment2d& s)
{
    // Infinite or NaN coordinates make the difference non-finite.
    const GR_Point2d d = s.end - s.start;
    return std::isfinite(d.x) && std::isfinite(d.y);
}

int IntersectCurves(GR_Bezier2d& a, GR_Bezier2d& b, GR_CurveIntersectionList& records, int depth)
{
    // Bounds are recomputed at each level, because halves are new pieces whose own boxes must be
    // found.
    a.UpdateBounds();
    b.UpdateBounds();
    if (!a.box.Overlaps(b.box))
        return 0;
    const bool bigA = !a.IsSmall();
    const bool bigB = !b.IsSmall();
    // A piece that is still big but may not be halved further ends the search for this pair, and
    // no meeting is reported for it.
    if ((bigA && !a.MayHalve(depth)) || (bigB && !b.MayHalve(depth)))
        return 0;
    // Only the big piece is halved, and the small one is reused against both halves.
    if (bigA && !bigB) {
        GR_Bezier2d a1, a2;
        a.Halve(a1, a2);
        const int n = IntersectCurves(a1, b, records, depth + 1);
        return n + IntersectCurves(a2, b, records, depth + 1);
    }
    if (bigA && bigB) {
        GR_Bezier2d a1, a2, b1, b2;
        a.Halve(a1, a2);
        b.Halve(b1, b2);
        int n = IntersectCurves(a1, b1, records, depth + 1);
        n += IntersectCurves(a1, b2, records, depth + 1);
        n += IntersectCurves(a2, b1, records, depth + 1);
        n += IntersectCurves(a2, b2, records, depth + 1);
        return n;
    }
    if (bigB) {
        GR_Bezier2d b1, b2;
        b.Halve(b1, b2);
        const int n = IntersectCurves(a, b1, records, depth + 1);
        return n + IntersectCurves(a, b2, records, depth + 1);
    }
    // Both pieces are small, so they are met as straight chords. b is passed so its parameter is
    // also mapped into its interval.
    return ChordMeetings(a, a.Chord(), b.Chord(), &b, records);
}

int IntersectWithSegment(GR_Bezier2d& a, const GR_Segment2d& s, GR_CurveIntersectionList& records, int depth)
{
    a.UpdateBounds();
    if (!a.box.Overlaps(s.GetBox()))
        return 0;
    if (!a.IsSmall()) {
        if (!a.MayHalve(depth))
            return 0;
        GR_Bezier2d a1, a2;
        a.Halve(a1, a2);
        const int n = IntersectWithSegment(a1, s, records, depth + 1);
        return n + IntersectWithSegment(a2, s, records, depth + 1);
    }
    return ChordMeetings(a, a.Chord(), s, nullptr, records);
}

int SelfIntersections(GR_Bezier2d& a, GR_CurveIntersectionList& records, int depth)
{
    // Only pieces for which Classify returns 4 and whose degree is at least 2 are searched; all
    // others report none.
    if (a.Classify() != 4 || a.degree < 2)
        return 0;
    // Pieces below kSmallCurve end the search without reporting a loop.
    if (a.Measure() < kSmallCurve)
        return 0;
    if (!a.MayHalve(depth))
        return 0;
    GR_Bezier2d a1, a2;
    a.Halve(a1, a2);
    // The halves meet at the split point by construction; that is no crossing.
    a2.startIncluded = 0;
    // The search stops at the first half that reports meetings; the two halves are tested against
    // each other only when neither half reports any.
    int r = SelfIntersections(a1, records, depth + 1);
    if (r > 0)
        return r;
    r = SelfIntersections(a2, records, depth + 1);
    if (r > 0)
        return r;
    return IntersectCurves(a1, a2, records, depth + 1);
}

int CrossingSum(GR_Bezier2d& a, const GR_Segment2d& probe, int32_t& endHit, double& minT, int depth)
{
    a.UpdateBounds();
    if (!a.box.Overlaps(probe.GetBox()))
        return 0;
    if (!a.IsSmall()) {
        if (!a.MayHalve(depth))
            return 0;
        GR_Bezier2d a1, a2;
        a.Halve(a1, a2);
        const int n = CrossingSum(a1, probe, endHit, minT, depth + 1);
        return n + CrossingSum(a2, probe, endHit, minT, depth + 1);
    }
    GR_SegmentCrossing crossing;
    if (!GR_Segment2d::Cross(probe, a.Chord(), crossing))
        return 0;
    // endHit only latches on here and is never cleared.
    if (crossing.atProbeEnd)
        endHit = 1;
    // minT keeps the smallest probe parameter over all crossings found.
    if (crossing.probeT < minT)
        minT = crossing.probeT;
    // The signed code is summed up the recursion; its sign follows the direction in which the
    // chord crosses the probe.
    return crossing.code;
}

} // namespace

int GR_Bezier2d::Intersect(GR_Bezier2d& a, GR_Bezier2d& b, GR_CurveIntersectionList& records)
{
    return IntersectCurves(a, b, records, 0);
}

// A segment of no finite length would overlap every box it is tested against.
int GR_Bezier2d::IntersectSegment(GR_Bezier2d& a, const GR_Segment2d& s, GR_CurveIntersectionList& records)
{
    if (!HasFiniteLength(s))
        return 0;
    return IntersectWithSegment(a, s, records, 0);
}

int GR_Bezier2d::FindSelfIntersections(GR_Bezier2d& a, GR_CurveIntersectionList& records)
{
    return SelfIntersections(a, records, 0);
}

int GR_Bezier2d::SumCrossings(GR_Bezier2d& a, const GR_Segment2d& probe, int32_t& endHit, double& minT)
{
    // A non-finite probe gives zero crossings and leaves endHit and minT unchanged.
    if (!HasFiniteLength(probe))
        return 0;
    return CrossingSum(a, probe, endHit, minT, 0);
}
