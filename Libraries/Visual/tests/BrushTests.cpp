/*
 * Checks the brush drawing code against a canvas that records each draw call instead of
 * rasterizing it. GR_DrawBrushSegment is tested for the filled outline it builds around two end
 * circles and the centre line it adds. GR_PressureProfile is tested for piecewise-linear
 * evaluation, its segment-index cache and smoothing. GR_BrushPath is tested for how it records,
 * fits, renders and bounds a stroke. The segment tests pick recorded draws by op name and measure
 * vertex distances to the end centres. The BrushView fixture routes a CGraphicOps with a 200 by
 * 100 device view into the recording canvas, so brush points go through its device-to-world
 * mapping.
 */
#include "Brush/GR_BrushPath.h"
#include "Brush/GR_BrushSegment.h"
#include "Brush/GR_PressureProfile.h"

#include "support/RecordingCanvas.h"

#include "Geometry/UT_Rect.h"
#include "Types/WinRect.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Dist(const UT_Vector3& v, const GR_Point2d& c)
{
    return std::hypot(v.x - c.x, v.y - c.y);
}

// Keeps recording order; the pointers point into canvas.draws, so they hold only while that vector
// is neither grown nor destroyed.
std::vector<const RecordedDraw*> DrawsOf(const RecordingCanvas& canvas, const std::string& op)
{
    std::vector<const RecordedDraw*> found;
    for (const RecordedDraw& d : canvas.draws)
        if (d.op == op)
            found.push_back(&d);
    return found;
}

// The view matrices are rebuilt only after the canvas and the view rectangle are set, before any
// test converts a point.
struct BrushView : ::testing::Test {
    BrushView()
    {
        ops.SetCanvas(&canvas);
        ops.SetViewRect(RECT{0, 0, 200, 100});
        ops.UpdateViewMatrices();
    }
    // Declared before ops, so it is built before and destroyed after the CGraphicOps that holds a
    // pointer to it.
    RecordingCanvas canvas;
    CGraphicOps ops;
};

} // namespace

TEST(GRDrawBrushSegment, EqualCirclesGiveTheThirtyTwoVertexHull)
{
    RecordingCanvas canvas;
    const GR_Point2d p0(5, 5), p1(15, 5);
    GR_DrawBrushSegment(canvas, p0, p1, 1.0, 1.0);
    const auto fans = DrawsOf(canvas, "DrawTriangleFan");
    ASSERT_EQ(fans.size(), 1u);
    const VS_VertexArray& v = fans[0]->vertices;
    ASSERT_EQ(v.size(), 32u);
    // The fan starts on the p1 cap at angle zero: x is 15 + 1 = 16 and y is 5.
    EXPECT_NEAR(v[0].x, 16.0, 1e-6);
    EXPECT_NEAR(v[0].y, 5.0, 1e-6);
    // Each vertex is counted for whichever cap it lies on, within 1e-5 of radius 1. The centres
    // are 10 apart, so no vertex can count twice, and 16 + 16 = 32 means every vertex is on a cap.
    int atP0 = 0, atP1 = 0;
    for (const UT_Vector3& p : v) {
        EXPECT_EQ(p.z, 0.0f);
        if (std::fabs(Dist(p, p0) - 1.0) < 1e-5)
            ++atP0;
        if (std::fabs(Dist(p, p1) - 1.0) < 1e-5)
            ++atP1;
    }
    // 14 directions with positive x and 2 tangent points at each cap.
    EXPECT_EQ(atP1, 16);
    EXPECT_EQ(atP0, 16);
    // Counter-clockwise: the signed area of the fan outline is positive.
    double area = 0;
    // Shoelace sum, twice the signed area, pairing each vertex with the next and wrapping the last
    // back to the first.
    for (size_t i = 0; i < v.size(); ++i) {
        const UT_Vector3& a = v[i];
        const UT_Vector3& b = v[(i + 1) % v.size()];
        area += double(a.x) * b.y - double(b.x) * a.y;
    }
    EXPECT_GT(area, 0.0);
    const auto lines = DrawsOf(canvas, "DrawLines");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->vertices, (VS_VertexArray{UT_Vector3(5, 5, 0), UT_Vector3(15, 5, 0)}));
    EXPECT_EQ(canvas.lineWidth, 1);
}

TEST(GRDrawBrushSegment, NestedCirclesDrawTheLargerDisc)
{
    // In each case one circle lies inside the other; for example, centres 1 apart with radii 6 and
    // 2 fit because 1 + 2 ≤ 6. Only the larger circle is expected, drawn around its own centre.
    struct Case {
        GR_Point2d p0, p1;
        double r0, r1;
        GR_Point2d centre;
        double r;
    } cases[] = {
        {{3, 4}, {3, 4}, 2.0, 5.0, {3, 4}, 5.0},
        {{3, 4}, {3, 4}, 5.0, 2.0, {3, 4}, 5.0},
        {{0, 0}, {1, 0}, 6.0, 2.0, {0, 0}, 6.0},
        {{0, 0}, {1, 0}, 2.0, 6.0, {1, 0}, 6.0},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        GR_DrawBrushSegment(canvas, c.p0, c.p1, c.r0, c.r1);
        const auto fans = DrawsOf(canvas, "DrawTriangleFan");
        ASSERT_EQ(fans.size(), 1u);
        // 28 vertices rather than the 32 of a hull, so this is a plain circle.
        ASSERT_EQ(fans[0]->vertices.size(), 28u);
        for (const UT_Vector3& p : fans[0]->vertices)
            EXPECT_NEAR(Dist(p, c.centre), c.r, 1e-5);
        EXPECT_EQ(DrawsOf(canvas, "DrawLines").size(), 1u);
    }
}

