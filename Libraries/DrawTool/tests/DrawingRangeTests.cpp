// The drawing range through a whole edit's life: what a pen-up accepts comes
// back unchanged from the drawing's file and from undo and redo; what goes
// beyond the range is refused at the pen-up, with a message, and nothing of
// it reaches the drawing, its file or the history.

#include "support/DrawToolTestSupport.h"
#include "support/DrawToolTestView.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Interface/MessagePanel.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DrawingRangeTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        // The previous presenter is kept so TearDown can put it back; meanwhile each message is
        // only collected, and the presenter answers 1.
        m_previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
    }
    void TearDown() override
    {
        // Restored before the base TearDown, so later tests see the presenter they had before.
        MessagePanel_SetPresenter(m_previousPresenter);
        DT_DocumentFixture::TearDown();
    }

    // Two diagonals crossing at the origin, in one layer.
    void DrawCross(GR_VectorDrawingObj* drawing)
    {
        // A stroke drawn across near y 1 to 2 crosses both diagonals, so an accepted pen-up on top
        // of this has something to cut.
        std::vector<GR_StrokeData*> cross{new GR_StrokeData(DT_TestLine(-100, -100, 100, 100)),
                                          new GR_StrokeData(DT_TestLine(-100, 100, 100, -100))};
        DT_CurrentDrawingAccess setup;
        setup.SetDrawing(drawing);
        setup.AddStrokesAsNewLayer(cross, nullptr);
    }

    // The pen-up of a drawing tool: one named edit adding the stroke as a new
    // top layer.
    void PenUp(GR_VectorDrawingObj* drawing, const GR_StrokeData& stroke)
    {
        DT_CurrentDrawingAccess access;
        access.SetDrawing(drawing);
        // The access receives a heap copy, so the case's own stroke stays intact for the point
        // comparison after the pen-up.
        std::vector<GR_StrokeData*> strokes{new GR_StrokeData(stroke)};
        access.BeginCommand("Pencil Tool", nullptr, &History());
        access.AddStrokesAsNewLayer(strokes, nullptr);
        access.EndCommand();
    }

    // Filled by the presenter installed in SetUp and cleared at the start of each case.
    std::vector<std::string> alerts;

private:
    MessagePanelPresenter m_previousPresenter;
};

TEST_F(DrawingRangeTests, APenUpIsKeptWholeOrRefusedWhole)
{
    struct Case {
        const char* what;
        bool cross;
        GR_StrokeData stroke;
        bool refused;
    };
    // The cases place the range limit between 16777216, which is accepted even across a cross, and
    // 16777218, which is refused.
    const Case cases[] = {
        {"a line from -3e7 to 3e7 across a cross", true, DT_TestLine(-3e7, 1, 3e7, 2), true},
        {"a lone line from -1e9 to 1e9", false, DT_TestLine(-1e9, 0, 1e9, 0), true},
        {"a line just beyond the range", false, DT_TestLine(-16777218.0, 0, 0, 5), true},
        {"a line across a cross out to the range's ends", true, DT_TestLine(-16777216.0, 1, 16777216.0, 2), false},
        {"a lone line of 1.6e7 either side", false, DT_TestLine(-1.6e7, 0, 1.6e7, 0), false},
        {"a line across a cross", true, DT_TestLine(-300, 1, 300, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh empty drawing; the pointer is then fetched again because the old
        // drawing has been replaced.
        ink->GetDrawingAt(0)->SetDrawing(new GR_VectorDrawingObj());
        GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
        if (c.cross)
            DrawCross(drawing);
        History().ClearUndo();
        History().ClearRedo();
        alerts.clear();
        const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);

        PenUp(drawing, c.stroke);
        const std::vector<std::string> drawn = DT_TestDrawingBytes(*drawing);
        // A refused pen-up must give exactly one message, leave the layers byte-identical and add
        // no undo step.
        if (c.refused) {
            EXPECT_EQ(alerts.size(), 1u);
            EXPECT_EQ(drawn, before);
            EXPECT_TRUE(History().IsUndoEmpty());
            continue;
        }
        EXPECT_TRUE(alerts.empty());
        // `before` has one entry per layer, so an accepted pen-up must add exactly one layer.
        ASSERT_EQ(drawing->GetLayerCount(), before.size() + 1);
        if (!c.cross) {
            // Nothing to cut: the stroke is in the drawing as it was drawn.
            const GR_Layer& top = *drawing->GetLayer(uint32_t(before.size()));
            ASSERT_EQ(top.GetStrokeCount(), 1u);
            EXPECT_EQ((*top.StrokesBegin())->GetPath().points, c.stroke.path.points);
        }

        GR_LoadReport report;
        // Writing the drawing out and reading it back must give the same bytes and no load notes.
        EXPECT_EQ(DT_TestReopenedDrawingBytes(*drawing, report), drawn);
        EXPECT_TRUE(report.notes.empty());
        ASSERT_TRUE(History().Undo());
        // After each undo and redo the cell's drawing is read again rather than reusing the
        // earlier pointer.
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), drawn);
        ASSERT_TRUE(History().Undo());
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), drawn);
    }
}

TEST_F(DrawingRangeTests, ThePencilRefusesAGestureBeyondTheRangeWithoutMakingADrawing)
{
    DT_TestDrawingView view;
    view.ops.SetViewRect(RECT{-100, -100, 100, 100});
    // At this zoom device x 90 maps beyond 2e7 world units (the next line asserts it), which lies
    // past the accepted range.
    view.ops.SetZoom(1.0e-6);
    view.ops.UpdateViewMatrices();
    ASSERT_GT(std::abs(view.ops.DeviceToWorld(POINT{90, 0}).x), 2.0e7);
    // The current pen is process-wide state, so it is saved here and put back at the end.
    const CPenStyle savedPen = GR_PenStyleObservable::Instance().currentPen;
    DT_StandardToolFactory factory;
    DT_SetToolFactory(&factory);
    DT_DrawingToolManager* manager = DT_DrawingToolManager::Acquire();
    manager->SetView(&view);
    manager->ActivateTool(kDT_ToolPencil);
    // The second cell of the column has no drawing yet.
    AS_GetCurrentCell().SetCell(3, 0);
    // Whatever the cell held before, the refused gesture must leave it that way.
    const bool hadDrawing = ink->GetDrawingAt(3) != nullptr;

    const float pressure = 1.0f;
    POINT p{-90, 0};
    manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    for (int x = -80; x <= 90; x += 10) {
        // The drag points run along x from -80 to 90 in steps of 10, with y alternating: x = -80
        // gives 3, x = -70 gives -3.
        p = POINT{x, x % 20 == 0 ? 3 : -3};
        manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    }
    manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &p, nullptr, 1, nullptr);

    EXPECT_EQ(alerts.size(), 1u);
    // No drawing may be created for the cell by the refused gesture.
    EXPECT_EQ(ink->GetDrawingAt(3) != nullptr, hadDrawing);
    EXPECT_TRUE(History().IsUndoEmpty());
    // Cleanup runs in reverse of setup: release the manager first, then clear the factory it was
    // built with.
    DT_DrawingToolManager::Release();
    DT_SetToolFactory(nullptr);
    GR_PenStyleObservable::Instance().currentPen = savedPen;
}

} // namespace
