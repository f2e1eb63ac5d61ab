/*
 * Implements the single-segment Bézier operations: de Casteljau evaluation and splitting, degree
 * elevation and reduction, straightness and cubic shape classification, and searches that work by
 * repeated halving. Split is the core cut. KeepStart, KeepEnd, KeepPart and Halve all go through
 * it, and each cut maps its parameter into the parent's [t0, t1], so pieces keep reporting
 * parameters of the curve they were cut from. Direction, point and nearest-point queries halve
 * towards their target until IsSmall says a piece is its chord or MayHalve gives up, then read
 * that chord. UpdateBounds rebuilds the cached box lazily, so any code that moves control points
 * must call Invalidate afterwards.
 */
#include "Geometry/GR_Bezier2d.h"

#include "Geometry/GR_PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

GR_Point2d Lerp(const GR_Point2d& a, const GR_Point2d& b, double t)
{
    return (1.0 - t) * a + t * b;
}

GR_Point2d Divide(const GR_Point2d& v, double d)
{
    return GR_Point2d(v.x / d, v.y / d);
}

// Whether the walk towards one end or one parameter may halve `piece` again.
bool KeepsHalving(GR_Bezier2d& piece, int depth)
{
    return !piece.IsSmall() && piece.MayHalve(depth);
}

// Drops a piece whose box already lies at least `best` away, halves large pieces, and measures
// small pieces against their chord. The first half is visited before the second, so a hit in the
// first can prune the second. Returns 1 when `best` was lowered anywhere below this call.
int NearestBelow(GR_Bezier2d& c, const GR_Point2d& q, double& best, double& bestT, int depth)
{
    c.UpdateBounds();
    if (c.box.DistanceSquared(q) >= best)
        return 0;
    if (!c.IsSmall()) {
        // A piece that may not be halved is dropped without updating best.
        if (!c.MayHalve(depth))
            return 0;
        GR_Bezier2d first, second;
        c.Halve(first, second);
        const int a = NearestBelow(first, q, best, bestT, depth + 1);
        const int b = NearestBelow(second, q, best, bestT, depth + 1);
        return (a || b) ? 1 : 0;
    }
    const GR_Point2d* points = c.points;
    const GR_Segment2d chord(points[0], points[c.degree]);
    const GR_Point2d p = chord.NearestPoint(q);
    const GR_Point2d dq = q - p;
    const double dist = dq.Dot(dq);
    // Written so that a NaN distance never becomes the best.
    if (!(dist < best))
        return 0;
    const GR_Point2d d = points[c.degree] - points[0];
    const double len = d.Dot(d);
    // u is the projection of q onto the chord as a fraction of its length, and t is taken as
    // linear along the chord. For t0 = 0.5, t1 = 0.75 and u = 0.4 the result is 0.6. A zero-length
    // chord (degree 0 or coincident ends) gives t0.
    const double u = len == 0.0 ? 0.0 : (q - points[0]).Dot(d) / len;
    if (u <= 0.0)
        bestT = c.t0;
    else if (u >= 1.0)
        bestT = c.t1;
    else
        bestT = (1.0 - u) * c.t0 + u * c.t1;
    best = dist;
    return 1;
}

} // namespace

double GR_SnapToGrid(double v, double step)
{
    return std::floor(v / step + 0.5) * step;
}

GR_Point2d GR_SnapToGrid(const GR_Point2d& p, double step)
{
    return GR_Point2d(GR_SnapToGrid(p.x, step), GR_SnapToGrid(p.y, step));
}

void GR_Bezier2d::UpdateBounds()
{
    // The box is reused until Invalidate marks it empty. The end flags go in with the end points,
    // while inner control points are always passed as included.
    if (!box.empty)
        return;
    box.empty = 1;
    box.AddPoint(points[0], startIncluded);
    // A degree-0 piece has only its one point.
    if (degree == 0)
        return;
    for (int i = 1; i < degree; ++i)
        box.AddPoint(points[i], 1);
    box.AddPoint(points[degree], endIncluded);
}

double GR_Bezier2d::Measure()
{
    UpdateBounds();
    // Twice the box's width plus height. A 1 × 1 box measures 4, which is not below kSmallCurve,
    // so such a piece is still halved.
    return 2.0 * ((box.maxX - box.minX) + (box.maxY - box.minY));
}

