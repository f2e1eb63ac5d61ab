// The stroke tool and the cutter through the drawing tool manager: the
// invisible boundary in a new top layer, the cutting stroke copied into
// every layer its box overlaps, and the undo step of each.

#include "support/ShapeToolTestFixture.h"

#include "Tools/DT_StrokeTool.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Tool/DT_ToolContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Each test sends pointer events through the fixture and then reads back the drawing's layers and
// the undo history; tests that seed a drawing capture its bytes first so that undo can be compared
// against them.
class StrokeCutterToolTests : public ShapeToolTestFixture {
protected:
    // A wavy line from left to right, one event per point.
    std::vector<POINT> Wave(int y = 0)
    {
        // 41 points from x = -80 to x = 80 in steps of 4, with y swinging by up to 20 around the
        // given y; for example, i = 8 gives 20 * sin(1.6) ≈ 19.99, which rounds to 20.
        std::vector<POINT> points;
        for (int i = 0; i <= 40; ++i)
            points.push_back(POINT{-80 + 4 * i, y + int32_t(std::lround(20.0 * std::sin(i * 0.2)))});
        return points;
    }

    // A vertical line at x, one event every 3 pixels.
    std::vector<POINT> Vertical(int x, int y0, int y1)
    {
        std::vector<POINT> points;
        // The last point reaches y1 only when y1 - y0 is a multiple of 3; Vertical(3, -70, 70)
        // gives 47 points, the last at y = 68.
        for (int y = y0; y <= y1; y += 3)
            points.push_back(POINT{x, y});
        return points;
    }
};

TEST_F(StrokeCutterToolTests, TheStrokeToolAddsAnInvisibleBoundaryOnTopAsOneStep)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    Seed(drawing, DT_TestLine(-60, -60, -50, -40));
    // The bytes are taken after seeding, so undo must restore the drawing with its one seeded
    // layer, not an empty one.
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    manager->ActivateTool(kDT_ToolStroke);
    const std::vector<POINT> wave = Wave();
    Gesture(wave);

    ASSERT_EQ(drawing->GetLayerCount(), 2u);
    // The seeded layer stays at index 0, byte for byte, and the tool's layer is added above it.
    EXPECT_EQ(DT_TestLayerBytes(*drawing->GetLayer(0)), before[0]);
    GR_Layer* top = drawing->GetLayer(1);
    ASSERT_GE(top->GetStrokeCount(), 1u);
    // More than one stroke is allowed in the new layer, but every stroke must be invisible: a
    // boundary style with colour id 0 and no fill on either side.
    for (GR_VectorStroke* s : top->Strokes()) {
        EXPECT_EQ(s->data.lineStyle.GetType(), GR_LineStyle::kBoundary);
        EXPECT_EQ(s->data.lineStyle.GetColorId(), 0u);
        EXPECT_FALSE(s->data.leftColor);
        EXPECT_FALSE(s->data.rightColor);
    }
    // The line runs from the first to the last recorded point, unclosed.
    const GR_VectorStroke* stroke = *top->StrokesBegin();
    const GR_Point2d first = World(wave.front().x, wave.front().y);
    const GR_Point2d last = World(wave.back().x, wave.back().y);
    EXPECT_NEAR(stroke->GetStartPoint().x, first.x, 1e-3);
    EXPECT_NEAR(stroke->GetStartPoint().y, first.y, 1e-3);
    EXPECT_NEAR(stroke->GetEndPoint().x, last.x, 1e-3);
    EXPECT_NEAR(stroke->GetEndPoint().y, last.y, 1e-3);

    // The whole gesture is one undo step; undo must give back the bytes of before and redo those
    // of after. The drawing is looked up again after each step instead of reusing the pointer.
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Stroke Tool");
    const std::vector<std::string> after = DT_TestDrawingBytes(*drawing);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), after);
}

