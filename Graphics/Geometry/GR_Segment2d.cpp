/*
 * Segment geometry for GR_Segment2d: nearest point, a box with open ends, intersection of two
 * segments, and the signed crossing of a probe. Both intersection tests solve the two lines with
 * cross products and flip signs so the denominator is positive. They then compare the numerators
 * with 0 and with the denominator under each segment's end flags, and divide only after a hit is
 * confirmed.
 */
#include "Geometry/GR_Segment2d.h"

#include "Geometry/GR_PlaneGeometry.h"

#include <algorithm>

namespace {

// 0 for a numerator at or below 0, 1 at or beyond the denominator.
double Clamp(double num, double den)
{
    // Example: num 3 and den 4 give 0.75, while num 5 gives 1.
    if (num <= 0.0)
        return 0.0;
    if (num >= den)
        return 1.0;
    return num / den;
}

void FillPoint(GR_CurvePoint2d& out, const GR_Segment2d& s, double p)
{
    const GR_Point2d d = s.end - s.start;
    out.point = s.start + p * d;
    // Tangents are zeroed exactly at the ends, which matches the rule for points before the start
    // and after the end.
    out.inTangent = p == 0.0 ? GR_Point2d() : d;
    out.outTangent = p == 1.0 ? GR_Point2d() : d;
    out.t = p;
}

void FillRecord(GR_CurveIntersection& rec, const GR_Segment2d& a, double pA, const GR_Segment2d& b, double pB)
{
    FillPoint(rec.first, a, pA);
    FillPoint(rec.second, b, pB);
}

// Whether num/den (den > 0) falls outside the segment, given its end flags.
bool OutsideSpan(double num, double den, int32_t startIncluded, int32_t endIncluded)
{
    // An excluded end rejects equality, so a hit exactly there falls outside.
    if (startIncluded ? num < 0.0 : num <= 0.0)
        return true;
    return endIncluded ? num > den : num >= den;
}

} // namespace

GR_Point2d GR_Segment2d::NearestPoint(const GR_Point2d& q) const
{
    const GR_Point2d d = end - start;
    const double len = d.Dot(d);
    // A zero-length segment gives u 0, so its start is returned.
    const double u = len == 0.0 ? 0.0 : (q - start).Dot(d) / len;
    if (u <= 0.0)
        return start;
    if (u >= 1.0)
        return end;
    return start + u * d;
}

GR_Box2d GR_Segment2d::GetBox() const
{
    GR_Box2d box;
    // Excluded ends become open sides, so the box does not overlap a neighbour that shares only
    // that end.
    box.AddPoint(start, startIncluded);
    box.AddPoint(end, endIncluded);
    return box;
}

