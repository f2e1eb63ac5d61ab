// The line, rectangle and ellipse tools through the drawing tool manager:
// geometry against the device points the user gave, the shift constraints,
// option chaining, key events during a drag, and the undo step of each
// shape.

#include "support/ShapeToolTestFixture.h"

#include "Tools/CEllipseTool.h"
#include "Tools/CLineTool.h"
#include "Tools/CRectTool.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Tool/DT_ToolContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ShapeToolTests : public ShapeToolTestFixture {
protected:
    // The only stroke of the drawing's top layer.
    const GR_VectorStroke* TopStroke(GR_VectorDrawingObj* drawing)
    {
        // Guards the count-minus-one index below against a drawing with no layers; callers get
        // null and fail their ASSERT_NE instead of reading a layer that is not there.
        if (drawing->GetLayerCount() == 0)
            return nullptr;
        GR_Layer* top = drawing->GetLayer(uint32_t(drawing->GetLayerCount() - 1));
        // Also null when the top layer holds zero strokes or several, so a shape that was split
        // into pieces fails the caller's check rather than passing on its first piece.
        return top->GetStrokeCount() == 1 ? *top->StrokesBegin() : nullptr;
    }

    void ExpectPoints(const GR_BezierPath2d& path, const std::vector<POINT>& device)
    {
        // An ASSERT here leaves only this helper, but it stops the loop from indexing past
        // whichever sequence is shorter.
        ASSERT_EQ(path.points.size(), device.size());
        for (size_t i = 0; i < device.size(); ++i) {
            const GR_Point2d expected = World(device[i].x, device[i].y);
            // Compares exactly: each stored float, widened to double, must equal the World mapping
            // of the device point, so any extra rounding in the tool's conversion shows up as a
            // failure.
            EXPECT_EQ(double(path.points[i].x), expected.x) << i;
            EXPECT_EQ(double(path.points[i].y), expected.y) << i;
        }
    }
};

TEST(ShapeToolSnapTests, TheLineSnapsToFifteenDegreeStepsKeepingItsLength)
{
    struct Case {
        POINT end;
        POINT expected;
    };
    const Case cases[] = {
        {{100, 10}, {100, 0}},   {{100, 30}, {100, 27}}, {{100, -30}, {100, -27}},
        {{-100, 10}, {-100, 0}}, {{70, 70}, {70, 70}},   {{100, 60}, {100, 58}},
        {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const POINT snapped = CLineTool::SnapToAngle(POINT{0, 0}, c.end);
        EXPECT_EQ(snapped.x, c.expected.x) << c.end.x << "," << c.end.y;
        EXPECT_EQ(snapped.y, c.expected.y) << c.end.x << "," << c.end.y;
    }
    // Relative to the start, wherever it is.
    const POINT moved = CLineTool::SnapToAngle(POINT{-40, 15}, POINT{60, 45});
    EXPECT_EQ(moved.x, 60);
    EXPECT_EQ(moved.y, 42);
}

TEST_F(ShapeToolTests, ALineRunsFromPressToReleaseSnappedWithShift)
{
    struct Case {
        uint32_t flags;
        POINT release;
        POINT expectedEnd;
    };
    // The shift case ending at (90, 40) traces the same way: the offset from the press (-10, 10)
    // is (100, 30), which snaps to (100, 27), so the end is (90, 37). The middle drag point (0,
    // 20) never shows up in the result.
    const Case cases[] = {
        {kDT_MouseLeft, {60, 40}, {60, 40}},
        {kDT_MouseLeft | kDT_MouseShift, {90, 40}, {90, 37}},
        {kDT_MouseLeft | kDT_MouseShift, {20, 25}, {19, 26}},
    };
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    manager->ActivateTool(kDT_ToolLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release.x);
        Gesture({{-10, 10}, {0, 20}, c.release}, c.flags);
        const GR_VectorStroke* stroke = TopStroke(drawing);
        ASSERT_NE(stroke, nullptr);
        ExpectPoints(stroke->GetPath(), {{-10, 10}, c.expectedEnd});
        EXPECT_EQ(stroke->GetPath().anchors, (std::vector<uint16_t>{0, 1}));
        EXPECT_TRUE(stroke->data.lineStyle == GR_LineStyle(4, 42, 12.0));
    }
    // Three gestures commit three lines, and each one is its own undo step.
    EXPECT_EQ(History().GetUndoCount(), 3u);
}