TEST(GRDrawBrushSegment, UnequalRadiiTouchBothCircles)
{
    RecordingCanvas canvas;
    const GR_Point2d p0(0, 0), p1(20, 7);
    GR_DrawBrushSegment(canvas, p0, p1, 2.0, 5.0);
    const auto fans = DrawsOf(canvas, "DrawTriangleFan");
    ASSERT_EQ(fans.size(), 1u);
    ASSERT_EQ(fans[0]->vertices.size(), 32u);
    for (const UT_Vector3& p : fans[0]->vertices) {
        // The centres are hypot(20, 7) ≈ 21.2 apart, far more than 5 − 2, so a hull is drawn;
        // every vertex, tangent points included, must sit on one of the caps.
        const bool onCap = std::fabs(Dist(p, p0) - 2.0) < 1e-4 || std::fabs(Dist(p, p1) - 5.0) < 1e-4;
        EXPECT_TRUE(onCap) << p.x << "," << p.y;
    }
}

TEST(GRPressureProfile, EvaluationAndCache)
{
    GR_PressureProfile one;
    // AddPoint takes the value first and the position second; with a single point, that value
    // holds at every position.
    one.AddPoint(0.7, 3.0);
    for (double t : {-5.0, 0.0, 3.0, 100.0})
        EXPECT_FLOAT_EQ(one.Evaluate(t), 0.7f);

    GR_PressureProfile p;
    p.AddPoint(1.0, 0.0);
    p.AddPoint(3.0, 1.0);
    // The midpoint between value 1 at 0 and value 3 at 1 gives 2; beyond either end, the end value
    // holds.
    EXPECT_FLOAT_EQ(p.Evaluate(0.5), 2.0f);
    EXPECT_FLOAT_EQ(p.Evaluate(-1.0), 1.0f);
    EXPECT_FLOAT_EQ(p.Evaluate(1.0), 3.0f);
    EXPECT_FLOAT_EQ(p.Evaluate(9.0), 3.0f);

    // Same position twice: one point with the larger value.
    p.AddPoint(0.5, 1.0);
    p.AddPoint(5.0, 1.0);
    ASSERT_EQ(p.Points().size(), 2u);
    EXPECT_FLOAT_EQ(p.Points().back().value, 5.0f);

    GR_PressureProfile q;
    q.AddPoint(0.0, 0.0);
    q.AddPoint(1.0, 1.0);
    q.AddPoint(1.0, 2.0); // equal ends: the left value
    q.AddPoint(4.0, 3.0);
    q.AddPoint(0.0, 4.0);
    // Positions 0 to 4 hold the values 0, 1, 1, 4, 0. The cache ends as the index of the left
    // point of the segment used: 3.5 gives 2 with index 3, and stepping back to 2.5 must lower the
    // index to 2.
    int32_t cache = 0;
    EXPECT_FLOAT_EQ(q.EvaluateCached(cache, 0.5), 0.5f);
    EXPECT_EQ(cache, 0);
    EXPECT_FLOAT_EQ(q.EvaluateCached(cache, 1.5), 1.0f);
    EXPECT_EQ(cache, 1);
    EXPECT_FLOAT_EQ(q.EvaluateCached(cache, 3.5), 2.0f);
    EXPECT_EQ(cache, 3);
    EXPECT_FLOAT_EQ(q.EvaluateCached(cache, 2.5), 2.5f);
    EXPECT_EQ(cache, 2);
    // An index that is negative, past the end, or on the last point (which has no segment to its
    // right) must still give the right value.
    for (int32_t junk : {-7, 99, 4})
        EXPECT_FLOAT_EQ(q.EvaluateCached(junk, 3.5), 2.0f);
}

