// The paint-unpainted tool through the drawing tool manager on a real
// project: a rectangle or a lasso paints every unpainted region it reaches,
// in one undo step, and leaves painted regions alone.

#include "support/DrawToolTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_PaintUnpaintedTool.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Events/NSEventModifiers.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Vector/GR_Contour.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two distinct nonzero colour ids, so a test can tell the region painted before the tool ran from
// the ones the tool paints; FillAt uses 0 for no fill.
constexpr uint64_t kPaintUnpaintedFirst = 42;
constexpr uint64_t kPaintUnpaintedSecond = 43;

class PaintUnpaintedToolTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        view.list.SetTarget(nullptr, &canvas);
        // A view from -100 to 100 each way holds all three squares, which span x from -80 to 80
        // and y from -20 to 20.
        view.ops.SetViewRect(RECT{-100, -100, 100, 100});
        view.ops.UpdateViewMatrices();
        // The pen is a shared instance, so its current pen is saved here and restored in TearDown;
        // otherwise SetPen's colour would carry into later tests.
        savedPen = GR_PenStyleObservable::Instance().currentPen;
        // The factory is installed before the manager is acquired, and TearDown removes it only
        // after the manager is released.
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        drawing = DrawingOf(ink, 0);
    }

    void TearDown() override
    {
        // Cleared here as well, so a lasso test that stops early still leaves no Alt held for the
        // next test.
        NSEventRef_setCurrentEventModifiers(0);
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        GR_PenStyleObservable::Instance().currentPen = savedPen;
        DT_DocumentFixture::TearDown();
    }

    // Changes only the colour id on the shared pen, then notifies the pen's observers of the
    // change.
    void SetPen(uint64_t colorId)
    {
        GR_PenStyleObservable& pen = GR_PenStyleObservable::Instance();
        pen.currentPen.colorId = colorId;
        OB_PenStyleUpdateData data;
        data.kind = 2;
        pen.Notify(data);
    }

    // Tests give world points; mouse events take rounded device pixels from the view.
    POINT At(double x, double y) const { return view.ops.WorldToDeviceRounded(x, y); }
    // Down and Drag send one point at full pressure; Up sends no pressure.
    void Down(POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    void Drag(POINT p)
    {
        const float pressure = 1.0f;
        manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    void Up(POINT p) { manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &p, nullptr, 1, nullptr); }

    // A closed square of side 40 centred at (cx, 0); split puts two sides
    // in one layer and two in another.
    void AddSquare(double cx, bool split)
    {
        // For cx = -60 the low stroke runs (-80,20) to (-80,-20) to (-40,-20), and the high one
        // runs (-40,-20) to (-40,20) to (-80,20), which closes the square.
        const GR_StrokeData low = DT_TestPolyline({{cx - 20, 20}, {cx - 20, -20}, {cx + 20, -20}});
        const GR_StrokeData high = DT_TestPolyline({{cx + 20, -20}, {cx + 20, 20}, {cx - 20, 20}});
        DT_CurrentDrawingAccess access;
        access.SetDrawing(drawing);
        std::vector<std::vector<GR_StrokeData*>> layers;
        if (split)
            layers = {{new GR_StrokeData(low)}, {new GR_StrokeData(high)}};
        else
            layers = {{new GR_StrokeData(low), new GR_StrokeData(high)}};
        // Each inner list becomes one new layer, and the heap copies are deleted right after that
        // layer is added.
        for (auto& data : layers) {
            ASSERT_NE(access.AddStrokesAsNewLayer(data, nullptr), nullptr);
            for (GR_StrokeData* s : data)
                delete s;
        }
    }

    // Squares at x = -60, 0 and 60; the middle one painted with the first
    // colour. The left one's sides lie in two layers.
    void ThreeSquaresMiddlePainted()
    {
        AddSquare(-60, true);
        AddSquare(0, false);
        AddSquare(60, false);
        SetPen(kPaintUnpaintedFirst);
        // The ordinary paint tool fills the middle square, and the undo history is cleared
        // afterwards so the tests count only the paint-unpainted tool's steps.
        manager->ActivateTool(kDT_ToolPaint);
        Down(At(0, 0));
        Up(At(0, 0));
        ASSERT_EQ(FillAt(0, 0), kPaintUnpaintedFirst);
        History().ClearUndo();
        SetPen(kPaintUnpaintedSecond);
        manager->ActivateTool(kDT_ToolPaintUnpainted);
        ASSERT_NE(dynamic_cast<DT_PaintUnpaintedTool*>(manager->GetCurrentTool()), nullptr);
    }

    // The colour showing at a world point: the topmost filled region there.
    uint64_t FillAt(double x, double y) const
    {
        // Layers are walked from the last to the first, and the last is taken as topmost; the i--
        // > 0 form also handles a drawing with no layers.
        for (size_t i = drawing->GetLayerCount(); i-- > 0;) {
            GR_Contour* c = drawing->GetLayer(uint32_t(i))->FindContourAt(GR_Point2d(x, y));
            if (c && c->GetFillColor())
                return c->GetFillColor()->GetColorId();
        }
        return 0;
    }

    RecordingCanvas canvas;
    DT_TestDrawingView view;
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    GR_VectorDrawingObj* drawing = nullptr;
    CPenStyle savedPen;
};

} // namespace

