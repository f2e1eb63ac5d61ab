// A merge stopped at its pass bound: the edit's caller and the user learn it,
// and the drawing it leaves saves, reads back and undoes like any other.

#include "support/DrawToolTestSupport.h"
#include "support/MergeShapes.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Interface/MessagePanel.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>


#include <string>
#include <vector>

namespace {

class MergeStopTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        m_previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request);
            return 1;
        });
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(m_previousPresenter);
        DT_DocumentFixture::TearDown();
    }

    // Three lines crossing at tiny angles: each cut moves a piece's end onto
    // the grid and with it the neighbours' crossings, so joining them takes
    // more than two passes.
    DT_CurrentDrawingAccess::EditOutcome PenUp(GR_VectorDrawingObj* drawing, int passLimit)
    {
        DT_CurrentDrawingAccess access;
        access.SetDrawing(drawing);
        if (passLimit > 0)
            access.SetMergePassLimit(passLimit);
        access.BeginCommand("Pencil Tool", nullptr, &History());
        access.BeginEdit(1);
        GR_Layer* layer = access.InsertLayer(nullptr);
        for (const auto& l : DT_MergeShapesTightTriples()[0])
            access.AddStroke(DT_TestLine(l[0], l[1], l[2], l[3]), layer);
        const DT_CurrentDrawingAccess::EditOutcome outcome = access.EndEdit();
        access.EndCommand();
        EXPECT_EQ(access.LastMergeWasStopped(), outcome == DT_CurrentDrawingAccess::kEditMergeStopped);
        return outcome;
    }

    // Saved to a drawing file and read back as a project open does.
    std::vector<std::string> Reopened(const GR_VectorDrawingObj& drawing)
    {
        GR_LoadReport report;
        std::vector<std::string> bytes = DT_TestReopenedDrawingBytes(drawing, report);
        EXPECT_TRUE(report.notes.empty());
        return bytes;
    }

    std::vector<MessagePanelRequest> alerts;

private:
    MessagePanelPresenter m_previousPresenter;
};

TEST_F(MergeStopTests, AStoppedMergeIsReportedOnceAndLeavesADrawingThatSavesAndUndoes)
{
    struct Case {
        const char* what;
        int passLimit; // 0: the program's own bound
        bool stopped;
    };
    const Case cases[] = {
        {"settled within the bound", 0, false},
        {"stopped after two passes", 2, true},
        {"stopped after the first pass", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ink->GetDrawingAt(0)->SetDrawing(new GR_VectorDrawingObj());
        GR_VectorDrawingObj* drawing = DrawingOf(ink, 0);
        History().ClearUndo();
        History().ClearRedo();
        alerts.clear();
        const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);

        const DT_CurrentDrawingAccess::EditOutcome outcome = PenUp(drawing, c.passLimit);
        EXPECT_EQ(outcome, c.stopped ? DT_CurrentDrawingAccess::kEditMergeStopped
                                     : DT_CurrentDrawingAccess::kEditMerged);
        if (c.stopped) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].style, kMessagePanelInformational);
            EXPECT_EQ(alerts[0].title, "Some Crossings Were Not Joined");
            EXPECT_EQ(alerts[0].message, "Some lines of this edit still cross other lines without meeting them: "
                                         "joining them had not settled after " +
                                             std::to_string(c.passLimit) +
                                             " passes, so they were left whole. Areas bounded by those lines "
                                             "may not fill as expected; Undo takes the edit back.");
        } else {
            EXPECT_TRUE(alerts.empty());
        }

        // Every line is in the drawing, cut or whole.
        ASSERT_EQ(drawing->GetLayerCount(), 1u);
        EXPECT_GE(drawing->GetLayer(0)->GetStrokeCount(), 3u);
        const std::vector<std::string> drawn = DT_TestDrawingBytes(*drawing);
        EXPECT_EQ(Reopened(*drawing), drawn);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(DT_TestDrawingBytes(*DrawingOf(ink, 0)), drawn);
        // Undo and redo replay the edit's layers: the merge does not run again
        // and nobody is told twice.
        EXPECT_EQ(alerts.size(), c.stopped ? 1u : 0u);
    }
}

} // namespace