bool GR_Bezier2d::IsSmall()
{
    // Lines and points count as small at once, so the halving walks never split them.
    return degree <= 1 || Measure() < kSmallCurve;
}

// At depth 10 the limit is 2^36 / 2^10 = 2^26.
bool GR_Bezier2d::MayHalve(int depth)
{
    // False for a NaN measure too.
    return Measure() <= std::ldexp(kMaxHalvingMeasure, -depth);
}

GR_Point2d GR_Bezier2d::Evaluate(double t) const
{
    // Works on a copy: repeated interpolation leaves the point at t in p[0]. The quadratic
    // (0,0),(1,2),(2,0) at t = 0.5 gives (0.5,1),(1.5,1) and then (1,1).
    GR_Point2d p[4];
    for (int i = 0; i <= degree; ++i)
        p[i] = points[i];
    for (int level = degree; level > 0; --level)
        for (int i = 0; i < level; ++i)
            p[i] = Lerp(p[i], p[i + 1], t);
    return p[0];
}

void GR_Bezier2d::GetDerivative(GR_Bezier2d& out) const
{
    out.Invalidate();
    if (degree == 0) {
        out.degree = 0;
        out.points[0] = GR_Point2d();
        return;
    }
    // Copied first because out may be this same curve. Each hodograph point is degree × the
    // difference of neighbours, so the line (0,0)-(3,1) gives the constant (3,1) at degree 0.
    const GR_Point2d src[4] = {points[0], points[1], points[2], points[3]};
    out.degree = degree - 1;
    for (int i = 0; i < degree; ++i)
        out.points[i] = double(degree) * (src[i + 1] - src[i]);
}

void GR_Bezier2d::ElevateDegree(int k)
{
    // Each pass raises the degree by one. With n the new degree, point i becomes i/n of its left
    // neighbour plus 1 - i/n of itself. The loop runs from the top down so the left neighbour is
    // still the old value. The line (0,0)-(3,0) becomes (0,0),(1.5,0),(3,0).
    for (int rep = 0; rep < k && degree < 3; ++rep) {
        const int n = degree + 1;
        points[n] = points[n - 1];
        for (int i = n - 1; i >= 1; --i) {
            const double f = double(i) / n;
            points[i] = f * points[i - 1] + (1.0 - f) * points[i];
        }
        degree = n;
    }
    Invalidate();
}

void GR_Bezier2d::ReduceDegree(int k)
{
    // Each pass lowers the degree by one and keeps the first and last points. q fits the inner
    // points from the start, r fits them from the end, and the two are averaged. For a cubic, q[1]
    // = p0 + 1.5 (p1 - p0) and r[1] = p3 + 1.5 (p2 - p3). For a quadratic the loops are empty and
    // the result is the line p0-p2.
    for (int rep = 0; rep < k && degree > 1; ++rep) {
        const int n = degree;
        const GR_Point2d p[4] = {points[0], points[1], points[2], points[3]};
        GR_Point2d q[4] = {p[0], p[1], p[2], p[3]};
        GR_Point2d r[4] = {p[0], p[1], p[2], p[3]};
        for (int i = 1; i <= n - 2; ++i)
            q[i] = q[i - 1] + Divide(p[i] - q[i - 1], 1.0 - double(i) / n);
        r[n - 1] = p[n];
        for (int i = 1; i <= n - 2; ++i)
            r[n - 1 - i] = r[n - i] + Divide(p[n - i] - r[n - i], 1.0 - double(i) / n);
        for (int i = 1; i <= n - 2; ++i)
            points[i] = 0.5 * (q[i] + r[i]);
        points[n - 1] = p[n];
        points[n] = GR_Point2d();
        degree = n - 1;
    }
    Invalidate();
}

