// Curves with coordinates no drawing holds (NaN, infinities, values so large
// that halving stops shrinking them, denormals): every query must come back.
// Strokes built in memory by tools or imports are not range-checked, so the
// geometry itself has to end for any input. The results are not checked.
#include "support/PathTestSupport.h"

#include "Geometry/GR_BezierFlattener.h"
#include "Geometry/GR_PathFlattener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Values no drawing holds: a quiet NaN, infinity, the smallest denormal and the largest finite
// double.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();
constexpr double kMax = std::numeric_limits<double>::max();

struct HostileCurve {
    std::string name;
    GR_Bezier2d curve;
    bool fitsInFloats; // paths store floats
};

const GR_Bezier2d kPlain = MakeCurve({{0, 0}, {30, 60}, {70, -20}, {100, 40}});
const GR_Bezier2d kLoop = MakeCurve({{0, 0}, {100, 100}, {0, 100}, {100, 0}});

// Multiplies every control point by f. With 1e30 or 3.5e26 the curve lies near the float limit;
// with the smallest denormal it shrinks to denormals or zero.
GR_Bezier2d Scaled(const GR_Bezier2d& c, double f)
{
    GR_Bezier2d s = c;
    for (GR_Point2d& p : s.points)
        p = f * p;
    s.Invalidate();
    return s;
}

// Builds 90 cases. Each of the nine values gives four single-coordinate and four whole-point
// replacements plus one curve with every point replaced; then come two clusters, four scaled
// curves and three lowered degrees.
std::vector<HostileCurve> HostileCurves()
{
    std::vector<HostileCurve> cases;
    // Only max is marked as not fitting, since it lies beyond the float range; the path test skips
    // it.
    const struct {
        const char* name;
        double value;
        bool fitsInFloats;
    } values[] = {
        {"NaN", kNaN, true},       {"+inf", kInf, true},           {"-inf", -kInf, true},
        {"1e30", 1e30, true},      {"-1e30", -1e30, true},         {"3.5e28", 3.5e28, true},
        {"max", kMax, false},      {"denormal", kDenormal, true},  {"-denormal", -kDenormal, true},
    };
    // One coordinate, one whole point, then every point.
    for (const auto& v : values) {
        for (int i = 0; i < 4; ++i) {
            GR_Bezier2d c = kPlain;
            c.points[i].x = v.value;
            cases.push_back({std::string(v.name) + " x of point " + std::to_string(i), c, v.fitsInFloats});
            // x keeps the value set above, so this case has both coordinates of the point
            // replaced.
            c.points[i].y = v.value;
            cases.push_back({std::string(v.name) + " point " + std::to_string(i), c, v.fitsInFloats});
        }
        GR_Bezier2d all = kPlain;
        for (GR_Point2d& p : all.points)
            p = GR_Point2d(v.value, v.value);
        cases.push_back({std::string("all ") + v.name, all, v.fitsInFloats});
    }
    // Points a few units of the last place apart near 3.5e28: halving such a
    // piece gives back the same points once the midpoints round.
    for (double at : {3.5e28, std::ldexp(1.0, 60)}) {
        GR_Bezier2d cluster;
        double x = at;
        for (GR_Point2d& p : cluster.points) {
            // Each point's y is one step above its x, and x moves two steps per point, so all four
            // points lie within a few units of the last place.
            p = GR_Point2d(x, std::nextafter(x, kInf));
            x = std::nextafter(std::nextafter(x, kInf), kInf);
        }
        cases.push_back({"cluster at " + std::to_string(at), cluster, true});
    }
    cases.push_back({"loop scaled by 1e30", Scaled(kLoop, 1e30), true});
    cases.push_back({"loop scaled by 3.5e26", Scaled(kLoop, 3.5e26), true});
    cases.push_back({"loop scaled to denormals", Scaled(kLoop, kDenormal), true});
    cases.push_back({"plain scaled by 1e30", Scaled(kPlain, 1e30), true});
    for (int degree = 0; degree <= 2; ++degree) {
        GR_Bezier2d low = Scaled(kPlain, 1e30);
        // Copying the end point into points[degree] keeps the lowered curve ending where the cubic
        // did; at degree 0 the curve is a single point.
        low.points[degree] = low.points[3];
        low.degree = degree;
        cases.push_back({"1e30 degree " + std::to_string(degree), low, true});
    }
    return cases;
}

const GR_Segment2d kHostileSegments[] = {
    GR_Segment2d({-10, -10}, {110, 50}),       GR_Segment2d({kNaN, 0}, {100, 100}),
    GR_Segment2d({0, 0}, {kInf, kInf}),        GR_Segment2d({-kInf, 20}, {kInf, 20}),
    GR_Segment2d({-1e30, -1e30}, {1e30, 1e30}), GR_Segment2d({0, 3.5e28}, {3.5e28, 0}),
    GR_Segment2d({kDenormal, 0}, {0, kDenormal}),
};

const GR_Point2d kQueries[] = {{50, 20}, {kNaN, 0}, {kInf, 0}, {1e30, -1e30}, {3.5e28, 3.5e28}, {kDenormal, 0}};

