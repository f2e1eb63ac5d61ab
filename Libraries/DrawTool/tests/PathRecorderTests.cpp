// The gesture recorders: the rectangle is normalised whichever way it is
// dragged and reads back as a closed five-point outline in world units; the
// lasso keeps no repeated points, closes once at its start and, between two
// full redraws of the view, draws only its new segments.

#include "Recorders/DT_LassoRecorder.h"
#include "Recorders/DT_RectRecorder.h"
#include "support/RecordingCanvas.h"

#include "Geometry/GR_BezierPath2d.h"
#include "Tool/DT_ToolContext.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PathRecorderTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        ops.SetViewRect(RECT{0, 0, 200, 100});
        ops.SetZoom(2.0);
        ops.SetRotation(30.0);
        ops.UpdateViewMatrices();
        list.SetTarget(nullptr, &canvas);
        context.SetCanvasObjects(&list);
        context.SetOwner(&ops);
        // As the tool manager does around every event.
        ops.SetCanvas(&canvas);
    }

    std::vector<RecordedDraw> Draws(const std::string& op) const
    {
        std::vector<RecordedDraw> found;
        for (const RecordedDraw& d : canvas.draws)
            if (d.op == op)
                found.push_back(d);
        return found;
    }

    CGraphicOps ops;
    RecordingCanvas canvas;
    CCanvasObjList list;
    DT_BitmapToolContext context{nullptr, nullptr};
};

bool PathRecorderSame(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

} // namespace

TEST_F(PathRecorderTests, TheRectangleIsNormalisedWhicheverWayItIsDragged)
{
    struct Case {
        POINT press, current;
    };
    const Case cases[] = {
        {{10, 20}, {50, 70}}, {{50, 70}, {10, 20}}, {{50, 20}, {10, 70}}, {{10, 70}, {50, 20}}, {{30, 30}, {30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current.x << "," << c.current.y);
        DT_RectRecorder recorder;
        recorder.Begin(c.press);
        recorder.AddPoints(nullptr, 0);
        const POINT batch[2] = {{-500, -500}, c.current};
        recorder.AddPoints(batch, 2);
        const UT_Rect& r = recorder.GetDeviceRect();
        EXPECT_EQ(r.x0, std::min(c.press.x, c.current.x));
        EXPECT_EQ(r.x1, std::max(c.press.x, c.current.x));
        EXPECT_EQ(r.y0, std::min(c.press.y, c.current.y));
        EXPECT_EQ(r.y1, std::max(c.press.y, c.current.y));

        recorder.End(c.current);
        const std::vector<POINT>& p = recorder.GetPoints();
        ASSERT_EQ(p.size(), 5u);
        const POINT expected[5] = {c.press, {c.press.x, c.current.y}, c.current, {c.current.x, c.press.y}, c.press};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_TRUE(PathRecorderSame(p[i], expected[i])) << i;

        // Every point becomes an anchor of the world outline, mapped by the
        // view (zoomed and turned here).
        GR_BezierPath2d outline;
        recorder.ToWorldPolyline(ops, outline);
        ASSERT_EQ(outline.points.size(), 5u);
        ASSERT_EQ(outline.anchors.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            const UT_Point w = ops.DeviceToWorld(expected[i]);
            EXPECT_EQ(outline.anchors[i], i);
            EXPECT_FLOAT_EQ(outline.points[i].x, float(w.x));
            EXPECT_FLOAT_EQ(outline.points[i].y, float(w.y));
        }
    }
}

TEST_F(PathRecorderTests, TheRectangleShowsAFilledBandAndAClosedOutlineInPixels)
{
    DT_RectRecorder recorder;
    recorder.Begin(POINT{40, 10});
    const POINT to{5, 60};
    recorder.AddPoints(&to, 1);
    recorder.Show(context, 0);
    const auto strips = Draws("DrawTriangleStrip");
    const auto lines = Draws("DrawLineStrip");
    ASSERT_EQ(strips.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<UT_Vector3> band = {{5, 10, 0}, {40, 10, 0}, {5, 60, 0}, {40, 60, 0}};
    EXPECT_EQ(strips[0].vertices, band);
    const std::vector<UT_Vector3> outline = {{5, 10, 0}, {40, 10, 0}, {40, 60, 0}, {5, 60, 0}, {5, 10, 0}};
    EXPECT_EQ(lines[0].vertices, outline);
    // Blending is on for the translucent band and back as it was after.
    EXPECT_EQ(canvas.GetBlending(), 0);
}

TEST_F(PathRecorderTests, TheLassoKeepsNoRepeatedPointAndClosesOnlyOnce)
{
    struct Case {
        std::vector<POINT> drag;
        size_t expected; // points after End
    };
    const Case cases[] = {
        // A pointer that rests adds nothing.
        {{{5, 5}, {5, 5}, {9, 5}, {9, 5}, {9, 8}}, 5},
        // Back at the start: the outline is already closed.
        {{{9, 5}, {9, 8}, {0, 0}}, 4},
        // Nothing but the press: the start stays the only point.
        {{{0, 0}, {0, 0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        DT_LassoRecorder lasso;
        lasso.Begin(POINT{0, 0});
        lasso.AddPoints(c.drag.data(), int32_t(c.drag.size()));
        lasso.End(POINT{123, 456});
        const std::vector<POINT>& p = lasso.GetPoints();
        ASSERT_EQ(p.size(), c.expected);
        EXPECT_TRUE(PathRecorderSame(p.front(), POINT{0, 0}));
        EXPECT_TRUE(PathRecorderSame(p.back(), POINT{0, 0}));
        for (size_t i = 1; i < p.size(); ++i)
            EXPECT_FALSE(PathRecorderSame(p[i], p[i - 1])) << i;
    }
}

TEST_F(PathRecorderTests, TheLassoDrawsOnlyItsNewSegmentsUntilTheViewIsRedrawn)
{
    DT_LassoRecorder lasso;
    lasso.Begin(POINT{0, 0});
    lasso.Show(context, DT_RecorderPassNumber(context));
    EXPECT_TRUE(canvas.draws.empty()) << "one point is no line";

    const POINT first[2] = {{10, 0}, {10, 10}};
    lasso.AddPoints(first, 2);
    lasso.Show(context, DT_RecorderPassNumber(context));
    const POINT second[2] = {{20, 10}, {20, 20}};
    lasso.AddPoints(second, 2);
    lasso.Show(context, DT_RecorderPassNumber(context));
    auto strips = Draws("DrawLineStrip");
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].vertices.size(), 3u);
    // From the last point already shown.
    const std::vector<UT_Vector3> tail = {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}};
    EXPECT_EQ(strips[1].vertices, tail);

    // A full redraw of the view in between: the whole outline again.
    ASSERT_TRUE(canvas.BeginDrawing(nullptr, 1));
    canvas.EndDrawing(1);
    const POINT third{30, 20};
    lasso.AddPoints(&third, 1);
    lasso.Show(context, DT_RecorderPassNumber(context));
    strips = Draws("DrawLineStrip");
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_EQ(strips[2].vertices.size(), 6u);
}
