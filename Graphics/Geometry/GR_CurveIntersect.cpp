// Intersections of curves by recursive halving with box rejection; small
// pieces are met as their chords.
#include "Geometry/GR_Bezier2d.h"

namespace {

double ToInterval(double p, const GR_Bezier2d& c)
{
    return (1.0 - p) * c.t0 + p * c.t1;
}

// Chord meetings of two small pieces, mapped into the pieces' intervals; the
// second curve's interval is used only when it is a curve.
int ChordMeetings(const GR_Bezier2d& a, const GR_Segment2d& chordA, const GR_Segment2d& chordB,
                  const GR_Bezier2d* b, GR_CurveIntersectionList& records)
{
    GR_CurveIntersection hits[2];
    const int k = GR_Segment2d::Intersect(chordA, chordB, hits[0], hits[1]);
    for (int i = 0; i < k; ++i) {
        hits[i].first.t = ToInterval(hits[i].first.t, a);
        if (b)
            hits[i].second.t = ToInterval(hits[i].second.t, *b);
        records.push_back(hits[i]);
    }
    return k;
}

} // namespace

int GR_Bezier2d::Intersect(GR_Bezier2d& a, GR_Bezier2d& b, GR_CurveIntersectionList& records)
{
    a.UpdateBounds();
    b.UpdateBounds();
    if (!a.box.Overlaps(b.box))
        return 0;
    const bool bigA = !a.IsSmall();
    const bool bigB = !b.IsSmall();
    if (bigA && !bigB) {
        GR_Bezier2d a1, a2;
        a.Halve(a1, a2);
        const int n = Intersect(a1, b, records);
        return n + Intersect(a2, b, records);
    }
    if (bigA && bigB) {
        GR_Bezier2d a1, a2, b1, b2;
        a.Halve(a1, a2);
        b.Halve(b1, b2);
        int n = Intersect(a1, b1, records);
        n += Intersect(a1, b2, records);
        n += Intersect(a2, b1, records);
        n += Intersect(a2, b2, records);
        return n;
    }
    if (bigB) {
        GR_Bezier2d b1, b2;
        b.Halve(b1, b2);
        const int n = Intersect(a, b1, records);
        return n + Intersect(a, b2, records);
    }
    return ChordMeetings(a, a.Chord(), b.Chord(), &b, records);
}

int GR_Bezier2d::IntersectSegment(GR_Bezier2d& a, const GR_Segment2d& s, GR_CurveIntersectionList& records)
{
    a.UpdateBounds();
    if (!a.box.Overlaps(s.GetBox()))
        return 0;
    if (!a.IsSmall()) {
        GR_Bezier2d a1, a2;
        a.Halve(a1, a2);
        const int n = IntersectSegment(a1, s, records);
        return n + IntersectSegment(a2, s, records);
    }
    return ChordMeetings(a, a.Chord(), s, nullptr, records);
}

int GR_Bezier2d::FindSelfIntersections(GR_Bezier2d& a, GR_CurveIntersectionList& records)
{
    if (a.Classify() != 4 || a.degree < 2)
        return 0;
    if (a.Measure() < kSmallCurve)
        return 0;
    GR_Bezier2d a1, a2;
    a.Halve(a1, a2);
    // The halves meet at the split point by construction; that is no crossing.
    a2.startIncluded = 0;
    int r = FindSelfIntersections(a1, records);
    if (r > 0)
        return r;
    r = FindSelfIntersections(a2, records);
    if (r > 0)
        return r;
    return Intersect(a1, a2, records);
}

int GR_Bezier2d::SumCrossings(GR_Bezier2d& a, const GR_Segment2d& probe, int32_t& endHit, double& minT)
{
    a.UpdateBounds();
    if (!a.box.Overlaps(probe.GetBox()))
        return 0;
    if (!a.IsSmall()) {
        GR_Bezier2d a1, a2;
        a.Halve(a1, a2);
        const int n = SumCrossings(a1, probe, endHit, minT);
        return n + SumCrossings(a2, probe, endHit, minT);
    }
    GR_SegmentCrossing crossing;
    if (!GR_Segment2d::Cross(probe, a.Chord(), crossing))
        return 0;
    if (crossing.atProbeEnd)
        endHit = 1;
    if (crossing.probeT < minT)
        minT = crossing.probeT;
    return crossing.code;
}
