// Strokes and line styles: snapping to the grid, tangents, degeneracy and
// the orders that tools rely on.

#include "support/VectorTestSupport.h"

#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <memory>

// Every expected value is a whole multiple of 0.0009765625, and both half-way inputs go up:
// 0.00048828125 becomes 0.0009765625 and -0.00048828125 becomes 0. Likewise 1.0007 lies 0.7168 of
// a step past 1.0 and so becomes 1.0009765625, while -3.0009765625 is already on the grid and
// stays.
TEST(Stroke, SnapsHalfGridStepsUpward)
{
    struct Case {
        double in;
        float out;
    } cases[] = {
        {0.00048828125, 0.0009765625f},
        {-0.00048828125, 0.0f},
        {0.0004, 0.0f},
        {1.0007, 1.0009765625f},
        {-3.0009765625, -3.0009765625f},
    };
    for (const Case& c : cases) {
        // The temporary unique_ptr owns the stroke MakeLine returns and deletes it once the copy
        // is made, so only s lives on.
        GR_VectorStroke s(*std::unique_ptr<GR_VectorStroke>(MakeLine(c.in, 0.0, 5.0, 5.0)));
        GR_BezierPath2d path;
        path.AddLine(GR_Point2d(c.in, 0.0), GR_Point2d(5.0, 5.0));
        // The check reads the first point after SetGeometry and compares exactly, so the stored
        // float must be the grid value itself, not just close to it.
        s.SetGeometry(path);
        EXPECT_EQ(s.GetPath().points[0].x, c.out) << c.in;
    }
}

// The four control points are evenly spaced on the x axis. The stroke keeps one segment but stores
// it as a line, and each end's tangent points outward from the stroke: the start toward -x and the
// end toward +x.
TEST(Stroke, StraightensFlatCurvesAndComputesTangentsPointingAway)
{
    GR_BezierPath2d path;
    GR_Bezier2d cubic;
    cubic.degree = 3;
    cubic.points[0] = GR_Point2d(0, 0);
    cubic.points[1] = GR_Point2d(1, 0);
    cubic.points[2] = GR_Point2d(2, 0);
    cubic.points[3] = GR_Point2d(3, 0);
    path.AddSegment(cubic);
    GR_VectorStroke s(path);
    EXPECT_EQ(s.GetPath().SegmentCount(), 1);
    // The gap between neighbouring anchors is the number of points a segment spans after its
    // first: 1 for a line, 3 for a cubic.
    EXPECT_EQ(s.GetPath().anchors[1] - s.GetPath().anchors[0], 1) << "flat cubic becomes a line";
    EXPECT_LT(s.GetTangent(0).x, 0.0);
    EXPECT_EQ(s.GetTangent(0).y, 0.0);
    EXPECT_GT(s.GetTangent(1).x, 0.0);
    EXPECT_EQ(s.IsDegenerate(), 0);
}

// Both segments are kept, so the point-sized first segment stays in the path. The start tangent is
// still taken from the first segment with length, which goes up from (1,1) to (1,4), and points
// the other way, toward -y.
TEST(Stroke, StartTangentSkipsSegmentsThatArePoints)
{
    GR_BezierPath2d path;
    path.AddLine(GR_Point2d(1, 1), GR_Point2d(1, 1));
    path.AddLine(GR_Point2d(1, 1), GR_Point2d(1, 4));
    GR_VectorStroke s(path);
    ASSERT_EQ(s.GetPath().SegmentCount(), 2);
    EXPECT_EQ(s.GetTangent(0).x, 0.0);
    EXPECT_LT(s.GetTangent(0).y, 0.0);
    EXPECT_GT(s.GetTangent(1).y, 0.0);
    EXPECT_EQ(s.IsDegenerate(), 0);
}

TEST(Stroke, DegenerateStrokes)
{
    GR_VectorStroke empty;
    EXPECT_EQ(empty.IsDegenerate(), 1);
    GR_BezierPath2d point;
    point.AddLine(GR_Point2d(2, 2), GR_Point2d(2, 2));
    EXPECT_EQ(GR_VectorStroke(point).IsDegenerate(), 1);
    // Points closer than half a grid step collapse onto one grid point.
    GR_BezierPath2d tiny;
    tiny.AddLine(GR_Point2d(0, 0), GR_Point2d(0.0001, 0.0001));
    EXPECT_EQ(GR_VectorStroke(tiny).IsDegenerate(), 1);
}

// After AddStroke returns 1 the stroke has a link at its first end. A copy keeps its tangent and
// layer but has both end links null.
TEST(Stroke, CopyKeepsTangentsAndDropsRingLinks)
{
    GR_Layer layer;
    GR_VectorStroke* s = MakeLine(0, 0, 4, 0);
    ASSERT_EQ(layer.AddStroke(s), 1);
    ASSERT_FALSE(s->endLinks[0].IsNull());
    // A tangent no horizontal line would give, so the equality below shows it was copied rather
    // than worked out again.
    s->startTangent = UT_Point2f{9.0f, 9.0f};
    GR_VectorStroke copy(*s);
    EXPECT_TRUE(copy.endLinks[0].IsNull());
    EXPECT_TRUE(copy.endLinks[1].IsNull());
    EXPECT_EQ(copy.startTangent.x, 9.0f);
    EXPECT_EQ(copy.layer, s->layer);
}

// GR_VectorStrokeLess compares point counts first, so three points come before four even with far
// larger coordinates. With equal counts the coordinates decide: the end at (1,5) comes before
// (1,6). Equal strokes are less in neither order, as a strict weak order needs.
TEST(Stroke, GeometryOrderPutsFewerPointsFirst)
{
    std::unique_ptr<GR_VectorStroke> three(MakePolyline({{100, 100}, {200, 100}, {300, 50}}));
    std::unique_ptr<GR_VectorStroke> four(MakePolyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    const GR_VectorStrokeLess less;
    EXPECT_TRUE(less(three.get(), four.get()));
    EXPECT_FALSE(less(four.get(), three.get()));
    std::unique_ptr<GR_VectorStroke> a(MakeLine(0, 0, 1, 5));
    std::unique_ptr<GR_VectorStroke> b(MakeLine(0, 0, 1, 6));
    std::unique_ptr<GR_VectorStroke> b2(MakeLine(0, 0, 1, 6));
    EXPECT_TRUE(less(a.get(), b.get()));
    EXPECT_FALSE(less(b.get(), b2.get()));
    EXPECT_FALSE(less(b2.get(), b.get()));
}