TEST(GRPressureProfile, Smoothing)
{
    auto values = [](const GR_PressureProfile& p) {
        std::vector<float> v;
        for (const auto& pt : p.Points())
            v.push_back(pt.value);
        return v;
    };
    GR_PressureProfile p;
    p.AddPoint(0, 0);
    p.AddPoint(0, 1);
    p.AddPoint(3, 2);
    // A copy, so that calls with a zero argument can be compared against the unsmoothed values.
    GR_PressureProfile unchanged = p;
    unchanged.Smooth(0, 3);
    unchanged.Smooth(4, 0);
    EXPECT_EQ(values(unchanged), values(p));
    // The values 0, 0, 3 become 0, 1, 2, and the position of the last point is left at 2.
    p.Smooth(1, 1);
    EXPECT_EQ(values(p), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(p.Points()[2].position, 2.0f);
}

TEST_F(BrushView, RecordsPointsOnceAndMeasuresLength)
{
    GR_BrushPath brush;
    brush.SetWidthRange(2, 10);
    brush.AddPoint(ops, POINT{10, 10}, 0.5);
    brush.AddPoint(ops, POINT{10, 10}, 0.5);
    EXPECT_EQ(brush.path.PointCount(), 1);
    EXPECT_EQ(brush.length, 0.0);
    brush.AddPoint(ops, POINT{40, 10}, 0.5);
    brush.AddPoint(ops, POINT{40, 50}, 0.5);
    ASSERT_EQ(brush.path.PointCount(), 3);
    ASSERT_EQ(brush.path.AnchorCount(), 3);
    const GR_Point2d a = ops.DeviceToWorld(GR_Point2d(10, 10));
    const GR_Point2d c = ops.DeviceToWorld(GR_Point2d(40, 50));
    const GR_Point2d b = ops.DeviceToWorld(GR_Point2d(40, 10));
    // The length sums world-space distances between consecutive kept points: 30 and then 40 device
    // pixels, each converted through DeviceToWorld.
    EXPECT_NEAR(brush.length, std::hypot(b.x - a.x, b.y - a.y) + std::hypot(c.x - b.x, c.y - b.y), 1e-3);

    // Pressure 0.5 everywhere: every segment has radius 6.
    brush.Render(ops);
    // The radius is 2 + 0.5 × (10 − 2) = 6, and there is one fan for each pair of neighbouring
    // points.
    const auto fans = DrawsOf(canvas, "DrawTriangleFan");
    ASSERT_EQ(fans.size(), 2u);
    for (int s = 0; s < 2; ++s)
        for (const UT_Vector3& p : fans[size_t(s)]->vertices) {
            const double r = std::min(Dist(p, brush.path.GetPoint(s)), Dist(p, brush.path.GetPoint(s + 1)));
            EXPECT_NEAR(r, 6.0, 1e-3);
        }
}

TEST_F(BrushView, SinglePointIsADotAndBounds)
{
    GR_BrushPath brush;
    EXPECT_EQ(brush.GetDeviceBounds(ops), UT_Rect());
    brush.SetWidthRange(1, 4);
    brush.AddPoint(ops, POINT{50, 30}, 1.0);
    // Pressure 1 with the range 1 to 4 gives radius 4, and both render calls draw the lone point
    // as the same 28-vertex circle.
    brush.Render(ops);
    brush.RenderLastSegment(ops);
    const auto fans = DrawsOf(canvas, "DrawTriangleFan");
    ASSERT_EQ(fans.size(), 2u);
    EXPECT_EQ(fans[0]->vertices, fans[1]->vertices);
    ASSERT_EQ(fans[0]->vertices.size(), 28u);
    EXPECT_NEAR(Dist(fans[0]->vertices[0], brush.path.GetPoint(0)), 4.0, 1e-4);

    const GR_BezierPath2d before = brush.path;
    brush.Fit(ops, 1.0);
    EXPECT_EQ(brush.path.points, before.points);

    const UT_Rect r = brush.GetDeviceBounds(ops);
    // The expected margin around device point (50, 30) is the radius 4 converted by GetPixelSize
    // and rounded through float, plus 2.
    const double m = double(float(ops.GetPixelSize(4))) + 2.0;
    EXPECT_NEAR(r.x0, 50 - m, 1e-6);
    EXPECT_NEAR(r.x1, 50 + m, 1e-6);
    EXPECT_NEAR(r.y0, 30 - m, 1e-6);
    EXPECT_NEAR(r.y1, 30 + m, 1e-6);
}

TEST_F(BrushView, FittedStrokeRendersAlongItsCurves)
{
    GR_BrushPath brush;
    brush.SetWidthRange(0, 3);
    // 41 samples, 4 pixels apart, follow a sine of amplitude 30 while the pressure rises from 0 to
    // 1.
    for (int i = 0; i <= 40; ++i)
        brush.AddPoint(ops, POINT{20 + i * 4, int32_t(50 + 30 * std::sin(i / 8.0))}, i / 40.0);
    const double length = brush.length;
    brush.Fit(ops, 1.0);
    // Fitting adds control points between anchors but keeps the length measured from the raw
    // samples.
    EXPECT_GT(brush.path.PointCount(), brush.path.AnchorCount());
    EXPECT_EQ(brush.length, length);
    brush.Render(ops);
    const auto fans = DrawsOf(canvas, "DrawTriangleFan");
    ASSERT_GT(fans.size(), 10u);
    // The radius grows with the pressure: nothing at the start, 3 at the end.
    auto closest = [](const RecordedDraw& fan, const GR_Point2d& c, double r) {
        double best = 1e300;
        for (const UT_Vector3& p : fan.vertices)
            best = std::min(best, std::fabs(Dist(p, c) - r));
        return best;
    };
    EXPECT_LT(closest(*fans.front(), brush.path.GetPoint(0), 0.0), 1e-3);
    EXPECT_LT(closest(*fans.back(), brush.path.GetPoint(brush.path.PointCount() - 1), 3.0), 0.05);
}
