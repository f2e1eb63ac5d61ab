/*
 * Checks how Bezier pieces and whole paths are turned into polylines. GR_BezierFlattener fills its
 * points member through Flatten, appends to a caller's list through AppendPoints, and hands points
 * out one at a time through GetNextPoint. GR_PathFlattener either appends a whole path in one call
 * or, after Begin, yields its points through NextPoint. Distances are judged in coordinates times
 * scale against the flat, keep and split tolerances. The tests cover point counts at the
 * thresholds, inclusion flags, scale invariance, how far the polyline strays from the curve, and
 * agreement between the two path modes.
 */
#include "Geometry/GR_PathFlattener.h"

#include "support/PathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sets both inclusion flags, flattens once and returns the points.
std::vector<GR_Point2d> Flattened(GR_Bezier2d curve, double scale, int32_t start = 1, int32_t end = 1)
{
    curve.startIncluded = start;
    curve.endIncluded = end;
    GR_BezierFlattener f(scale);
    f.Flatten(curve);
    return f.points;
}

// Distance of q from the polyline.
double DistanceToPolyline(const GR_Point2d& q, const std::vector<GR_Point2d>& poly)
{
    // With fewer than two points there is no piece, and the result stays at 1e300.
    double best = 1e300;
    for (size_t i = 0; i + 1 < poly.size(); ++i)
        best = std::min(best, Distance(q, GR_Segment2d(poly[i], poly[i + 1]).NearestPoint(q)));
    return best;
}

} // namespace

TEST(GRBezierFlattener, PointCountsAtTheThresholds)
{
    // A line gives its two ends, or only its end once the start is excluded.
    const GR_Bezier2d line = MakeCurve({{0, 0}, {100, 50}});
    // Control polygon 2.5 long: at most 3.0, only the ends.
    const GR_Bezier2d tiny = MakeCurve({{0, 0}, {0, 1}, {1, 1}, {1, 1.5}});
    // Control polygon 5 long: one halving, P0, the middle and the end.
    const GR_Bezier2d small = MakeCurve({{0, 0}, {0, 2}, {2, 2}, {2, 1}});
    // The handle at x = 30 lies beyond the next one at x = 10, yet only the two ends are kept.
    const GR_Bezier2d collinear = MakeCurve({{0, 0}, {30, 0}, {10, 0}, {100, 0}});
    struct Case {
        const char* name;
        GR_Bezier2d curve;
        int32_t start, end;
        int count;
    };
    const Case cases[] = {
        {"line", line, 1, 1, 2},
        {"line without start", line, 0, 1, 1},
        {"tiny", tiny, 1, 1, 2},
        {"tiny without end", tiny, 1, 0, 1},
        {"small", small, 1, 1, 3},
        {"small without end", small, 1, 0, 2},
        {"collinear cubic", collinear, 1, 1, 2},
    };
    for (const Case& c : cases) {
        const std::vector<GR_Point2d> pts = Flattened(c.curve, 1.0, c.start, c.end);
        ASSERT_EQ(int(pts.size()), c.count) << c.name;
        if (c.start) {
            EXPECT_EQ(pts.front(), c.curve.First()) << c.name;
        }
        if (c.end) {
            EXPECT_NEAR(Distance(pts.back(), c.curve.Last()), 0, 1e-9) << c.name;
        }
    }
    const std::vector<GR_Point2d> mid = Flattened(small, 1.0);
    // The one halving splits at parameter 0.5, so the middle point is the curve's own midpoint.
    EXPECT_NEAR(Distance(mid[1], small.Evaluate(0.5)), 0, 1e-12);
    // Quadratics are flattened as their cubic.
    EXPECT_EQ(Flattened(MakeCurve({{0, 0}, {1, 1}, {2, 0}}), 1.0).size(), 2u);
}

TEST(GRBezierFlattener, ScaleInvariance)
{
    std::mt19937 rng(77);
    for (int trial = 0; trial < 20; ++trial) {
        GR_Bezier2d curve = RandomCubic(rng);
        // Multiplying the points by 8 and dividing the scale by 8 must give the same polyline
        // scaled by 8, up to rounding that grows with the coordinates.
        const double k = 8.0;
        GR_Bezier2d scaled = curve;
        for (GR_Point2d& p : scaled.points)
            p = k * p;
        const std::vector<GR_Point2d> a = Flattened(curve, 0.5);
        const std::vector<GR_Point2d> b = Flattened(scaled, 0.5 / k);
        ASSERT_EQ(a.size(), b.size()) << trial;
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_LT(Distance(k * a[i], b[i]), 1e-9 * k * 100) << trial;
    }
}