void RunCurveQueries(const HostileCurve& hostile, const std::vector<HostileCurve>& others)
{
    const GR_Bezier2d curve = hostile.curve;
    GR_CurveIntersectionList records;
    GR_Bezier2d a = curve, b = kPlain, loop = kLoop;
    GR_Bezier2d::Intersect(a, b, records);
    GR_Bezier2d::Intersect(loop, a, records);
    // Meeting every other case makes the work quadratic in the number of cases, 90 by 89 here.
    for (const HostileCurve& other : others) {
        if (other.name == hostile.name)
            continue; // a curve met with itself overlaps everywhere
        GR_Bezier2d c = curve, d = other.curve;
        GR_Bezier2d::Intersect(c, d, records);
    }
    for (const GR_Segment2d& s : kHostileSegments) {
        GR_Bezier2d c = curve, p = kPlain;
        GR_Bezier2d::IntersectSegment(c, s, records);
        GR_Bezier2d::IntersectSegment(p, s, records);
        // endHit and minT carry over from one SumCrossings call to the next; only that the calls
        // return is checked.
        int32_t endHit = 0;
        double minT = 1e300;
        GR_Bezier2d::SumCrossings(c, s, endHit, minT);
        GR_Bezier2d::SumCrossings(p, s, endHit, minT);
    }
    GR_Bezier2d self = curve;
    GR_Bezier2d::FindSelfIntersections(self, records);

    for (const GR_Point2d& q : kQueries) {
        GR_Bezier2d c = curve;
        // FindNearest runs once with a finite starting best of 1e300 and once with an infinite
        // one.
        double best = 1e300, t = 0.0;
        c.FindNearest(q, best, t);
        best = kInf;
        c.FindNearest(q, best, t);
    }
    (void)curve.Classify();
    (void)curve.GetStartDirection();
    (void)curve.GetEndDirection();
    // NaN is passed as a parameter alongside the ends and interior values.
    for (double t : {0.0, 0.3, 0.5, 1.0, kNaN})
        (void)curve.GetPointAt(t);
    GR_Bezier2d split = curve;
    // Trimming to the middle half gives a split curve for another direction query.
    split.KeepPart(0.25, 0.75);
    (void)split.GetStartDirection();
}

void RunPathQueries(const GR_Bezier2d& curve)
{
    // The curve closed by the line back to its start.
    GR_BezierPath2d path;
    path.AddSegment(curve);
    // The closing line makes the path closed, so the containment and inside or outside queries
    // below apply to it.
    path.AddLine(curve.Last(), curve.First());
    const GR_BezierPath2d square = Polygon({{10, 10}, {90, 10}, {90, 90}, {10, 90}});

    for (const GR_Point2d& q : kQueries) {
        (void)path.ContainsPoint(q, false);
        (void)path.ContainsPoint(q, true);
        double best = 1e300, t = 0.0;
        (void)path.FindNearest(q, best, t);
    }
    (void)path.IsInside(square, false);
    (void)path.IsOutside(square, true);
    (void)square.IsInside(path, true);
    (void)square.IsOutside(path, false);
    GR_CurveIntersectionList records;
    path.Intersect(square, false, records);
    path.SelfIntersect({0, uint16_t(path.SegmentCount()), 1, 1}, records);
    for (const GR_Segment2d& s : kHostileSegments)
        path.IntersectWith(s, records);
    GR_PathFlattener flattener(1.0);
    std::vector<GR_Point2d> out;
    flattener.Flatten(path, out);
    flattener.Begin(path);
    GR_Point2d p;
    // The loop ends only when NextPoint returns false, so a flattener that never stops hangs the
    // test.
    while (flattener.NextPoint(p)) {
    }
}

} // namespace

TEST(CurveGeometryHostile, CurveQueriesReturn)
{
    const std::vector<HostileCurve> cases = HostileCurves();
    for (const HostileCurve& c : cases) {
        SCOPED_TRACE(c.name);
        RunCurveQueries(c, cases);
    }
}

TEST(CurveGeometryHostile, FlatteningReturns)
{
    for (const HostileCurve& c : HostileCurves()) {
        SCOPED_TRACE(c.name);
        // Every case is flattened at each scale, from tiny and huge to NaN and infinity.
        for (double scale : {1.0, 1e-30, 1e30, kNaN, kInf}) {
            GR_BezierFlattener flattener(scale);
            flattener.Flatten(c.curve);
        }
    }
    std::vector<GR_Point2d> out;
    // A negative scale is added here; AppendPoints runs on the two ordinary curves, so only the
    // scale is hostile.
    for (double scale : {1e30, kNaN, kInf, -1.0}) {
        const GR_BezierFlattener f(scale);
        f.AppendPoints(kPlain, out);
        f.AppendPoints(kLoop, out);
    }
}

TEST(CurveGeometryHostile, PathQueriesReturn)
{
    for (const HostileCurve& c : HostileCurves()) {
        // Paths store float coordinates.
        if (!c.fitsInFloats || c.curve.degree == 0)
            continue;
        SCOPED_TRACE(c.name);
        RunPathQueries(c.curve);
    }
}