TEST_F(StrokeCutterToolTests, OnAnEmptyCellOnlyTheStrokeToolMakesADrawingAndOnlyForALine)
{
    struct Case {
        int32_t tool;
        bool click;
        // When creates is true, a drawing and a "Create Drawing" undo step must result; otherwise
        // the frame and the history must stay untouched.
        bool creates;
    };
    const Case cases[] = {
        {kDT_ToolStroke, true, false},
        {kDT_ToolStroke, false, true},
        {kDT_ToolCutter, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + (c.click ? " click" : " line"));
        // Column 2 holds one drawing; its second frame is empty.
        GoTo(1, 2);
        ASSERT_EQ(chalk->GetDrawingAt(1), nullptr);
        manager->ActivateTool(c.tool);
        if (c.click) {
            // A down and an up at the same point, with no movement between them, count as a click
            // rather than a line.
            Down(POINT{10, 10});
            Up(POINT{10, 10});
        } else {
            Gesture(Wave());
        }
        auto* tool = dynamic_cast<DT_StrokeTool*>(manager->GetCurrentTool());
        ASSERT_NE(tool, nullptr);
        // In every case the tool must have stopped recording once the up event is handled.
        EXPECT_FALSE(tool->IsRecording());
        if (!c.creates) {
            EXPECT_EQ(chalk->GetDrawingAt(1), nullptr);
            EXPECT_TRUE(History().IsUndoEmpty());
            continue;
        }
        GR_VectorDrawingObj* drawing = DrawingOf(chalk, 1);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->GetLayerCount(), 1u);
        ASSERT_EQ(History().GetUndoCount(), 1u);
        EXPECT_EQ(History().GetUndoTitle().str(), "Create Drawing");
        ASSERT_TRUE(History().Undo());
        ASSERT_EQ(chalk->GetDrawingAt(1), nullptr);
        // The history is cleared so that the next case starts with an empty undo list, which the
        // IsUndoEmpty check of the non-creating cases needs.
        History().ClearUndo();
        History().ClearRedo();
    }
}

TEST_F(StrokeCutterToolTests, TheCutterCutsTheStrokesOfEveryLayerItsBoxOverlaps)
{
    GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
    // Three overlapping layers, each with a line the cutter crosses, and a
    // fourth layer far from it.
    const int rows[] = {-40, 0, 40};
    // Each seed goes into its own layer, so before[3] is the far line. Each line runs from x = -50
    // to x = 50 and rises by 10, so the vertical gesture at x = 3 crosses all three.
    for (int y : rows) {
        const GR_Point2d a = World(-50, y);
        const GR_Point2d b = World(50, y + 10);
        Seed(drawing, DT_TestLine(a.x, a.y, b.x, b.y));
    }
    const GR_Point2d farA = World(60, 80);
    const GR_Point2d farB = World(90, 90);
    Seed(drawing, DT_TestLine(farA.x, farA.y, farB.x, farB.y));
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);

    // The listener records only what the access announces during the gesture; it is removed before
    // undo, so undo adds no entries.
    DT_TestRecordingListener listener;
    DT_CurrentDrawingAccess& access = manager->GetVectorContext()->GetAccessAsIs();
    access.AddListener(&listener);
    manager->ActivateTool(kDT_ToolCutter);
    Gesture(Vertical(3, -70, 70));
    access.RemoveListener(&listener);

    ASSERT_GE(drawing->GetLayerCount(), 4u);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GR_Layer* layer = drawing->GetLayer(i);
        // Cut once, each line becomes two color-only pieces, and the start and end break flags of
        // both pieces together must total 2.
        ASSERT_EQ(layer->GetStrokeCount(), 2u);
        // The pieces meet at the cut, where the line breaks.
        uint32_t breaks = 0;
        for (GR_VectorStroke* s : layer->Strokes()) {
            EXPECT_EQ(s->data.lineStyle.GetType(), GR_LineStyle::kColorOnly);
            breaks += s->data.startBreak + s->data.endBreak;
        }
        EXPECT_EQ(breaks, 2u);
    }
    EXPECT_EQ(DT_TestLayerBytes(*drawing->GetLayer(3)), before[3]);
    // The new top layer and copies in the three overlapping layers.
    int added = 0;
    std::vector<GR_Layer*> changed;
    // kinds and layers are read as parallel lists, with one entry per announcement.
    for (size_t i = 0; i < listener.kinds.size(); ++i) {
        if (listener.kinds[i] == DT_CurrentDrawingAccess::kLayerAdded)
            ++added;
        if (listener.kinds[i] == DT_CurrentDrawingAccess::kLayerChanged)
            changed.push_back(listener.layers[i]);
    }
    EXPECT_EQ(added, 1);
    // Only layers 0 to 2 may be announced as changed; layer 3, outside the cutter's box, must not
    // be announced.
    for (uint32_t i = 0; i < 4; ++i) {
        const bool announced = std::find(changed.begin(), changed.end(), drawing->GetLayer(i)) != changed.end();
        EXPECT_EQ(announced, i < 3) << i;
    }

    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Cutter Tool");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
}

} // namespace