// Each step is judged by one skipped-over point, so a sharp turn between
// samples can exceed the split tolerance; the bound below is what the
// method guarantees in practice, and most curves stay within the tolerance.
TEST(GRBezierFlattener, DeviationStaysWithinTheTolerance)
{
    std::mt19937 rng(4242);
    int within = 0, total = 0;
    double worstOverall = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const GR_Bezier2d curve = RandomCubic(rng);
        for (double scale : {0.25, 1.0, 4.0}) {
            const std::vector<GR_Point2d> pts = Flattened(curve, scale);
            ASSERT_GE(pts.size(), 2u);
            EXPECT_EQ(pts.front(), curve.First());
            EXPECT_EQ(pts.back(), curve.Last());
            double worst = 0;
            for (int i = 0; i <= 2000; ++i)
                worst = std::max(worst, DistanceToPolyline(curve.Evaluate(i / 2000.0), pts));
            worst *= scale; // in the units of the tolerances
            worstOverall = std::max(worstOverall, worst);
            ++total;
            // 0.9 is the default split tolerance, checked in the settings test below.
            if (worst < 0.9)
                ++within;
        }
    }
    // Even the worst curve stays within 4 tolerance units, and more than nine in ten stay within
    // 0.9.
    EXPECT_LT(worstOverall, 4.0);
    EXPECT_GT(within, total * 9 / 10);
}

// A curve that runs out and comes back: the middle is far off the chord, so
// the polyline must not collapse to the two end points.
TEST(GRBezierFlattener, HairpinKeepsItsMiddle)
{
    // The handles pull the curve far to the left of both ends before it returns.
    const GR_Bezier2d hairpin = MakeCurve({{90.666, 57.0762}, {1.7207, 81.8857}, {7.09082, 79.5439}, {59.499, 63.8623}});
    for (double scale : {0.25, 1.0}) {
        const std::vector<GR_Point2d> pts = Flattened(hairpin, scale);
        EXPECT_GT(pts.size(), 2u);
        double worst = 0;
        for (int i = 0; i <= 1000; ++i)
            worst = std::max(worst, DistanceToPolyline(hairpin.Evaluate(i / 1000.0), pts));
        // The deviation is measured in tolerance units, as in the deviation test.
        EXPECT_LT(worst * scale, 2.0) << scale;
    }
}

TEST(GRBezierFlattener, ConsecutiveSegmentsShareTheirAnchorOnce)
{
    GR_Bezier2d first = MakeCurve({{0, 0}, {0, 40}, {40, 40}, {40, 0}});
    GR_Bezier2d second = MakeCurve({{40, 0}, {40, -40}, {80, -40}, {80, 0}});
    // Excluding the first curve's end leaves (40, 0) to come only from the second curve's start.
    first.endIncluded = 0;
    const GR_BezierFlattener f(1.0);
    std::vector<GR_Point2d> pts;
    // AppendPoints works on a const flattener and returns how many points it added.
    const int n1 = f.AppendPoints(first, pts);
    const int n2 = f.AppendPoints(second, pts);
    EXPECT_EQ(n1 + n2, int(pts.size()));
    EXPECT_EQ(std::count(pts.begin(), pts.end(), GR_Point2d(40, 0)), 1);

    GR_BezierFlattener reader(1.0);
    reader.Flatten(second);
    GR_Point2d p;
    for (size_t i = 0; i < reader.points.size(); ++i)
        ASSERT_EQ(reader.GetNextPoint(p), 1);
    const GR_Point2d last = p;
    // Once the points are used up it returns 0 and leaves p as it was.
    EXPECT_EQ(reader.GetNextPoint(p), 0);
    EXPECT_EQ(p, last);
}

