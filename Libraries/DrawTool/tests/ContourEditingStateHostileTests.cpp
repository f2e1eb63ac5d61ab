// The stored anchor selection comes back from the tool-state snapshot of an
// undo step: forms cut short are refused with the archive's error and leave
// the selection as it was; records naming a layer the drawing does not have
// are skipped, the others restored.

#include "support/DrawToolTestSupport.h"
#include "support/DrawingSelectionTestSupport.h"
#include "support/DrawToolTestView.h"
#include "support/RecordingCanvas.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Tools/DT_ContourEditingTool.h"
#include "Tools/DT_StandardToolFactory.h"

#include "Archive/DB_Exception.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Activates the contour editing tool through the manager on a view 400 pixels square and gives the
// drawing one layer holding one closed square stroke from (0, 0) to (40, 40).
class ContourEditingStateHostileTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        view.list.SetTarget(nullptr, &canvas);
        view.ops.SetViewRect(RECT{-200, -200, 200, 200});
        view.ops.UpdateViewMatrices();
        DT_SetToolFactory(&factory);
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        manager->ActivateTool(kDT_ToolContourEditing);
        drawing = DrawingOf(ink, 0);
        DT_CurrentDrawingAccess setup;
        setup.SetDrawing(drawing);
        std::vector<GR_StrokeData*> one{new GR_StrokeData(
            DT_TestPolyline({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}))};
        setup.AddStrokesAsNewLayer(one, nullptr);
    }
    void TearDown() override
    {
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        DT_DocumentFixture::TearDown();
    }
    DT_ContourEditingTool* T() const { return dynamic_cast<DT_ContourEditingTool*>(manager->GetCurrentTool()); }

    // Feeds raw bytes to LoadState through a memory file in transfer mode. The Detach guard
    // detaches the file when the scope ends, including when LoadState throws, before the archive
    // is destroyed.
    bool Load(const std::string& bytes)
    {
        CMemFile file(std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end()), 1024);
        DB_Archive archive(&file, DB_Archive::kModeTransfer);
        struct Detach {
            DB_Archive& archive;
            ~Detach() { archive.DetachFile(); }
        } detach{archive};
        return T()->LoadState(archive, *manager->GetCurrentContext());
    }

    RecordingCanvas canvas;
    DT_TestDrawingView view;
    DT_StandardToolFactory factory;
    DT_DrawingToolManager* manager = nullptr;
    GR_VectorDrawingObj* drawing = nullptr;
};

// One stored record: a 32-bit layer index, x and y as doubles and one selected byte, 21 bytes in
// all.
DT_TestBytes& ContourEditingStateHostileRecord(DT_TestBytes& b, uint32_t layer, double x, double y, bool selected)
{
    b.U32(layer).F64(x).F64(y);
    b.bytes.push_back(char(selected ? 1 : 0));
    return b;
}

} // namespace

TEST_F(ContourEditingStateHostileTests, RecordsOfMissingLayersAreSkipped)
{
    // Three records: one naming the largest layer index, one naming layer 1 of a drawing that has
    // only layer 0, and one valid record at (40, 40). Only the last is restored, selecting its
    // component and that one anchor.
    const uint32_t huge = std::numeric_limits<uint32_t>::max();
    DT_TestBytes b;
    b.U32(3);
    ContourEditingStateHostileRecord(b, huge, 0, 0, true);
    ContourEditingStateHostileRecord(b, 1, 40, 0, true);
    ContourEditingStateHostileRecord(b, 0, 40, 40, true);
    EXPECT_TRUE(Load(b.bytes));
    ASSERT_EQ(T()->GetSelectedComponents().size(), 1u);
    size_t selected = 0;
    for (const auto& e : T()->GetAnchors())
        if (e.selected) {
            ++selected;
            EXPECT_TRUE(e.Position() == GR_Point2d(40, 40));
        }
    EXPECT_EQ(selected, 1u);
}

TEST_F(ContourEditingStateHostileTests, FormsCutShortAreRefusedAndTheSelectionStays)
{
    // Selecting everything first gives four anchors that each refused load must leave in place.
    T()->SelectAll(*manager->GetCurrentContext());
    ASSERT_EQ(T()->GetAnchors().size(), 4u);
    DT_TestBytes whole;
    whole.U32(1);
    ContourEditingStateHostileRecord(whole, 0, 0, 0, true);
    // Two bytes of a count; a whole record short of its flag byte; the largest count followed by
    // half a record; a count of 0x7fffffff with no records at all.
    const std::string cases[] = {
        whole.bytes.substr(0, 2),
        whole.bytes.substr(0, whole.bytes.size() - 1),
        DT_TestBytes().U32(std::numeric_limits<uint32_t>::max()).U32(0).F64(0).bytes,
        DT_TestBytes().U32(0x7fffffffu).bytes,
    };
    for (const std::string& bytes : cases) {
        EXPECT_THROW(Load(bytes), DB_Exception) << bytes.size();
        EXPECT_EQ(T()->GetAnchors().size(), 4u);
    }
    // A count of zero is read without error but returns false and leaves nothing selected.
    EXPECT_FALSE(Load(DT_TestBytes().U32(0).bytes));
    EXPECT_FALSE(T()->HasSelection());
}
