/*
 * Checks intersection finding for segment against segment, Bezier against Bezier with end
 * inclusion flags, a cubic against itself and a cubic against a segment, plus the signed crossing
 * sum and the halving search against brute force. Each hit is a GR_CurveIntersection whose first
 * and second parts give the parameter, point and tangents on each of the two inputs. The
 * brute-force helpers sample each cubic into a fine polyline, intersect every pair of pieces with
 * GR_Segment2d::Intersect, and record where and at what angle the pieces cross. A random case is
 * compared only when every polyline crossing is clean, so that near-tangencies or crossings near
 * the ends cannot decide the count.
 */
#include "support/CurveTestSupport.h"

#include "Geometry/GR_PlaneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Both ends are included unless the caller says otherwise.
GR_Segment2d Seg(GR_Point2d a, GR_Point2d b, int32_t inclStart = 1, int32_t inclEnd = 1)
{
    return GR_Segment2d(a, b, inclStart, inclEnd);
}

} // namespace

TEST(GRSegment2d, IntersectCrossingsOverlapsAndMisses)
{
    struct Case {
        const char* name;
        GR_Segment2d a, b;
        int count;
        double pA0, pB0, pA1, pB1; // the records, in order
    };
    // In the collinear overlap the segments share x = 1..2, which is 0.5 to 1 on a; on b, of
    // length 4 from x = 1, it is 0 to 0.25. Reversed, b runs from x = 5, so x = 1 is at 1 and x =
    // 2 is at 0.75. A touch at one collinear point still gives two records.
    const Case cases[] = {
        {"crossing", Seg({0, 0}, {4, 4}), Seg({0, 4}, {4, 0}), 1, 0.5, 0.5, 0, 0},
        {"collinear overlap", Seg({0, 0}, {2, 0}), Seg({1, 0}, {5, 0}), 2, 0.5, 0, 1, 0.25},
        {"reversed overlap", Seg({0, 0}, {2, 0}), Seg({5, 0}, {1, 0}), 2, 0.5, 1, 1, 0.75},
        {"identical", Seg({0, 0}, {2, 0}), Seg({0, 0}, {2, 0}), 2, 0, 0, 1, 1},
        {"collinear one point", Seg({0, 0}, {1, 0}), Seg({1, 0}, {2, 0}), 2, 1, 0, 1, 0},
        {"collinear one point, end open", Seg({0, 0}, {1, 0}, 1, 0), Seg({1, 0}, {2, 0}), 0, 0, 0, 0, 0},
        {"collinear apart", Seg({0, 0}, {1, 0}), Seg({2, 0}, {3, 0}), 0, 0, 0, 0, 0},
        {"parallel", Seg({0, 0}, {4, 0}), Seg({0, 1}, {4, 1}), 0, 0, 0, 0, 0},
        {"zero length", Seg({1, 0}, {1, 0}), Seg({0, 0}, {2, 0}), 0, 0, 0, 0, 0},
        {"touching end", Seg({0, 0}, {2, 0}), Seg({2, -1}, {2, 1}), 1, 1, 0.5, 0, 0},
        {"touching end, open", Seg({0, 0}, {2, 0}, 1, 0), Seg({2, -1}, {2, 1}), 0, 0, 0, 0, 0},
        {"touching start of b, open", Seg({0, -1}, {0, 1}), Seg({0, 0}, {3, 0}, 0, 1), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        GR_CurveIntersection first, second;
        // Returns how many of first and second were filled, at most two, with first filled before
        // second.
        const int n = GR_Segment2d::Intersect(c.a, c.b, first, second);
        ASSERT_EQ(n, c.count) << c.name;
        if (n >= 1) {
            EXPECT_DOUBLE_EQ(first.first.t, c.pA0) << c.name;
            EXPECT_DOUBLE_EQ(first.second.t, c.pB0) << c.name;
            EXPECT_EQ(first.first.point, first.second.point) << c.name;
            // The first record has a zero incoming tangent on a exactly when it lies at a's start.
            EXPECT_EQ(first.first.inTangent == GR_Point2d(), c.pA0 == 0) << c.name;
        }
        if (n == 2) {
            EXPECT_DOUBLE_EQ(second.first.t, c.pA1) << c.name;
            EXPECT_DOUBLE_EQ(second.second.t, c.pB1) << c.name;
            EXPECT_EQ(second.first.point, second.second.point) << c.name;
            // Likewise, the second record has a zero outgoing tangent on a exactly when it lies at
            // a's end.
            EXPECT_EQ(second.first.outTangent == GR_Point2d(), c.pA1 == 1) << c.name;
        }
    }
}

TEST(GRBezier2d, SharedEndsReportedOnlyWhenIncludedOnBothSides)
{
    // arch ends at (30, 0), where rising starts; lineA ends at (10, 0), where both lineB and
    // lineUp start.
    const GR_Bezier2d arch = MakeCurve({{0, 0}, {10, 20}, {20, 20}, {30, 0}});
    const GR_Bezier2d rising = MakeCurve({{30, 0}, {30, 20}, {50, 20}, {60, 10}});
    const GR_Bezier2d lineA = MakeCurve({{0, 0}, {10, 0}});
    const GR_Bezier2d lineB = MakeCurve({{10, 0}, {20, 0}});
    const GR_Bezier2d lineUp = MakeCurve({{10, 0}, {10, 5}});
    struct Case {
        const char* name;
        GR_Bezier2d a, b;
        int32_t aEnd, bStart;
        int count;
    };
    // Collinear lines meeting end to start give two records at the shared point, as segments do.
    const Case cases[] = {
        {"curves, both included", arch, rising, 1, 1, 1},
        {"curves, first excludes", arch, rising, 0, 1, 0},
        {"curves, second excludes", arch, rising, 1, 0, 0},
        {"collinear lines, both included", lineA, lineB, 1, 1, 2},
        {"collinear lines, one excludes", lineA, lineB, 1, 0, 0},
        {"touching boxes, open side", lineA, lineUp, 0, 1, 0},
        {"corner, both included", lineA, lineUp, 1, 1, 1},
    };
    for (const Case& c : cases) {
        GR_Bezier2d a = c.a, b = c.b;
        a.t0 = 0.5; // records carry parameters of the curves' own intervals
        a.endIncluded = c.aEnd;
        // a keeps its t1 of 1 and b keeps its t0 of 0, so the shared point is reported at 1 on a
        // and 0 on b even though their other ends moved.
        b.t1 = 0.25;
        b.startIncluded = c.bStart;
        GR_CurveIntersectionList records;
        ASSERT_EQ(GR_Bezier2d::Intersect(a, b, records), c.count) << c.name;
        ASSERT_EQ(int(records.size()), c.count);
        for (const GR_CurveIntersection& r : records) {
            EXPECT_EQ(r.first.t, 1.0) << c.name;
            EXPECT_EQ(r.second.t, 0.0) << c.name;
            EXPECT_EQ(r.first.point, a.Last()) << c.name;
        }
    }
}

TEST(GRBezier2d, LoopReportsItsSelfIntersection)
{
    // The control polygon is mirror-symmetric about x = 30: the ends are at 0 and 60 and the
    // handles at 90 and -30.
    GR_Bezier2d loop = MakeCurve({{0, 0}, {90, 90}, {-30, 90}, {60, 0}});
    ASSERT_EQ(loop.Classify(), 4);
    GR_CurveIntersectionList records;
    ASSERT_GE(GR_Bezier2d::FindSelfIntersections(loop, records), 1);
    for (const GR_CurveIntersection& r : records) {
        // Each crossing is reported with the smaller parameter first, and both parameters lie
        // strictly inside the curve.
        EXPECT_LT(r.first.t, r.second.t);
        EXPECT_GT(r.first.t, 0.0);
        EXPECT_LT(r.second.t, 1.0);
        // By symmetry the loop closes on the axis x = 30.
        EXPECT_NEAR(r.first.point.x, 30, 0.5);
        EXPECT_LT(Distance(loop.Evaluate(r.first.t), loop.Evaluate(r.second.t)), 1.0);
    }
    // An arch and a curve with one inflection have no loop, so they must give nothing.
    for (GR_Bezier2d other : {MakeCurve({{0, 0}, {30, 60}, {60, 60}, {90, 0}}),
                              MakeCurve({{0, 0}, {30, 60}, {90, -60}, {120, 0}})}) {
        GR_CurveIntersectionList none;
        EXPECT_EQ(GR_Bezier2d::FindSelfIntersections(other, none), 0);
        EXPECT_TRUE(none.empty());
    }
}

TEST(GRBezier2d, IntersectSegmentKeepsTheSegmentsParameter)
{
    GR_Bezier2d arch = MakeCurve({{0, 0}, {0, 40}, {40, 40}, {40, 0}});
    // The segment runs along y = 20 from x = -10 to x = 50, so its parameter t sits at x = -10 +
    // 60 * t.
    const GR_Segment2d s({-10, 20}, {50, 20});
    GR_CurveIntersectionList records;
    ASSERT_EQ(GR_Bezier2d::IntersectSegment(arch, s, records), 2);
    for (const GR_CurveIntersection& r : records) {
        EXPECT_GT(r.second.t, 0.0);
        EXPECT_LT(r.second.t, 1.0);
        EXPECT_NEAR(r.second.point.x, -10 + 60 * r.second.t, 1e-9);
        EXPECT_NEAR(arch.Evaluate(r.first.t).y, 20, 0.3);
    }
    // Records come in order along the curve.
    EXPECT_LT(records[0].first.t, records[1].first.t);
}

TEST(GRBezier2d, SumCrossingsWeightsEndsAndInteriors)
{
    // The square runs counterclockwise through (0, 0), (10, 0), (10, 10) and (0, 10).
    const std::vector<GR_Bezier2d> square = {
        MakeCurve({{0, 0}, {10, 0}}), MakeCurve({{10, 0}, {10, 10}}), MakeCurve({{10, 10}, {0, 10}}),
        MakeCurve({{0, 10}, {0, 0}})};
    struct Case {
        const char* name;
        GR_Segment2d probe;
        int absSum;
        int32_t endHit;
        double minT;
    };
    // From (5, 5) to (20, 5) the probe meets x = 10 at t = 5/15 = 1/3. Through the corner at t =
    // 0.5 the total matches a single side crossing. From (-5, 5) the two crossings cancel, and the
    // first is at t = 5/20. A probe starting on a side gives half the magnitude, sets endHit and
    // gives t = 0. A miss leaves minT at its start value.
    const Case cases[] = {
        {"through a side", Seg({5, 5}, {20, 5}), 4, 0, 1.0 / 3},
        {"through a corner", Seg({5, 5}, {15, 15}), 4, 0, 0.5},
        {"from outside through both sides", Seg({-5, 5}, {15, 5}), 0, 0, 0.25},
        {"starting on a side", Seg({10, 5}, {20, 5}), 2, 1, 0},
        {"missing", Seg({20, 5}, {30, 5}), 0, 0, 99},
    };
    for (const Case& c : cases) {
        int sum = 0;
        int32_t endHit = 0;
        double minT = 99;
        for (GR_Bezier2d side : square)
            sum += GR_Bezier2d::SumCrossings(side, c.probe, endHit, minT);
        EXPECT_EQ(std::abs(sum), c.absSum) << c.name;
        EXPECT_EQ(endHit, c.endHit) << c.name;
        EXPECT_DOUBLE_EQ(minT, c.minT) << c.name;
    }
}

namespace {

// Holds one polyline crossing: its point, its parameter on each cubic in 0..1, and the sine of the
// angle between the two pieces.
struct PolyCrossing {
    GR_Point2d point;
    double ta, tb, sine;
};

// Takes n + 1 samples at evenly spaced parameters, giving n pieces.
std::vector<GR_Point2d> Polyline(const GR_Bezier2d& c, int n)
{
    std::vector<GR_Point2d> pts;
    for (int i = 0; i <= n; ++i)
        pts.push_back(c.Evaluate(double(i) / n));
    return pts;
}

std::vector<PolyCrossing> PolylineCrossings(const std::vector<GR_Point2d>& a, const std::vector<GR_Point2d>& b)
{
    std::vector<PolyCrossing> out;
    const int na = int(a.size()) - 1, nb = int(b.size()) - 1;
    for (int i = 0; i < na; ++i) {
        const GR_Point2d a0 = a[i], a1 = a[i + 1];
        for (int j = 0; j < nb; ++j) {
            const GR_Point2d b0 = b[j], b1 = b[j + 1];
            // Skips pairs of pieces whose boxes are apart.
            if (std::max(b0.x, b1.x) < std::min(a0.x, a1.x) || std::min(b0.x, b1.x) > std::max(a0.x, a1.x) ||
                std::max(b0.y, b1.y) < std::min(a0.y, a1.y) || std::min(b0.y, b1.y) > std::max(a0.y, a1.y))
                continue;
            // Half-open pieces so that a crossing at a sample counts once.
            GR_CurveIntersection r, unused;
            // A count other than 1 also drops collinear overlaps, which give two records.
            if (GR_Segment2d::Intersect(GR_Segment2d(a0, a1, 1, 0), GR_Segment2d(b0, b1, 1, 0), r, unused) != 1)
                continue;
            const GR_Point2d da = a1 - a0, db = b1 - b0;
            // |da x db| / (|da| |db|) is the sine of the angle between the pieces, 1 for a right
            // angle.
            const double sine = std::fabs(GR_CrossProduct(da, db)) / std::sqrt(da.Dot(da) * db.Dot(db));
            // The local t becomes a parameter on the whole cubic: for example, a crossing at 0.5
            // of piece 299 out of 600 lies at 299.5 / 600.
            out.push_back({r.first.point, (i + r.first.t) / na, (j + r.second.t) / nb, sine});
        }
    }
    return out;
}

} // namespace

// The halving search against brute force: wherever two random cubics cross
// cleanly (a clear angle, crossings apart from each other and from the
// ends), both find the same crossings.
TEST(GRBezier2d, TransversalCrossingsAgreeWithFinePolylines)
{
    std::mt19937 rng(20261214);
    int compared = 0, crossings = 0;
    for (int trial = 0; trial < 300; ++trial) {
        GR_Bezier2d a = RandomCubic(rng), b = RandomCubic(rng);
        const std::vector<PolyCrossing> poly = PolylineCrossings(Polyline(a, 600), Polyline(b, 600));
        bool clean = true;
        for (size_t i = 0; i < poly.size() && clean; ++i) {
            // A sine above 0.25 means an angle of roughly 14.5 degrees or more; the 0.02 margin
            // keeps crossings off the cubics' ends.
            clean = poly[i].sine > 0.25 && std::min({poly[i].ta, poly[i].tb, 1 - poly[i].ta, 1 - poly[i].tb}) > 0.02;
            for (size_t j = 0; j < i && clean; ++j)
                clean = Distance(poly[i].point, poly[j].point) > 3.0;
        }
        if (!clean)
            continue;
        GR_CurveIntersectionList records;
        const int n = GR_Bezier2d::Intersect(a, b, records);
        ++compared;
        crossings += n;
        // The halving search must find exactly as many crossings as the polylines do.
        ASSERT_EQ(n, int(poly.size())) << "trial " << trial;
        for (const GR_CurveIntersection& r : records) {
            double nearest = 1e300;
            for (const PolyCrossing& p : poly)
                nearest = std::min(nearest, Distance(p.point, r.first.point));
            EXPECT_LT(nearest, 0.5) << "trial " << trial;
            EXPECT_LT(Distance(a.Evaluate(r.first.t), r.first.point), 0.5);
            EXPECT_LT(Distance(b.Evaluate(r.second.t), r.second.point), 0.5);
        }
    }
    // Guards against the filter skipping so many trials that the comparison says little.
    EXPECT_GT(compared, 150);
    EXPECT_GT(crossings, 100);
}