TEST_F(ShapeToolTests, RectanglesAndSquaresHaveTheirCornersInOrder)
{
    struct Case {
        uint32_t flags;
        POINT release;
        POINT corner;
    };
    // With shift, the side is the larger of |dx| and |dy|, and each sign is kept. For example,
    // press (10, 10) and release (0, 40) give dx -10 and dy 30, so the side is 30 and x runs
    // negative to -20. A dx of 0 also runs negative.
    const Case cases[] = {
        {kDT_MouseLeft, {60, 30}, {60, 30}},
        {kDT_MouseLeft | kDT_MouseShift, {60, 30}, {60, 60}},
        {kDT_MouseLeft | kDT_MouseShift, {0, 40}, {-20, 40}},
        // A zero difference counts as negative.
        {kDT_MouseLeft | kDT_MouseShift, {10, 40}, {-20, 40}},
        // A flat box is not refused.
        {kDT_MouseLeft, {70, 10}, {70, 10}},
    };
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    manager->ActivateTool(kDT_ToolRectangle);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.release.x) + "," + std::to_string(c.release.y));
        const size_t layers = drawing->GetLayerCount();
        Gesture({{10, 10}, {30, 20}, c.release}, c.flags);
        ASSERT_EQ(drawing->GetLayerCount(), layers + 1);
        GR_Layer* top = drawing->GetLayer(uint32_t(layers));
        // The merge may split the outline where it touches itself; together
        // the pieces cover the closed polyline once.
        std::vector<GR_Point2d> points;
        // The points are gathered from every stroke on the layer, so a corner counts as found
        // whichever piece it lies on.
        for (GR_VectorStroke* s : top->Strokes())
            for (const UT_Point2f& p : s->GetPath().points)
                points.emplace_back(p.x, p.y);
        const POINT x0y0{10, 10};
        const std::vector<POINT> corners{x0y0, {c.corner.x, 10}, c.corner, {10, c.corner.y}};
        for (const POINT& corner : corners) {
            const GR_Point2d w = World(corner.x, corner.y);
            bool found = false;
            for (const GR_Point2d& p : points)
                found = found || (p.x == w.x && p.y == w.y);
            EXPECT_TRUE(found) << corner.x << "," << corner.y;
        }
        // The order is checked only when the outline stayed in one piece and the box is not flat;
        // in the flat case the corners coincide in pairs. The order runs start, corner along x,
        // far corner, corner along y, then back to the start.
        if (top->GetStrokeCount() == 1 && c.corner.y != 10) {
            ExpectPoints((*top->StrokesBegin())->GetPath(), {x0y0, {c.corner.x, 10}, c.corner, {10, c.corner.y}, x0y0});
        }
    }
    // The title is that of the last committed rectangle; each gesture adds its own step.
    EXPECT_EQ(History().GetUndoTitle().str(), "Rectangle Tool");
}

