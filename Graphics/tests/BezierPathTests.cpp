/*
 * Checks GR_BezierPath2d, whose anchors index a flat point list so that each anchor gap is a
 * segment's degree: 1 a line, 2 a quadratic, 3 a cubic. A path parameter's whole part picks the
 * segment and its fraction is the local parameter, so 2.25 lies at 0.25 along the third segment.
 * Paths come from MakePath or MakeCurve and are compared with SamePath, or with ExpectNear where
 * arithmetic rounds.
 */
#include "support/PathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A line, a quadratic and a cubic: anchors at 0, 1, 3, 6.
GR_BezierPath2d ThreeSegments()
{
    return MakePath({{0, 0}, {10, 0}, {15, 10}, {20, 0}, {25, -10}, {35, 10}, {40, 0}}, {0, 1, 3, 6});
}

void ExpectNear(const GR_Point2d& a, const GR_Point2d& b, double tol = 1e-4)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

} // namespace

TEST(GRBezierPath2d, AddSegmentStartsAtTheStoredAnchor)
{
    GR_BezierPath2d path;
    path.AddSegment(MakeCurve({{1, 1}, {2, 3}, {4, 3}}));
    EXPECT_EQ(path.points.size(), 3u);
    EXPECT_EQ(path.anchors, (std::vector<uint16_t>{0, 2}));
    // The new segment's first point differs from the last anchor and is dropped.
    path.AddSegment(MakeCurve({{9, 9}, {5, 0}}));
    EXPECT_EQ(path.points.size(), 4u);
    EXPECT_EQ(path.anchors, (std::vector<uint16_t>{0, 2, 3}));
    EXPECT_EQ(path.GetPoint(3), GR_Point2d(5, 0));
    path.AddLine(GR_Point2d(-1, -1), GR_Point2d(6, 6));
    EXPECT_EQ(path.PointCount(), 5);
}

TEST(GRBezierPath2d, AppendJoinsAtTheSharedPointOnce)
{
    const GR_BezierPath2d ab = MakePath({{0, 0}, {5, 5}}, {0, 1});
    const GR_BezierPath2d bc = MakePath({{5, 5}, {6, 8}, {10, 0}}, {0, 2});
    GR_BezierPath2d empty;
    empty.Append(bc);
    EXPECT_TRUE(SamePath(empty, bc));

    GR_BezierPath2d joined = ab;
    joined.Append(bc);
    EXPECT_EQ(joined.points.size(), 4u);
    // The shared (5,5) is stored once and bc's anchors {0, 2} shift by 1 to give {0, 1, 3}.
    EXPECT_EQ(joined.anchors, (std::vector<uint16_t>{0, 1, 3}));

    // A path ending at B joined with the reversed line A-B gives ..., B, A.
    const GR_BezierPath2d lineAB = MakePath({{1, 2}, {3, 4}}, {0, 1});
    GR_BezierPath2d toB = MakePath({{7, 7}, {3, 4}}, {0, 1});
    toB.AppendReversed(lineAB);
    EXPECT_EQ(toB.points.size(), 3u);
    EXPECT_EQ(toB.GetPoint(1), GR_Point2d(3, 4));
    EXPECT_EQ(toB.GetPoint(2), GR_Point2d(1, 2));
    EXPECT_EQ(toB.anchors, (std::vector<uint16_t>{0, 1, 2}));

    GR_BezierPath2d fromEmpty;
    fromEmpty.AppendReversed(ThreeSegments());
    GR_BezierPath2d reversed = ThreeSegments();
    reversed.Reverse();
    EXPECT_TRUE(SamePath(fromEmpty, reversed));
}

TEST(GRBezierPath2d, ReverseTwiceRestores)
{
    const GR_BezierPath2d path = ThreeSegments();
    GR_BezierPath2d r = path;
    r.Reverse();
    // Gaps 1, 2, 3 become 3, 2, 1, so anchor i maps to 6 - i in reverse order.
    EXPECT_EQ(r.anchors, (std::vector<uint16_t>{0, 3, 5, 6}));
    EXPECT_EQ(r.GetPoint(0), GR_Point2d(40, 0));
    r.Reverse();
    EXPECT_TRUE(SamePath(r, path));
    // dest starts non-empty, so the match shows GetReversed replaces its contents.
    GR_BezierPath2d dest = MakePath({{1, 1}}, {0});
    path.GetReversed(dest);
    dest.Reverse();
    EXPECT_TRUE(SamePath(dest, path));
}

TEST(GRBezierPath2d, InsertAnchorsRemapsTheList)
{
    const GR_BezierPath2d original = MakePath({{0, 0}, {0, 100}, {100, 100}, {100, 0}}, {0, 3});
    GR_BezierPath2d path = original;
    // 1.0 is already the segment's end anchor, so nothing is inserted.
    EXPECT_FALSE(path.InsertAnchorAt(1.0));
    EXPECT_TRUE(SamePath(path, original));

    std::vector<double> params{0.5, 0.25};
    // Unsorted parameters are accepted and each is rewritten in place to its new anchor index: 0.5
    // to 2.0, 0.25 to 1.0.
    EXPECT_TRUE(path.InsertAnchorsAt(params));
    EXPECT_EQ(params, (std::vector<double>{2.0, 1.0}));
    ASSERT_EQ(path.SegmentCount(), 3);
    const GR_Bezier2d curve = original.GetSegment(0);
    ExpectNear(path.PointAt(2.0), curve.Evaluate(0.5));
    ExpectNear(path.PointAt(1.0), curve.Evaluate(0.25));
    // For example t = 0.3 maps to 1 + 0.05 / 0.25 = 1.2 and t = 0.7 to 2 + 0.2 / 0.5 = 2.4.
    for (double t : {0.1, 0.3, 0.7, 0.9}) {
        // The geometry is kept: map the parameter onto the new segments.
        const double mapped = t < 0.25 ? t / 0.25 : (t < 0.5 ? 1 + (t - 0.25) / 0.25 : 2 + (t - 0.5) / 0.5);
        ExpectNear(path.PointAt(mapped), curve.Evaluate(t));
    }
    // Whole numbers name existing anchors and are refused.
    std::vector<double> integral{1.0, 2.0};
    EXPECT_FALSE(path.InsertAnchorsAt(integral));
}

