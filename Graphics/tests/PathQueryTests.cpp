/*
 * Checks the geometric queries of GR_BezierPath2d: intersections with paths, segments and
 * parameter ranges, self-intersection, containment under the nonzero and even-odd rules, inside
 * and outside tests between two paths, and nearest-point search. Intersections land in a
 * GR_CurveIntersectionList whose records hold a point and a t for each side. On a path, t is the
 * segment index plus the local parameter, so 2.5 is the middle of the third segment. On a
 * GR_Segment2d, t runs from 0 to 1.
 */
#include "support/PathTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A 10-by-10 square, shared read-only by several tests below.
const GR_BezierPath2d kSquare = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

} // namespace

TEST(GRBezierPathQueries, SharedEndsOnlyWhenAllowed)
{
    // a ends at (10, 0) and b starts there; that shared end is their only contact.
    const GR_BezierPath2d a = MakePath({{0, 0}, {5, 5}, {10, 0}}, {0, 1, 2});
    const GR_BezierPath2d b = MakePath({{10, 0}, {12, 8}, {20, 0}, {30, 5}}, {0, 3});
    GR_CurveIntersectionList records;
    EXPECT_EQ(a.Intersect(b, false, records), 0);
    EXPECT_TRUE(records.empty());
    // Allowing shared ends reports the contact at a's end, t = 2 after two segments, and at b's
    // start, t = 0.
    ASSERT_EQ(a.Intersect(b, true, records), 1);
    EXPECT_EQ(records[0].first.t, 2.0);
    EXPECT_EQ(records[0].second.t, 0.0);

    // Reversed, the shared point is this path's start.
    GR_BezierPath2d ra = a;
    ra.Reverse();
    records.clear();
    EXPECT_EQ(ra.Intersect(b, false, records), 0);
}

TEST(GRBezierPathQueries, RecordsCarryPathParameters)
{
    const GR_BezierPath2d zigzag = MakePath({{0, 0}, {10, 10}, {20, 0}, {30, 10}}, {0, 1, 2, 3});
    GR_CurveIntersectionList records;
    // The segment crosses each zigzag leg at its midpoint, y = 5, that is at x = 5, 15 and 25;
    // along the 40-unit segment from x = -5 those are t = (x + 5) / 40, as checked below.
    ASSERT_EQ(zigzag.IntersectWith(GR_Segment2d({-5, 5}, {35, 5}), records), 3);
    const double expect[3] = {0.5, 1.5, 2.5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(records[i].first.t, expect[i]);
        EXPECT_NEAR(records[i].second.t, (10.0 * i + 5 + 5) / 40, 1e-12);
    }

    const GR_BezierPath2d across = MakePath({{5, -5}, {5, 20}, {25, 20}, {25, -5}}, {0, 1, 2, 3});
    records.clear();
    // Leg 0 meets across's rising leg at (5, 5), 10 of 25 units up from y = -5, giving 0.4; leg 2
    // meets across's falling leg at (25, 5), 15 of 25 units down from y = 20, giving 2.6.
    ASSERT_EQ(zigzag.Intersect(across, false, records), 2);
    EXPECT_DOUBLE_EQ(records[0].first.t, 0.5);
    EXPECT_DOUBLE_EQ(records[0].second.t, 0.4);
    EXPECT_DOUBLE_EQ(records[1].first.t, 2.5);
    EXPECT_DOUBLE_EQ(records[1].second.t, 2.6);
}

TEST(GRBezierPathQueries, RangesTouchingAtAnExcludedEndAreRejected)
{
    const GR_BezierPath2d a = MakePath({{0, 0}, {10, 0}}, {0, 1});
    const GR_BezierPath2d b = MakePath({{10, -5}, {10, 5}}, {0, 1});
    GR_CurveIntersectionList records;
    // The range sets differ only in their last value; with 0, the end where b touches a is left
    // out.
    EXPECT_EQ(a.IntersectRanges(b, {0, 1, 1, 0}, {0, 1, 1, 1}, records), 0);
    EXPECT_EQ(a.GetRangeBox({0, 1, 1, 0}).maxXClosed, 0);
    EXPECT_EQ(a.IntersectRanges(b, {0, 1, 1, 1}, {0, 1, 1, 1}, records), 1);
}

TEST(GRBezierPathQueries, SelfIntersectionOfClosedPaths)
{
    GR_CurveIntersectionList records;
    EXPECT_EQ(kSquare.SelfIntersect({0, 4, 0, 0}, records), 0);

    const GR_BezierPath2d figureEight = Polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    ASSERT_EQ(figureEight.SelfIntersect({0, 4, 0, 0}, records), 1);
    // Legs 0 and 2 are the two diagonals, which cross at their midpoints, (5, 5).
    EXPECT_DOUBLE_EQ(records[0].first.t, 0.5);
    EXPECT_DOUBLE_EQ(records[0].second.t, 2.5);
    EXPECT_EQ(records[0].first.point, GR_Point2d(5, 5));

    // A single looping segment reports its loop with path parameters.
    const GR_BezierPath2d loop =
        MakePath({{-10, 0}, {0, 0}, {90, 90}, {-30, 90}, {60, 0}}, {0, 1, 4});
    records.clear();
    ASSERT_GE(loop.SelfIntersect({0, 2, 1, 1}, records), 1);
    // The crossing lies within the cubic segment 1, past the leading line, and the pair is ordered
    // with the smaller t first.
    EXPECT_GT(records[0].first.t, 1.0);
    EXPECT_LT(records[0].first.t, records[0].second.t);
}

