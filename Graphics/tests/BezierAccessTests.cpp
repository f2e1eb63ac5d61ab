// Walking segment ends around anchors and joints.

#include "support/VectorTestSupport.h"

#include "Vector/GR_BezierAccess.h"

#include <gtest/gtest.h>

#include <set>

TEST(BezierAccess, InnerAnchorStepsAreTheirOwnInverse)
{
    GR_Layer layer;
    GR_VectorStroke* s = MakePolyline({{0, 0}, {5, 0}, {5, 5}, {9, 9}});
    layer.AddStroke(s);
    // Index 1 of the four-point polyline starts at the inner anchor (5,0), where exactly two
    // segment ends meet, so Next and Previous both give the other one and two steps come back.
    const GR_BezierAccess atSecond(GR_StrokeAccess(s, 0), 1);
    EXPECT_FALSE(atSecond.IsAtStrokeEnd());
    EXPECT_EQ(atSecond.GetStartPoint(), GR_Point2d(5, 0));
    const GR_BezierAccess next = atSecond.Next();
    EXPECT_EQ(next, GR_BezierAccess(GR_StrokeAccess(s, 1), 0));
    EXPECT_EQ(next.GetStartPoint(), GR_Point2d(5, 0));
    EXPECT_EQ(next.Next(), atSecond);
    EXPECT_EQ(atSecond.Previous(), next);
    EXPECT_EQ(atSecond.GetValence(), 2);
    EXPECT_EQ(atSecond.GetSegmentCount(), 3u);
}

TEST(BezierAccess, JointStepsVisitEverySegmentEndThere)
{
    GR_Layer layer;
    GR_VectorStroke* a = MakePolyline({{0, 0}, {4, 0}, {4, 4}});
    GR_VectorStroke* b = MakeLine(0, 0, 0, 5);
    GR_VectorStroke* c = MakeLine(-3, -3, 0, 0);
    // a and b start at (0,0) and c ends there, so the joint has valence 3 and three Next steps
    // visit each end once before returning to start; c is met by its only segment, index 0.
    for (GR_VectorStroke* s : {a, b, c})
        layer.AddStroke(s);
    const GR_BezierAccess start(GR_StrokeAccess(a, 0));
    EXPECT_TRUE(start.IsAtStrokeEnd());
    EXPECT_EQ(start.GetValence(), 3);
    std::set<std::pair<GR_VectorStroke*, uint32_t>> seen;
    GR_BezierAccess cur = start;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cur.GetStartPoint(), GR_Point2d(0, 0));
        seen.insert({cur.GetStroke(), cur.GetIndex()});
        // Previous undoes Next at every step of the walk.
        EXPECT_EQ(cur.Next().Previous(), cur);
        cur = cur.Next();
    }
    EXPECT_EQ(cur, start);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count({c, 0}), 1u);
}

TEST(BezierAccess, OneSegmentStrokeFromBothEnds)
{
    GR_Layer layer;
    GR_BezierPath2d path;
    GR_Bezier2d q;
    q.degree = 2;
    q.points[0] = GR_Point2d(0, 0);
    q.points[1] = GR_Point2d(2, 4);
    q.points[2] = GR_Point2d(4, 0);
    path.AddSegment(q);
    GR_VectorStroke* s = new GR_VectorStroke(path);
    layer.AddStroke(s);
    const GR_BezierAccess first(GR_StrokeAccess(s, 0));
    // Reversed moves to the far end (4,0) of the lone quadratic; both ends are stroke ends and see
    // its one control point (2,4) as handle.
    const GR_BezierAccess last = first.Reversed();
    EXPECT_TRUE(first.IsAtStrokeEnd());
    EXPECT_TRUE(last.IsAtStrokeEnd());
    EXPECT_EQ(last.GetStartPoint(), GR_Point2d(4, 0));
    EXPECT_EQ(first.GetHandlePoint(), GR_Point2d(2, 4));
    EXPECT_EQ(last.GetHandlePoint(), GR_Point2d(2, 4));
    EXPECT_TRUE(first.IsSameSegment(last));
    EXPECT_EQ(first.GetDegree(), 2u);
    GR_Bezier2d out;
    out.t0 = 0.25;
    // Filled from the far end, the curve still comes out in stroke order, and t0 keeps the 0.25
    // set above.
    last.FillBezier(out);
    EXPECT_EQ(out.degree, 2);
    EXPECT_EQ(out.points[0], GR_Point2d(0, 0)) << "stroke order whatever the direction";
    EXPECT_EQ(out.t0, 0.25);
    EXPECT_EQ(out.box.empty, 1);
}