TEST(ShapeToolEllipseTests, TheEllipsePathRunsRoundTheBoxWithTheCircleConstant)
{
    // Without a view the points stay in device coordinates.
    DT_VectorToolContext context(nullptr, nullptr, nullptr);
    GR_BezierPath2d path;
    CEllipseTool::BuildEllipsePath(GR_Point2d(0, 0), GR_Point2d(100, 50), path, context);
    // kx and ky are the half-width 50 and the half-height 25, each times 4(√2−1)/3 ≈ 0.55228. That
    // is the control offset at which a cubic quarter follows a circular quarter.
    const double kx = 27.61423749154;
    const double ky = 13.80711874577;
    // The path starts at the top middle and visits the right, bottom and left middles before
    // closing. That gives 4 quarters of 3 points each plus the closing point, so 13 points with an
    // anchor at every third index.
    const double expected[13][2] = {
        {50, 0},       {50 + kx, 0}, {100, 25 - ky}, {100, 25},    {100, 25 + ky}, {50 + kx, 50}, {50, 50},
        {50 - kx, 50}, {0, 25 + ky}, {0, 25},        {0, 25 - ky}, {50 - kx, 0},   {50, 0},
    };
    ASSERT_EQ(path.points.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_FLOAT_EQ(path.points[i].x, float(expected[i][0])) << i;
        EXPECT_FLOAT_EQ(path.points[i].y, float(expected[i][1])) << i;
    }
    EXPECT_EQ(path.anchors, (std::vector<uint16_t>{0, 3, 6, 9, 12}));
    // Every anchor lies on the ellipse, and so does the middle of each
    // quarter (within the cubic approximation's error of 0.03%).
    for (int k = 0; k < 4; ++k) {
        // PointAt takes the segment index plus a parameter: t = 0 is the quarter's anchor and 0.5
        // its middle. u and v normalise to the unit circle, so u² + v² should be 1.
        for (double t : {0.0, 0.5}) {
            const GR_Point2d p = path.PointAt(k + t);
            const double u = (p.x - 50) / 50;
            const double v = (p.y - 25) / 25;
            EXPECT_NEAR(u * u + v * v, 1.0, 1e-3) << k << " " << t;
        }
    }
}

TEST_F(ShapeToolTests, TheEllipseToolCommitsTheCircleOfItsSquaredBox)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    manager->ActivateTool(kDT_ToolEllipse);
    // With shift, the press (-20, -20) and release (40, 10) give dx 60 and dy 30, so the box is
    // squared to a side of 60.
    Gesture({{-20, -20}, {0, 0}, {40, 10}}, kDT_MouseLeft | kDT_MouseShift);
    ASSERT_EQ(drawing->GetLayerCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Ellipse Tool");
    // The box is (-20, -20) to (40, 40): centre (10, 10), radius 30.
    GR_Layer* top = drawing->GetLayer(0);
    const GR_Point2d centre = World(10, 10);
    const double radius = World(40, 10).x - centre.x;
    int anchors = 0;
    for (GR_VectorStroke* s : top->Strokes()) {
        const GR_BezierPath2d& path = s->GetPath();
        for (int a = 0; a < path.AnchorCount(); ++a, ++anchors) {
            const GR_Point2d p = path.GetAnchorPoint(a);
            // Anchors must sit within 1/512 of the radius. The midpoints at 459 also allow the
            // cubic's relative error.
            EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), radius, 1.0 / 512.0);
        }
        for (int k = 0; k < path.SegmentCount(); ++k) {
            const GR_Point2d p = path.PointAt(k + 0.5);
            EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), radius, radius * 3e-4 + 1.0 / 512.0);
        }
    }
    // A merge may split the circle across strokes, so anchors are counted over all of them. A
    // single closed path would have five.
    EXPECT_GE(anchors, 5);
}

struct ShapeToolTestsTool {
    int32_t id;
    const char* undoName;
};
// Each shape tool with the undo title its committed shape is expected to carry.
const ShapeToolTestsTool kShapeToolTestsTools[] = {
    {kDT_ToolLine, "Line Tool"},
    {kDT_ToolRectangle, "Rectangle Tool"},
    {kDT_ToolEllipse, "Ellipse Tool"},
};

TEST_F(ShapeToolTests, EveryShapeIsOneUndoStepThatRestoresTheBytes)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    // The seeded line gives the drawing one layer beforehand. DT_TestDrawingBytes yields one
    // string per layer, which is why its size is compared with the layer count.
    Seed(drawing, DT_TestLine(-50, -50, 50, 50));
    for (const ShapeToolTestsTool& tool : kShapeToolTestsTools) {
        SCOPED_TRACE(tool.undoName);
        manager->ActivateTool(tool.id);
        const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
        const size_t steps = History().GetUndoCount();
        Gesture({{-60, -30}, {-20, 0}, {50, 40}});
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(History().GetUndoTitle().str(), tool.undoName);
        EXPECT_EQ(drawing->GetLayerCount(), before.size() + 1);
        const std::vector<std::string> after = DT_TestDrawingBytes(*drawing);
        ASSERT_TRUE(History().Undo());
        // The drawing is fetched again after Undo and Redo rather than read through the old
        // pointer. It is reassigned at 494 for the next tool as well.
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), after);
        drawing = DrawingOf(ink, 0);
    }
}

