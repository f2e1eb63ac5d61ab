/*
 * Checks GR_Bezier2d piece operations, classification, nearest-point search, bounds, point queries
 * and straightening, and GR_Box2d union and distance, against worked values and dense sampling.
 * Curves come from MakeCurve and RandomCubic, and each test builds its own, so the tests share no
 * state. A piece carries a parameter interval t0..t1 and start and end inclusion flags, and
 * several tests check how each operation carries these along. Bounds are cached, so the box test
 * follows every edit with Invalidate before UpdateBounds.
 */
#include "support/CurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(GRBezier2d, SplitDividesTheIntervalAndKeepsOuterFlags)
{
    GR_Bezier2d piece = MakeCurve({{0, 0}, {1, 3}, {4, 3}, {5, 0}});
    // The piece covers 0.25..0.5 of its parent, so splitting at 0.5 of the piece lands at 0.25 +
    // 0.5 * (0.5 - 0.25) = 0.375 in the parent's parameter.
    piece.t0 = 0.25;
    piece.t1 = 0.5;
    struct Case {
        int32_t start, end;
    };
    // Covers all four combinations of the outer flags; the new inner end is included on both
    // halves whatever they are.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        piece.startIncluded = c.start;
        piece.endIncluded = c.end;
        GR_Bezier2d left, right;
        piece.Split(0.5, left, right);
        EXPECT_EQ(left.t0, 0.25);
        EXPECT_EQ(left.t1, 0.375);
        EXPECT_EQ(right.t0, 0.375);
        EXPECT_EQ(right.t1, 0.5);
        EXPECT_EQ(left.startIncluded, c.start);
        EXPECT_EQ(left.endIncluded, 1);
        EXPECT_EQ(right.startIncluded, 1);
        EXPECT_EQ(right.endIncluded, c.end);
        EXPECT_EQ(left.Last(), right.First());
        // t0 and t1 were set without touching the control points, so the split point is the
        // piece's own Evaluate at local parameter 0.5.
        EXPECT_EQ(left.Last(), piece.Evaluate(0.5));
        // The halves come back with an empty box, so no bounds are carried over from the piece.
        EXPECT_EQ(left.box.empty, 1);
    }
}