TEST(GRBezierPathQueries, ContainmentByWindingRule)
{
    // Twice around the same square.
    GR_BezierPath2d twice = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const char* name;
        const GR_BezierPath2d* path;
        GR_Point2d q;
        bool nonZero, evenOdd;
    };
    const Case cases[] = {
        {"square, inside", &kSquare, {5, 5}, true, true},
        {"square, outside the box", &kSquare, {-1, 5}, false, false},
        {"square, level with a corner", &kSquare, {5, 0.5}, true, true},
        {"winding twice", &twice, {5, 5}, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.path->ContainsPoint(c.q, true), c.nonZero) << c.name;
        EXPECT_EQ(c.path->ContainsPoint(c.q, false), c.evenOdd) << c.name;
    }
    bool endHit = true;
    double minT = 99;
    // Each lap crosses x = 10 once; minT gets the first hit, (10 - 5) / 11 along the segment, and
    // endHit is overwritten with false.
    EXPECT_EQ(std::abs(twice.CountCrossings(GR_Segment2d({5, 5}, {16, 5}), endHit, minT)), 8);
    EXPECT_FALSE(endHit);
    EXPECT_DOUBLE_EQ(minT, 5.0 / 11);
}

TEST(GRBezierPathQueries, InsideAndOutside)
{
    const GR_BezierPath2d inner = Polygon({{2, 2}, {8, 2}, {8, 8}, {2, 8}});
    const GR_BezierPath2d far = Polygon({{20, 0}, {30, 0}, {30, 10}});
    const GR_BezierPath2d touchingInside = Polygon({{5, 5}, {10, 7}, {5, 9}});
    const GR_BezierPath2d sharingAnEdge = Polygon({{2, 0}, {8, 0}, {8, 5}, {2, 5}});
    const GR_BezierPath2d neighbour = Polygon({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
    // Every anchor inside, but the curve bulges out through the top.
    GR_BezierPath2d bulging = MakePath({{2, 5}, {2, 20}, {8, 20}, {8, 5}}, {0, 3});
    // The cubic peaks at (5 + 3·20 + 3·20 + 5) / 8 = 16.25 for t = 0.5, above the square's top at
    // 10.
    bulging.AddLine({8, 5}, {2, 5});

    struct Case {
        const char* name;
        const GR_BezierPath2d* a;
        const GR_BezierPath2d* b;
        bool inside, outside;
    };
    const Case cases[] = {
        {"nested", &inner, &kSquare, true, false},
        // Outside only asks whether the outlines stay apart and the first
        // point lies out of the other path.
        {"container", &kSquare, &inner, false, true},
        {"far apart", &far, &kSquare, false, true},
        {"touching from inside", &touchingInside, &kSquare, false, false},
        {"sharing an edge", &sharingAnEdge, &kSquare, false, false},
        {"neighbours", &neighbour, &kSquare, false, false},
        {"neighbours, other way", &kSquare, &neighbour, false, false},
        {"bulging", &bulging, &kSquare, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->IsInside(*c.b, true), c.inside) << c.name;
        EXPECT_EQ(c.a->IsOutside(*c.b, true), c.outside) << c.name;
    }
    const GR_BezierPath2d empty;
    EXPECT_FALSE(empty.IsInside(kSquare, true));
    EXPECT_FALSE(kSquare.IsOutside(empty, true));
}

TEST(GRBezierPathQueries, FindNearest)
{
    const GR_BezierPath2d path = MakePath({{0, 0}, {10, 0}, {10, 10}}, {0, 1, 2});
    double best = 0, t = -7;
    // best is an in-out bound: starting at 0, no point can be nearer, so the call reports false
    // and leaves t untouched.
    EXPECT_FALSE(path.FindNearest({3, 3}, best, t));
    EXPECT_EQ(t, -7);

    best = 1e300;
    ASSERT_TRUE(path.FindNearest({12, 4}, best, t));
    EXPECT_DOUBLE_EQ(t, 1.4);
    // The nearest point to (12, 4) is (10, 4) on segment 1 at local parameter 0.4, so t = 1.4;
    // best comes back as the squared distance 2² = 4.
    EXPECT_DOUBLE_EQ(best, 4.0);
    // Not better than what is already known.
    best = 3.0;
    EXPECT_FALSE(path.FindNearest({12, 4}, best, t));
    EXPECT_FALSE(GR_BezierPath2d().FindNearest({0, 0}, best, t));
}