TEST_F(ShapeToolTests, AClickAddsNothingAndLeavesNoStep)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    for (const ShapeToolTestsTool& tool : kShapeToolTestsTools) {
        SCOPED_TRACE(tool.undoName);
        manager->ActivateTool(tool.id);
        Down(POINT{5, 5});
        // Press and release on the same point add no shape.
        Up(POINT{5, 5});
        // A drag that comes back to the press point adds nothing either.
        Gesture({{5, 5}, {40, 40}, {5, 5}});
        EXPECT_EQ(drawing->GetLayerCount(), 0u);
        EXPECT_TRUE(History().IsUndoEmpty());
    }
    // The last tool the loop activated is the rectangle. Its path is cleared once the click ends,
    // so no half-built shape is left over.
    auto* rect = dynamic_cast<CRectTool*>(manager->GetCurrentTool());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->GetPath(), nullptr);
}

TEST_F(ShapeToolTests, OnAnEmptyCellCreatingTheDrawingIsTheOnlyStep)
{
    for (const ShapeToolTestsTool& tool : kShapeToolTestsTools) {
        SCOPED_TRACE(tool.undoName);
        // Column 2 holds one drawing; its second frame is empty.
        GoTo(1, 2);
        ASSERT_EQ(chalk->GetDrawingAt(1), nullptr);
        manager->ActivateTool(tool.id);
        const size_t steps = History().GetUndoCount();
        Gesture({{-30, -30}, {30, 20}});
        GR_VectorDrawingObj* drawing = DrawingOf(chalk, 1);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->GetLayerCount(), 1u);
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        // Creating the drawing and adding the shape make a single step under the creation title.
        // Undoing it removes the drawing altogether.
        EXPECT_EQ(History().GetUndoTitle().str(), "Create Drawing");
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(chalk->GetDrawingAt(1), nullptr);
    }
}

TEST_F(ShapeToolTests, OptionAfterACommittedLineContinuesFromItsEnd)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    manager->ActivateTool(kDT_ToolLine);
    Gesture({{-50, 0}, {-20, 10}, {0, 0}});
    auto* line = dynamic_cast<CLineTool*>(manager->GetCurrentTool());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->IsChainBlocked());

    // Option held at the press: the line is shown from the last end at once
    // and a click commits it.
    NSEventRef_setCurrentEventModifiers(kNSHostAlt);
    canvas.drawn.clear();
    Down(POINT{20, 30});
    ASSERT_FALSE(canvas.drawn.empty());
    // The preview runs from the last committed end (0, 0), not from the press, and it is drawn at
    // press time with no drag.
    ExpectPoints(canvas.drawn.back(), {{0, 0}, {20, 30}});
    Up(POINT{20, 30});
    ASSERT_EQ(drawing->GetLayerCount(), 2u);
    const GR_VectorStroke* chained = TopStroke(drawing);
    ASSERT_NE(chained, nullptr);
    ExpectPoints(chained->GetPath(), {{0, 0}, {20, 30}});

    // After a reset (the tool ended) option has no such effect.
    manager->EndTool();
    EXPECT_TRUE(line->IsChainBlocked());
    Down(POINT{40, 40});
    EXPECT_EQ(line->GetStartPoint().x, 40);
    Up(POINT{40, 40});
    EXPECT_EQ(drawing->GetLayerCount(), 2u);
}