TEST(GRBezier2d, KeepPartInEitherOrderAndAtTheEnd)
{
    const GR_Bezier2d curve = MakeCurve({{0, 0}, {10, 30}, {40, 30}, {50, 0}});
    // Both argument orders must give the interval 0.2..0.7; t1 is checked to 1e-15 because it
    // comes out of arithmetic rather than being copied.
    for (auto [a, b] : {std::pair{0.7, 0.2}, std::pair{0.2, 0.7}}) {
        GR_Bezier2d part = curve;
        part.KeepPart(a, b);
        EXPECT_DOUBLE_EQ(part.t0, 0.2);
        EXPECT_NEAR(part.t1, 0.7, 1e-15);
        for (double u : {0.0, 0.3, 0.5, 1.0}) {
            const GR_Point2d got = part.Evaluate(u);
            // The kept part spans 0.5 of the curve, so local u maps to 0.2 + 0.5 * u; for example,
            // u = 0.3 is the original 0.35.
            const GR_Point2d want = curve.Evaluate(0.2 + 0.5 * u);
            EXPECT_NEAR(got.x, want.x, 1e-9);
            EXPECT_NEAR(got.y, want.y, 1e-9);
        }
    }
    GR_Bezier2d end = curve;
    // Keeping the zero-length part at 1 collapses all four control points onto the end point.
    end.KeepPart(1, 1);
    EXPECT_EQ(end.t0, 1.0);
    EXPECT_EQ(end.t1, 1.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(end.points[i], curve.points[3]);
}

TEST(GRBezier2d, ReduceAfterElevateGivesTheQuadraticBack)
{
    const GR_Bezier2d quad = MakeCurve({{1, 2}, {7.5, -3.25}, {12, 9}});
    GR_Bezier2d c = quad;
    // Elevating to a cubic changes the control points but not the curve, checked at three
    // parameters.
    c.ElevateDegree(1);
    ASSERT_EQ(c.degree, 3);
    for (double t : {0.1, 0.5, 0.9}) {
        EXPECT_NEAR(c.Evaluate(t).x, quad.Evaluate(t).x, 1e-12);
        EXPECT_NEAR(c.Evaluate(t).y, quad.Evaluate(t).y, 1e-12);
    }
    c.ElevateDegree(5); // never beyond a cubic
    EXPECT_EQ(c.degree, 3);
    // Reducing recovers the quadratic's control points to 1e-12 and its ends exactly, and resets
    // the unused fourth slot to the default point.
    c.ReduceDegree(1);
    ASSERT_EQ(c.degree, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(c.points[i].x, quad.points[i].x, 1e-12) << i;
        EXPECT_NEAR(c.points[i].y, quad.points[i].y, 1e-12) << i;
    }
    EXPECT_EQ(c.points[0], quad.points[0]);
    EXPECT_EQ(c.points[2], quad.points[2]);
    EXPECT_EQ(c.points[3], GR_Point2d());
}

TEST(GRBezier2d, Classification)
{
    struct Case {
        const char* name;
        GR_Bezier2d curve;
        int expect;
    };
    // The loop's handles cross, while the arch and the parallel-handles case bend only one way; a
    // quadratic is expected to get 0 as well.
    const Case cases[] = {
        {"loop", MakeCurve({{0, 0}, {3, 3}, {-1, 3}, {2, 0}}), 4},
        {"arch", MakeCurve({{0, 0}, {1, 2}, {2, 2}, {3, 0}}), 0},
        {"parallel handles", MakeCurve({{0, 0}, {1, 1}, {2, -1}, {3, 0}}), 0},
        {"one inflection", MakeCurve({{0, 0}, {1, 2}, {3, -1}, {4, 0}}), 1},
        {"quadratic", MakeCurve({{0, 0}, {3, 3}, {2, 0}}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.curve.Classify(), c.expect) << c.name;
}

// Small pieces are searched as their chords, which stray from the curve by
// a fraction of the small-piece size; the answers agree to that extent.
TEST(GRBezier2d, FindNearestAgreesWithDenseSampling)
{
    // This is the allowed gap between FindNearest and dense sampling, in the curve's own units.
    const double chordTolerance = 0.3;
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> coord(-20.0, 120.0);
    for (int trial = 0; trial < 200; ++trial) {
        GR_Bezier2d curve = RandomCubic(rng);
        const GR_Point2d q(coord(rng), coord(rng));
        double dense = 1e300;
        for (int i = 0; i <= 20000; ++i)
            dense = std::min(dense, Distance(curve.Evaluate(i / 20000.0), q));
        // best holds a squared distance, hence the sqrt below; starting it at 1e300 lets any point
        // of the curve win.
        double best = 1e300, t = -1;
        // A return of 1 means a closer point was found and both best and t were updated.
        ASSERT_EQ(curve.FindNearest(q, best, t), 1);
        EXPECT_NEAR(std::sqrt(best), dense, chordTolerance) << trial;
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 1.0);
        EXPECT_NEAR(Distance(curve.Evaluate(t), q), dense, chordTolerance) << trial;
        // Nothing beats the best already found.
        double t2 = -1;
        EXPECT_EQ(curve.FindNearest(q, best, t2), 0);
        EXPECT_EQ(t2, -1);
    }
}

TEST(GRBezier2d, BoxSidesClosedWhenAnIncludedPointAttainsThem)
{
    GR_Bezier2d c = MakeCurve({{0, 0}, {5, 2}, {1, 4}, {5, 1}});
    // With the end excluded, maxX = 5 is reached both at that end and by control point 1 at x = 5,
    // and the side is closed.
    c.endIncluded = 0;
    c.UpdateBounds();
    EXPECT_EQ(c.box.maxX, 5);
    EXPECT_EQ(c.box.maxXClosed, 1);
    // Now only the excluded end reaches x = 5, so the side stays at 5 but opens.
    c.points[1].x = 4;
    c.Invalidate();
    c.UpdateBounds();
    EXPECT_EQ(c.box.maxX, 5);
    EXPECT_EQ(c.box.maxXClosed, 0);
    c.startIncluded = 0;
    c.Invalidate();
    c.UpdateBounds();
    // minX = 0 is reached only by the start, since every other control point has x of at least 1,
    // so excluding the start opens that side.
    EXPECT_EQ(c.box.minX, 0);
    EXPECT_EQ(c.box.minXClosed, 0);
}

TEST(GRBezier2d, PointAtEndsMiddleAndLines)
{
    const GR_Bezier2d line = MakeCurve({{0, 0}, {1, 1}});
    // A line's directions are its control vector (1, 1), not normalized.
    EXPECT_EQ(line.GetStartDirection(), GR_Point2d(1, 1));
    EXPECT_EQ(line.GetEndDirection(), GR_Point2d(1, 1));
    const GR_CurvePoint2d third = line.GetPointAt(1.0 / 3.0);
    // The point comes out at the dyadic 341/1024, about 0.333, rather than at 1/3, while t is kept
    // as asked, as the check of inner below also shows.
    EXPECT_EQ(third.point, GR_Point2d(341.0 / 1024, 341.0 / 1024));
    EXPECT_EQ(third.inTangent, third.outTangent);

    const GR_Bezier2d curve = MakeCurve({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
    const GR_CurvePoint2d start = curve.GetPointAt(0);
    const GR_CurvePoint2d end = curve.GetPointAt(1);
    // The start has no incoming tangent and the end has no outgoing one.
    EXPECT_EQ(start.inTangent, GR_Point2d());
    EXPECT_NE(start.outTangent, GR_Point2d());
    EXPECT_EQ(end.outTangent, GR_Point2d());
    EXPECT_EQ(end.point, GR_Point2d(100, 0));

    const GR_CurvePoint2d mid = curve.GetPointAt(0.5);
    // At 0.5 the cubic gives x = (0 + 0 + 300 + 100) / 8 = 50 and y = (0 + 300 + 300 + 0) / 8 =
    // 75.
    EXPECT_EQ(mid.point, GR_Point2d(50, 75));
    GR_Bezier2d left, right;
    curve.Halve(left, right);
    // The tangents at the middle are the end direction of the left half and the start direction of
    // the right half.
    EXPECT_EQ(mid.inTangent, left.GetEndDirection());
    EXPECT_EQ(mid.outTangent, right.GetStartDirection());
    EXPECT_GT(mid.inTangent.x, 0);
    EXPECT_LT(std::fabs(mid.inTangent.y), 0.05 * mid.inTangent.x);

    const GR_CurvePoint2d inner = curve.GetPointAt(0.3);
    EXPECT_NEAR(Distance(inner.point, curve.Evaluate(0.3)), 0, 0.5);
    EXPECT_EQ(inner.t, 0.3);
}

TEST(GRBezier2d, StraightnessAndDerivative)
{
    struct Case {
        GR_Bezier2d curve;
        int straight;
    };
    // Straight means control points lying in order along one line: a handle beyond the end, a
    // closed curve or an offset of 1e-7 all count as not straight.
    const Case cases[] = {
        {MakeCurve({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 1},
        {MakeCurve({{0, 0}, {4, 4}, {3, 3}}), 0}, // control point beyond the end
        {MakeCurve({{0, 0}, {1, 1}, {0, 0}}), 0}, // closed
        {MakeCurve({{0, 0}, {1, 1.0000001}, {3, 3}}), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.curve.IsStraight(), c.straight);
        GR_Bezier2d copy = c.curve;
        // MakeStraight answers as IsStraight does and, when the curve is straight, leaves a line
        // ending at the old last point.
        EXPECT_EQ(copy.MakeStraight(), c.straight);
        if (c.straight) {
            EXPECT_EQ(copy.degree, 1);
            EXPECT_EQ(copy.points[1], c.curve.Last());
        }
    }
    GR_Bezier2d d;
    // The derivative of a quadratic is the line from 2 * (P1 - P0) = (2, 4) to 2 * (P2 - P1) = (6,
    // 0).
    MakeCurve({{0, 0}, {1, 2}, {4, 2}}).GetDerivative(d);
    EXPECT_EQ(d.degree, 1);
    EXPECT_EQ(d.points[0], GR_Point2d(2, 4));
    EXPECT_EQ(d.points[1], GR_Point2d(6, 0));
}

TEST(GRBox2d, UnionPrefersClosedSidesOnTies)
{
    GR_Box2d open;
    // The second argument of AddPoint says whether the point closes the sides it reaches.
    open.AddPoint({0, 0}, 1);
    open.AddPoint({10, 5}, 0); // maxX and maxY open
    ASSERT_EQ(open.maxXClosed, 0);

    GR_Box2d closed;
    closed.AddPoint({2, 1}, 1);
    closed.AddPoint({10, 4}, 1);

    GR_Box2d acc = open;
    acc.AddBox(closed);
    // maxX ties at 10 between an open side and a closed one, while maxY = 5 comes from the open
    // box alone and stays open.
    EXPECT_EQ(acc.maxX, 10);
    EXPECT_EQ(acc.maxXClosed, 1); // the closed side wins the tie
    EXPECT_EQ(acc.maxY, 5);
    EXPECT_EQ(acc.maxYClosed, 0);

    GR_Box2d back = closed;
    back.AddBox(open);
    EXPECT_EQ(back.maxXClosed, 1); // an open side never replaces a closed one
    EXPECT_EQ(back.minX, 0);

    GR_Box2d empty;
    // Adding an empty box to an empty box keeps it empty; adding a real box takes its values and
    // flags.
    empty.AddBox(GR_Box2d());
    EXPECT_EQ(empty.empty, 1);
    empty.AddBox(open);
    EXPECT_EQ(empty.empty, 0);
    EXPECT_EQ(empty.maxXClosed, 0);

    struct Case {
        GR_Point2d q;
        double d2;
    };
    // Against the closed box 2..10 by 1..4, (13, 2) lies 3 to the right, giving 9; (13, 8) lies 3
    // right and 4 up, giving 25; (-1, -2) lies 3 left and 3 below, giving 18.
    for (const Case c : {Case{{5, 3}, 0}, Case{{10, 4}, 0}, Case{{13, 2}, 9}, Case{{13, 8}, 25}, Case{{-1, -2}, 18}})
        EXPECT_EQ(closed.DistanceSquared(c.q), c.d2) << c.q.x << "," << c.q.y;
    // An empty box reports distance 0 from any point.
    EXPECT_EQ(GR_Box2d().DistanceSquared({100, 100}), 0);
}