int GR_Segment2d::Intersect(const GR_Segment2d& a, const GR_Segment2d& b, GR_CurveIntersection& first,
                            GR_CurveIntersection& second)
{
    const GR_Point2d dA = a.end - a.start;
    const GR_Point2d dB = b.end - b.start;
    const GR_Point2d w = a.start - b.start;
    double den = GR_CrossProduct(dA, dB);
    // The lines are not parallel, so there is at most one point, with na/den on a and nb/den on b.
    if (den != 0.0) {
        double na = GR_CrossProduct(dB, w);
        double nb = GR_CrossProduct(dA, w);
        if (den < 0.0) {
            den = -den;
            na = -na;
            nb = -nb;
        }
        if (OutsideSpan(na, den, a.startIncluded, a.endIncluded) ||
            OutsideSpan(nb, den, b.startIncluded, b.endIncluded))
            return 0;
        // A hit exactly at the end yields exactly 1.0 rather than a quotient that might round.
        const double pA = na == den ? 1.0 : na / den;
        const double pB = nb == den ? 1.0 : nb / den;
        FillRecord(first, a, pA, b, pB);
        return 1;
    }
    const GR_Point2d zero;
    // Parallel lines where either segment has zero length give no record.
    if (dA == zero || dB == zero)
        return 0;
    // The lines are parallel but not the same line.
    if (GR_CrossProduct(dB, w) != 0.0 || GR_CrossProduct(dA, w) != 0.0)
        return 0;

    // b's ends are projected onto a, scaled by len. Example: a (0,0)-(4,0) and b (2,0)-(6,0) give
    // len 16, s0 8 and s1 24.
    const double len = dA.Dot(dA);
    const double s0 = dA.Dot(b.start - a.start);
    const double s1 = dA.Dot(b.end - a.start);
    // Both of b's ends lie before a's start, or both lie past its end; equality is a hit only when
    // both touching ends are included.
    const bool startBefore = (a.startIncluded && b.startIncluded) ? s0 < 0.0 : s0 <= 0.0;
    if (startBefore && ((a.startIncluded && b.endIncluded) ? s1 < 0.0 : s1 <= 0.0))
        return 0;
    const bool startAfter = (a.endIncluded && b.startIncluded) ? s0 > len : s0 >= len;
    if (startAfter && ((a.endIncluded && b.endIncluded) ? s1 > len : s1 >= len))
        return 0;
    const double smin = std::min(s0, s1);
    const double smax = std::max(s0, s1);
    const double lenB = dB.Dot(dB);
    const double u0 = dB.Dot(a.start - b.start);
    const double u1 = dB.Dot(a.end - b.start);
    // Continuing the example: a's parameters are 0.5 and 1, u0 -8 clamps to 0 and u1 8 gives 0.5,
    // so the records pair a at 0.5 with b at 0 and a at 1 with b at 0.5.
    FillRecord(first, a, Clamp(smin, len), b, Clamp(u0, lenB));
    FillRecord(second, a, Clamp(smax, len), b, Clamp(u1, lenB));
    return 2;
}

int GR_Segment2d::Cross(const GR_Segment2d& probe, const GR_Segment2d& s, GR_SegmentCrossing& crossing)
{
    const GR_Point2d dP = probe.end - probe.start;
    const GR_Point2d dS = s.end - s.start;
    const GR_Point2d w = probe.start - s.start;
    double den = GR_CrossProduct(dP, dS);
    // A parallel probe never crosses, not even where it overlaps the segment.
    if (den == 0.0)
        return 0;
    double nP = GR_CrossProduct(dS, w);
    double nS = GR_CrossProduct(dP, w);
    // The denominator's sign records the direction in which s crosses the probe and becomes the
    // sign of the code.
    const bool negative = den < 0.0;
    if (negative) {
        den = -den;
        nP = -nP;
        nS = -nS;
    }
    int strict = 0;
    int32_t atProbeEnd = 0, atSegmentEnd = 0;
    // Counts the strictly inner sides; an end hit needs the end included.
    const auto side = [&](double n, int32_t startIncluded, int32_t endIncluded, int32_t& atEnd) {
        if (n > 0.0)
            ++strict;
        else if (!startIncluded || n < 0.0)
            return false;
        else
            atEnd = 1;
        // This second check tests the far end: the parameter must lie strictly below the
        // denominator, or exactly on it with that end included.
        if (n < den)
            ++strict;
        else if (!endIncluded || n > den)
            return false;
        else
            atEnd = 1;
        return true;
    };
    if (!side(nP, probe.startIncluded, probe.endIncluded, atProbeEnd))
        return 0;
    if (!side(nS, s.startIncluded, s.endIncluded, atSegmentEnd))
        return 0;
    // Four strict sides means an inner crossing, which gives 4. One end touched gives 2, and ends
    // of both touching gives 1.
    int code = strict == 4 ? 4 : (strict == 3 ? 2 : 1);
    if (negative)
        code = -code;
    crossing.code = code;
    // A hit at the probe's end yields exactly 1.0, and the crossing point is computed from the
    // probe's parameter.
    crossing.probeT = nP == den ? 1.0 : nP / den;
    crossing.segmentT = nS == den ? 1.0 : nS / den;
    crossing.x = probe.start.x + crossing.probeT * dP.x;
    crossing.y = probe.start.y + crossing.probeT * dP.y;
    crossing.atProbeEnd = atProbeEnd;
    crossing.atSegmentEnd = atSegmentEnd;
    return 1;
}