TEST_F(PaintUnpaintedToolTests, ARectangleOverRegionsPaintsTheUnpaintedOnesInOneStep)
{
    ThreeSquaresMiddlePainted();
    // A byte snapshot of the drawing, so the test can check that a single undo restores it
    // exactly.
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    // From the middle of the left square (half of it) over the other two.
    Down(At(-60, 30));
    Drag(At(20, -10));
    Drag(At(90, -30));
    // The rectangle spans x from -60 to 90 and y from -30 to 30. It covers the right half of the
    // left square, all of the middle square and all of the right square.
    Up(At(90, -30));
    EXPECT_EQ(FillAt(-60, 0), kPaintUnpaintedSecond) << "a region bounded across two layers, half inside";
    EXPECT_EQ(FillAt(0, 0), kPaintUnpaintedFirst) << "a painted region keeps its fill";
    EXPECT_EQ(FillAt(60, 0), kPaintUnpaintedSecond);
    EXPECT_EQ(FillAt(0, 60), 0u) << "the unbounded outside is never painted";
    // Both newly painted regions share this one undo step.
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Paint Unpainted Tool");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
}

TEST_F(PaintUnpaintedToolTests, ALassoWithinARegionPaintsThatRegionOnly)
{
    ThreeSquaresMiddlePainted();
    // With Alt held the gesture is a lasso, here a 10 by 10 outline around (60,0) that lies within
    // the right square's region.
    NSEventRef_setCurrentEventModifiers(kNSHostAlt);
    Down(At(55, 5));
    for (const auto& [x, y] : {std::pair(65.0, 5.0), std::pair(65.0, -5.0), std::pair(55.0, -5.0)})
        Drag(At(x, y));
    Up(At(55, -3));
    NSEventRef_setCurrentEventModifiers(0);
    EXPECT_EQ(FillAt(60, 0), kPaintUnpaintedSecond);
    EXPECT_EQ(FillAt(-60, 0), 0u);
    EXPECT_EQ(FillAt(0, 0), kPaintUnpaintedFirst);
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

TEST_F(PaintUnpaintedToolTests, AnOutlineReachingNoUnpaintedRegionRecordsNothing)
{
    ThreeSquaresMiddlePainted();
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    struct Case {
        const char* what;
        POINT from, to;
    };
    // The first rectangle lies above every square, whose tops are at y = 20, and the second lies
    // wholly inside the painted middle. The cases run in turn on one fixture, so the second also
    // confirms that the first left nothing behind.
    const Case cases[] = {
        {"empty space", At(-90, 90), At(-40, 50)},
        {"inside the painted region only", At(-5, 5), At(5, -5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Down(c.from);
        Drag(c.to);
        Up(c.to);
        EXPECT_TRUE(History().IsUndoEmpty());
        EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    }
}