TEST(GRBezierPath2d, SplitAndTruncateAgreeWithTheOriginal)
{
    const GR_BezierPath2d path = ThreeSegments();
    // 1.0 is an existing anchor, 1.5 lies in the quadratic and 2.25 in the cubic.
    for (double t : {1.0, 1.5, 2.25}) {
        GR_BezierPath2d head, tail;
        path.Split(t, head, tail);
        ExpectNear(head.GetAnchorPoint(head.AnchorCount() - 1), path.PointAt(t));
        ExpectNear(tail.GetAnchorPoint(0), path.PointAt(t));
        GR_BezierPath2d after = path;
        after.TruncateAfter(t);
        EXPECT_TRUE(SamePath(after, head)) << t;
        GR_BezierPath2d before = path;
        before.TruncateBefore(t);
        EXPECT_TRUE(SamePath(before, tail)) << t;
        EXPECT_EQ(before.anchors[0], 0);
    }
}

TEST(GRBezierPath2d, SubPathInEitherOrder)
{
    GR_BezierPath2d a = ThreeSegments();
    GR_BezierPath2d b = ThreeSegments();
    // Bounds in either order give the same two segments, from 0.25 on the line to 1.5 in the
    // quadratic.
    a.GetSubPath(1.5, 0.25);
    b.GetSubPath(0.25, 1.5);
    EXPECT_TRUE(SamePath(a, b));
    EXPECT_EQ(a.SegmentCount(), 2);
    ExpectNear(a.GetAnchorPoint(0), ThreeSegments().PointAt(0.25));
    ExpectNear(a.GetAnchorPoint(2), ThreeSegments().PointAt(1.5));

    GR_BezierPath2d inside = ThreeSegments();
    inside.GetSubPath(2.75, 2.25);
    // Bounds inside one cubic leave a single cubic reparametrised so its local 0.5 is 2.25 + 0.5 ×
    // 0.5 = 2.5.
    ASSERT_EQ(inside.SegmentCount(), 1);
    EXPECT_EQ(inside.anchors, (std::vector<uint16_t>{0, 3}));
    ExpectNear(inside.GetAnchorPoint(0), ThreeSegments().PointAt(2.25));
    ExpectNear(inside.GetAnchorPoint(1), ThreeSegments().PointAt(2.75));
    ExpectNear(inside.PointAt(0.5), ThreeSegments().PointAt(2.5));
}

TEST(GRBezierPath2d, PointInfoRoundsAnchorsButPointAtDoesNot)
{
    const GR_BezierPath2d path = MakePath({{0.1, 0.2}, {10, 0}, {20, 5.3}}, {0, 1, 2});
    // The first anchor has no in-tangent and the last no out-tangent; an inner anchor's tangents
    // are its two lines' difference vectors, taken from unrounded points.
    const GR_CurvePoint2d first = path.GetPointInfo(0);
    EXPECT_EQ(first.inTangent, GR_Point2d());
    // GetPointInfo snaps the anchor to a 1/1024 grid: 0.1 × 1024 = 102.4 rounds to 102 and 0.2 ×
    // 1024 = 204.8 to 205, while PointAt returns the stored float values.
    EXPECT_EQ(first.point, GR_Point2d(102.0 / 1024, 205.0 / 1024));
    EXPECT_EQ(path.PointAt(0), GR_Point2d(0.1f, 0.2f));
    const GR_CurvePoint2d last = path.GetPointInfo(2);
    EXPECT_EQ(last.outTangent, GR_Point2d());
    EXPECT_EQ(last.t, 2.0);
    const GR_CurvePoint2d inner = path.GetPointInfo(1);
    EXPECT_EQ(inner.inTangent, GR_Point2d(10, 0) - GR_Point2d(0.1f, 0.2f));
    EXPECT_EQ(inner.outTangent, GR_Point2d(10, 5.3f));
    EXPECT_EQ(path.GetPointInfo(1.5).t, 1.5);
}

TEST(GRBezierPath2d, StraightenLinesAndReplaceSegment)
{
    // A flat cubic, a quadratic whose control point lies beyond its end, and
    // a closed quadratic.
    GR_BezierPath2d path = MakePath(
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {6, 0}, {5, 0}, {4, 1}, {5, 0}}, {0, 3, 5, 7});
    // Only the flat cubic becomes a line, so later anchors drop by 2; the quadratic reaching x =
    // 5.25 at t = 0.75 and the closed one stay.
    path.StraightenLines();
    EXPECT_EQ(path.anchors, (std::vector<uint16_t>{0, 1, 3, 5}));
    EXPECT_EQ(path.GetPoint(1), GR_Point2d(3, 0));
    EXPECT_EQ(path.GetPoint(2), GR_Point2d(6, 0));

    // The new cubic adds two points, moving later anchors up by 2, so old point 2, (6,0), is now
    // point 4.
    path.ReplaceSegment(0, MakeCurve({{0, 0}, {1, 2}, {2, 2}, {3, 0}}));
    EXPECT_EQ(path.anchors, (std::vector<uint16_t>{0, 3, 5, 7}));
    EXPECT_EQ(path.GetPoint(1), GR_Point2d(1, 2));
    EXPECT_EQ(path.GetPoint(4), GR_Point2d(6, 0));
}