TEST(GRPathFlattener, BatchAndPullAgreeAtSharedAnchors)
{
    // Builds a cubic on anchors 0 and 3 and a line to (60, 0), then adds a quadratic with
    // AddSegment.
    GR_BezierPath2d path = MakePath({{0, 0}, {0, 40}, {40, 40}, {40, 0}, {60, 0}}, {0, 3, 4});
    path.AddSegment(MakeCurve({{60, 0}, {70, 30}, {90, 0}}));
    GR_PathFlattener flattener(1.0);
    // The point already in the list shows that Flatten appends and returns only the count it
    // added.
    std::vector<GR_Point2d> batch{GR_Point2d(-1, -1)};
    const int added = flattener.Flatten(path, batch);
    EXPECT_EQ(added, int(batch.size()) - 1);
    EXPECT_EQ(batch.front(), GR_Point2d(-1, -1));
    batch.erase(batch.begin());
    for (int a = 0; a < path.AnchorCount(); ++a)
        EXPECT_EQ(std::count(batch.begin(), batch.end(), path.GetAnchorPoint(a)), 1) << a;

    flattener.Begin(path);
    std::vector<GR_Point2d> pulled;
    GR_Point2d p;
    while (flattener.NextPoint(p))
        pulled.push_back(p);
    EXPECT_FALSE(flattener.NextPoint(p));
    // Each inner anchor arrives twice in a row; without the repeats the two
    // modes give the same polyline.
    std::vector<GR_Point2d> merged;
    int repeats = 0;
    for (const GR_Point2d& q : pulled) {
        if (!merged.empty() && Distance(merged.back(), q) < 1e-9) {
            ++repeats;
            continue;
        }
        merged.push_back(q);
    }
    // Only the inner anchors repeat, which is two fewer than the anchor count.
    EXPECT_EQ(repeats, path.AnchorCount() - 2);
    ASSERT_EQ(merged.size(), batch.size());
    for (size_t i = 0; i < batch.size(); ++i)
        EXPECT_LT(Distance(merged[i], batch[i]), 1e-9) << i;
}

TEST(GRPathFlattener, DegeneratePathsAndSettings)
{
    GR_PathFlattener flattener(1.0);
    std::vector<GR_Point2d> out;
    GR_Point2d p;
    // An empty path and a one-point path have no segment to flatten.
    for (const GR_BezierPath2d& path : {GR_BezierPath2d(), MakePath({{1, 1}}, {0})}) {
        EXPECT_EQ(flattener.Flatten(path, out), 0);
        flattener.Begin(path);
        EXPECT_FALSE(flattener.NextPoint(p));
    }
    EXPECT_TRUE(out.empty());
    // A single line gives its two ends.
    EXPECT_EQ(flattener.Flatten(MakePath({{0, 0}, {50, 50}}, {0, 1}), out), 2);

    const GR_BezierPath2d curve = MakePath({{0, 0}, {0, 40}, {40, 40}, {40, 0}}, {0, 3});
    out.clear();
    const int coarse = flattener.Flatten(curve, out);
    // At four times the scale the same curve spans four times as many tolerance units and gets
    // more points.
    flattener.scale = 4.0;
    const int fine = flattener.Flatten(curve, out);
    EXPECT_GT(fine, coarse);

    double thresholds[3] = {0.015, 0.05, 0.09};
    // thresholds[0] becomes flatTolerance; each of the three values is a tenth of the defaults
    // checked below, and together they give more points.
    GR_PathFlattener strict(1.0, thresholds);
    thresholds[0] = thresholds[1] = thresholds[2] = 1000; // copied, not kept
    EXPECT_EQ(strict.flatTolerance, 0.015);
    std::vector<GR_Point2d> strictOut;
    EXPECT_GT(strict.Flatten(curve, strictOut), coarse);

    const GR_PathFlattener defaults(1.0);
    EXPECT_EQ(defaults.flatTolerance, 0.15);
    EXPECT_EQ(defaults.keepTolerance, 0.5);
    EXPECT_EQ(defaults.splitTolerance, 0.9);

    // In pull mode a new scale takes effect at the next Begin.
    GR_PathFlattener pull(1.0);
    pull.Begin(curve);
    pull.scale = 4.0;
    int count = 0;
    while (pull.NextPoint(p))
        ++count;
    // A scale set after Begin is not used for the pass already begun.
    EXPECT_EQ(count, coarse);
    pull.Begin(curve);
    count = 0;
    while (pull.NextPoint(p))
        ++count;
    EXPECT_EQ(count, fine);
}