void GR_Bezier2d::Split(double t, GR_Bezier2d& left, GR_Bezier2d& right) const
{
    GR_Point2d p[4];
    for (int i = 0; i <= degree; ++i)
        p[i] = points[i];
    GR_Point2d l[4], r[4];
    l[0] = p[0];
    r[degree] = p[degree];
    // At each level the first new point is the next control point of the left part, and the last
    // new point fills the right part from its end.
    for (int level = degree; level > 0; --level) {
        for (int i = 0; i < level; ++i)
            p[i] = Lerp(p[i], p[i + 1], t);
        l[degree - level + 1] = p[0];
        r[level - 1] = p[level - 1];
    }
    // The split point in the parent's parameters: t = 0.5 on a piece [0.5, 1] gives 0.75.
    const double tm = (1.0 - t) * t0 + t * t1;
    const GR_Bezier2d src = *this; // left or right may alias this
    left = src;
    right = src;
    for (int i = 0; i < 4; ++i) {
        left.points[i] = i <= degree ? l[i] : GR_Point2d();
        right.points[i] = i <= degree ? r[i] : GR_Point2d();
    }
    left.t1 = tm;
    right.t0 = tm;
    // Both halves include the shared split point, whatever the original end flags.
    left.endIncluded = 1;
    right.startIncluded = 1;
    left.Invalidate();
    right.Invalidate();
}

void GR_Bezier2d::KeepStart(double t)
{
    GR_Bezier2d left, right;
    Split(t, left, right);
    *this = left;
}

void GR_Bezier2d::KeepEnd(double t)
{
    GR_Bezier2d left, right;
    Split(t, left, right);
    *this = right;
}

void GR_Bezier2d::KeepPart(double a, double b)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    // The remaining end piece is reparameterised, so hi maps to (hi - lo) / (1 - lo). Keeping
    // [0.2, 0.6] keeps the end from 0.2, then the start up to 0.4 / 0.8 = 0.5. When lo = 1 the
    // function returns before that division by zero.
    KeepEnd(lo);
    if (lo == 1.0)
        return;
    KeepStart((hi - lo) / (1.0 - lo));
}

void GR_Bezier2d::Halve(GR_Bezier2d& first, GR_Bezier2d& second) const
{
    Split(0.5, first, second);
    // Both halves get the same snapped point so they meet exactly.
    const GR_Point2d mid = GR_SnapToGrid(second.points[0]);
    second.points[0] = mid;
    first.points[first.degree] = mid;
}

GR_Point2d GR_Bezier2d::GetStartDirection() const
{
    // A point gives a zero vector and a line gives its own chord.
    if (degree <= 1)
        return points[degree] - points[0];
    GR_Bezier2d piece = *this;
    // Halves towards the start, snapping each new end point and invalidating the box the snap
    // outdated. It stops once the piece is small or may not be halved, and depth counts the
    // halvings for MayHalve.
    for (int depth = 0; KeepsHalving(piece, depth); ++depth) {
        piece.KeepStart(0.5);
        piece.points[piece.degree] = GR_SnapToGrid(piece.points[piece.degree]);
        piece.Invalidate();
    }
    return piece.points[piece.degree] - piece.points[0];
}

GR_Point2d GR_Bezier2d::GetEndDirection() const
{
    if (degree <= 1)
        return points[degree] - points[0];
    GR_Bezier2d piece = *this;
    for (int depth = 0; KeepsHalving(piece, depth); ++depth) {
        piece.KeepEnd(0.5);
        piece.points[0] = GR_SnapToGrid(piece.points[0]);
        piece.Invalidate();
    }
    return piece.points[piece.degree] - piece.points[0];
}

GR_CurvePoint2d GR_Bezier2d::GetPointAt(double t) const
{
    GR_Bezier2d piece = *this;
    GR_CurvePoint2d result;
    result.t = t;
    // Lines and points skip the walk and are read straight off their chord.
    if (degree >= 2) {
        for (int depth = 0; KeepsHalving(piece, depth); ++depth) {
            // The half holding t is chosen by comparing t with the middle of the piece's own [t0,
            // t1]. A t exactly at the middle ends the walk with the point both halves share and
            // one tangent from each side.
            const double mid = (piece.t0 + piece.t1) * 0.5;
            if (t < mid) {
                piece.KeepStart(0.5);
                piece.points[piece.degree] = GR_SnapToGrid(piece.points[piece.degree]);
            } else if (t > mid) {
                piece.KeepEnd(0.5);
                piece.points[0] = GR_SnapToGrid(piece.points[0]);
            } else {
                GR_Bezier2d left, right;
                piece.Split(0.5, left, right);
                const GR_Point2d split = GR_SnapToGrid(right.points[0]);
                left.points[left.degree] = split;
                right.points[0] = split;
                result.point = split;
                result.inTangent = left.GetEndDirection();
                result.outTangent = right.GetStartDirection();
                return result;
            }
            piece.Invalidate();
        }
    }
    const GR_Point2d chord = piece.points[piece.degree] - piece.points[0];
    const double span = piece.t1 - piece.t0;
    // After the walk, t is placed linearly on the chord: a piece [0.25, 0.5] with t = 0.3125 gives
    // u = 0.25. At t = t0 the incoming tangent stays a default point, and at t = t1 so does the
    // outgoing one.
    const double u = span != 0.0 ? (t - piece.t0) / span : 0.0;
    result.point = GR_SnapToGrid(piece.points[0] + u * chord);
    result.inTangent = t > piece.t0 ? chord : GR_Point2d();
    result.outTangent = t < piece.t1 ? chord : GR_Point2d();
    return result;
}