TEST_F(ShapeToolTests, ShiftKeyEventsDuringALineDragSnapAtOnce)
{
    manager->ActivateTool(kDT_ToolLine);
    auto* line = dynamic_cast<CLineTool*>(manager->GetCurrentTool());
    ASSERT_NE(line, nullptr);
    // Before any drag the end is the press point: shift draws nothing.
    Down(POINT{0, 0});
    canvas.drawn.clear();
    // The key is accepted, but the end still equals the press point, so there is nothing to snap
    // or redraw.
    EXPECT_TRUE(manager->OnKeyDown(CLineTool::kShiftKeyCode, 0, NSShiftKeyMask));
    EXPECT_TRUE(canvas.drawn.empty());
    EXPECT_EQ(line->GetEndPoint().x, 0);
    EXPECT_EQ(line->GetEndPoint().y, 0);

    Drag({POINT{100, 30}});
    EXPECT_EQ(line->GetEndPoint().y, 30);
    // The virtual shift code is not this tool's shift; a flagged key-down
    // changes nothing.
    EXPECT_FALSE(manager->OnKeyDown(16, 0, NSShiftKeyMask));
    EXPECT_FALSE(manager->OnKeyDown(CLineTool::kShiftKeyCode, 0, NSShiftKeyMask | 0x4000));
    EXPECT_EQ(line->GetEndPoint().y, 30);
    canvas.drawn.clear();
    // The offset (100, 30) snaps to (100, 27) at once, with no pointer move, and the preview is
    // redrawn.
    EXPECT_TRUE(manager->OnKeyDown(CLineTool::kShiftKeyCode, 0, NSShiftKeyMask));
    EXPECT_EQ(line->GetEndPoint().x, 100);
    EXPECT_EQ(line->GetEndPoint().y, 27);
    ASSERT_FALSE(canvas.drawn.empty());
    ExpectPoints(canvas.drawn.back(), {{0, 0}, {100, 27}});
    // Releasing shift redraws to the snapped end until the pointer moves.
    EXPECT_TRUE(manager->OnKeyUp(CLineTool::kShiftKeyCode, 0, 0));
    EXPECT_EQ(line->GetEndPoint().y, 27);
    Up(POINT{100, 30});
    EXPECT_FALSE(line->IsButtonDown());
    // Once the button is up, shift events are no longer taken.
    EXPECT_FALSE(manager->OnKeyDown(CLineTool::kShiftKeyCode, 0, NSShiftKeyMask));
}

TEST_F(ShapeToolTests, ShiftKeyEventsDuringARectangleDragRebuildFromTheLastPoint)
{
    manager->ActivateTool(kDT_ToolRectangle);
    auto* rect = dynamic_cast<CRectTool*>(manager->GetCurrentTool());
    ASSERT_NE(rect, nullptr);
    // Before any drag the last point is the press point: an empty shape.
    Down(POINT{10, 10});
    // Unlike the line tool, this tool accepts code 16 as shift. With the last point still at the
    // press, the rebuilt path has no points.
    EXPECT_TRUE(manager->OnKeyDown(16, 0, NSShiftKeyMask));
    ASSERT_NE(rect->GetPath(), nullptr);
    EXPECT_TRUE(rect->GetPath()->points.empty());

    Drag({POINT{60, 30}});
    ExpectPoints(*rect->GetPath(), {{10, 10}, {60, 10}, {60, 30}, {10, 30}, {10, 10}});
    EXPECT_FALSE(manager->OnKeyDown(56, 0, NSShiftKeyMask | 0x4000));
    // The 50 by 20 box is squared to a side of 50, so the far corner becomes (60, 60). The stored
    // last point keeps its unsnapped y of 30, and key-up rebuilds the box from that point.
    EXPECT_TRUE(manager->OnKeyDown(56, 0, NSShiftKeyMask));
    ExpectPoints(*rect->GetPath(), {{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}});
    EXPECT_EQ(rect->GetLastPoint().y, 30);
    EXPECT_TRUE(manager->OnKeyUp(16, 0, 0));
    ExpectPoints(*rect->GetPath(), {{10, 10}, {60, 10}, {60, 30}, {10, 30}, {10, 10}});
    Up(POINT{60, 30});
    // Release commits the shape and clears the working path.
    EXPECT_EQ(rect->GetPath(), nullptr);
}

} // namespace