int GR_Bezier2d::IsStraight() const
{
    if (degree <= 1)
        return 1;
    const GR_Point2d d = points[degree] - points[0];
    const double len = d.Dot(d);
    // A zero-length chord counts as not straight, even when every control point coincides.
    if (len == 0.0)
        return 0;
    // Inner points must lie exactly on the chord's line, with no tolerance, and must project
    // within the chord. The curve (0,0),(4,0),(2,0),(3,0) fails because 12 > 9.
    for (int i = 1; i < degree; ++i) {
        const GR_Point2d v = points[i] - points[0];
        if (GR_CrossProduct(v, d) != 0.0)
            return 0;
        const double along = v.Dot(d);
        if (along < 0.0 || along > len)
            return 0;
    }
    return 1;
}

int GR_Bezier2d::MakeStraight()
{
    // The box is invalidated before the checks, so it is marked stale even when nothing changes.
    Invalidate();
    if (degree < 2 || !IsStraight())
        return 0;
    points[1] = points[degree];
    points[2] = points[3] = GR_Point2d();
    degree = 1;
    return 1;
}

void GR_Bezier2d::SnapToGrid(double step)
{
    for (int i = 0; i <= degree; ++i)
        points[i] = GR_SnapToGrid(points[i], step);
    Invalidate();
}

int GR_Bezier2d::Classify() const
{
    if (degree < 3)
        return 0;
    const GR_Point2d a = points[1] - points[0];
    const GR_Point2d b = points[2] - points[3];
    const GR_Point2d c = points[0] - points[3];
    const double ab = GR_CrossProduct(a, b);
    const double bc = GR_CrossProduct(b, c);
    const double ac = GR_CrossProduct(a, c);
    // Any zero cross product is classed as plain.
    if (ab == 0.0 || bc == 0.0 || ac == 0.0)
        return 0;
    // Each of u and v is bucketed as below 0, within [0, 1] or above 1, and code = bucket(u) + 3 ×
    // bucket(v). For example, u = 0.5 and v = -1 give code 1, one inflection. u = v = 2 give code
    // 8 with q = (2/3)^2 = 4/9, exactly the limit, so a cusp.
    const double u = ab / bc;
    const double v = ab / ac;
    const auto bucket = [](double w) { return w < 0.0 ? 0 : (w <= 1.0 ? 1 : 2); };
    const int code = bucket(u) + 3 * bucket(v);
    const double q = (u - 4.0 / 3.0) * (v - 4.0 / 3.0);
    const double limit = 4.0 / 9.0;
    // q against 4/9 picks a loop or two inflections. Which side means a loop depends on the case,
    // and exact equality means a cusp.
    const auto loopOrInflections = [&](bool loopAbove) {
        if (q == limit)
            return 3;
        return (q > limit) == loopAbove ? 4 : 2;
    };
    switch (code) {
    case 1:
    case 3:
    case 5:
    case 7:
        return 1;
    case 2:
        if (3.0 * u * (u - 1.0) + v >= 0.0)
            return 0;
        return loopOrInflections(false);
    case 6:
        if (3.0 * v * (v - 1.0) + u >= 0.0)
            return 0;
        return loopOrInflections(false);
    case 8:
        return loopOrInflections(true);
    // Codes 0 and 4, with both ratios negative or both within [0, 1], are plain.
    default:
        return 0;
    }
}

int GR_Bezier2d::FindNearest(const GR_Point2d& q, double& best, double& bestT)
{
    // Nothing would prune the search: every piece of the curve would be visited.
    if (std::isnan(q.x) || std::isnan(q.y) || std::isnan(best))
        return 0;
    // Returns 1 only when best and bestT were lowered.
    return NearestBelow(*this, q, best, bestT, 0);
}
