// Blocks of cells dragged out of the sheet, through the grid's reports of a
// drag (started, dropped, finished), onto the sheet or into another view.

#include "support/DrawingLevelTestSupport.h"
#include "support/RecordingDopeSheetWindow.h"
#include "support/SceneTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/DB_Archive.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drop/DD_CellItrDragAdapter.h"
#include "Drop/DD_LastDropResult.h"
#include "Drop/PelmoDropReciever.h"
#include "Files/CMemFile.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Interface/MessagePanel.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_MemoryPasteboard.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "Project/AS_Settings.h"
#include "Payload/DD_DragLevelList.h"
#include "Payload/DD_DragObjectDataList.h"
#include "Sheet/DS_DopeSheetViewImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// One scene: drawing elements "Ink" (1 1 2 . 3) and "Paint" (5 5), the sheet
// attached to a recording window whose table is the drag's source and its
// drop receiver's view.
class CellDragTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // Fixtures and persistent types are registered before any project is built or saved.
        RegisterDrawingFixtures();
        AnimationSet_RegisterPersistentTypes();
        // Every message panel request is answered with 1; TearDown puts the earlier presenter
        // back.
        previous = MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
        Open();
    }
    void TearDown() override
    {
        Close();
        MessagePanel_SetPresenter(previous);
    }
    void Open()
    {
        set = std::make_unique<CAnimationSetObj>();
        auto main = NewScene(set->NewSceneId(), "Main");
        ink = MakeLevel("1 1 2 . 3", "Ink", main->NewLevelId()).release();
        main->AddLevel(ink);
        paint = MakeLevel("5 5", "Paint", main->NewLevelId()).release();
        main->AddLevel(paint);
        scene = main.get();
        set->AddScene(main.release(), -1);
        set->SetCurrentScene(scene);
        // Two columns, one for each element.
        table.columns = 2;
        table.receiver = &receiver;
        table.source = &source;
        source.SetDragPasteboard(&pasteboard);
        sheet = std::make_unique<DS_DopeSheetViewImpl>(&window, set.get());
        sheet->SetDocument(&grid, nullptr);
        // Each project starts with no recorded drop result.
        DD_ResetLastDropResult();
    }
    void Close()
    {
        // The drag is ended first; the sheet is detached and destroyed before the project it was
        // built on.
        source.EndDrag();
        sheet->Detach(&grid, nullptr);
        sheet.reset();
        set.reset();
        DD_ResetLastDropResult();
    }
    UT_UndoRedoManager& History() { return *set->GetCommandHistory(); }
    std::string Pictures() const { return Picture(*ink) + " | " + Picture(*paint); }
    // The current cell goes first, then the range; SetCell takes the frame, then the column.
    void Select(AS_CellPos start, AS_CellPos end)
    {
        AS_GetCurrentCell().SetCell(start.frame, start.level);
        AS_GetCurrentCell().SetRange(start, end);
    }

    // What the grid does when its table starts and ends a drag.
    void StartDrag()
    {
        // The receiver learns of the drag first, then the grid's report reaches the sheet.
        receiver.DragStarted();
        grid.NotifyDragStarted(nullptr, static_cast<CPelmoTableRef>(&table));
    }
    void EndDrag()
    {
        receiver.DragFinished();
        grid.NotifyDragFinished(nullptr, static_cast<CPelmoTableRef>(&table));
        source.EndDrag();
    }
    // Valid only while a drag has put its descriptor on the pasteboard.
    DD_PasteboardBytes DescriptorBytes() { return *pasteboard.DataForType(GetZarvonixDropObjectDescriptorFormat()); }
    // The table's drop road, the pointer in the middle of the cell.
    bool DropOnTable(int32_t column, int32_t row, bool alt)
    {
        // Cells are taken as 60 by 18 points, so e.g. column 1, row 1 gives the point (90, 27).
        const int x = column * 60 + 30;
        const int y = row * 18 + 9;
        std::unique_ptr<DD_DragObjectDescriptor> descriptor(DD_DragObjectDescriptor_fromData(DescriptorBytes()));
        // The drop is performed only when the receiver accepted the entering drag.
        if (!DD_DropReceiver_dragEntered(&receiver, descriptor.get(), alt, 0, 0, 0, x, y))
            return false;
        return DD_DropReceiver_performDrop(&receiver, alt, 0, 0, 0, x, y, *source.DirectDragData(), DescriptorBytes());
    }
    // What another view does with the dragged cells: pastes them into the
    // column at the frame, inserting, and records the outcome for the source.
    void DropElsewhere(int32_t column, int32_t frame, const DS_CellRange& outcome)
    {
        DS_CellRange result = outcome;
        // Builds the dropped object from the source's data and the pasteboard's descriptor, as
        // another view would.
        DD_CellItrDragAdapter drop(ReadPayload(*source.DirectDragData()),
                                   DD_DragObjectDescriptor_fromData(DescriptorBytes()), DD_OperationAll);
        ASSERT_TRUE(drop.Drop(set.get(), scene, scene->GetDSCompositionOrder(), nullptr, &result, false, column,
                              frame, false));
        // Recorded for the source, which reads it when the drag ends.
        DD_SetLastDropResult(outcome);
    }
    static CPersistentObjBase* ReadPayload(const DD_PasteboardBytes& bytes)
    {
        // Reads the payload from a copy of the bytes, in transfer mode.
        DB_Archive archive(new CMemFile(std::make_shared<std::vector<uint8_t>>(bytes), 1024),
                           DB_Archive::kModeTransfer);
        return archive.ReadNewObject();
    }

    FixtureLevelServices services;
    MessagePanelPresenter previous;
    RecordingDopeSheetWindow window;
    RecordingPelmoTable table;
    DS_PelmoGridObservable grid;
    PelmoDropReciever receiver{&grid, &table};
    DD_MemoryPasteboard pasteboard;
    DD_ZarvonixDDSource source{true};
    std::unique_ptr<CAnimationSetObj> set;
    std::unique_ptr<DS_DopeSheetViewImpl> sheet;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
    AS_VectorGraphicLevelObj* paint = nullptr;
};

TEST_F(CellDragTest, EachDragIsOneUndoStepThatRestoresTheProject)
{
    // The same three flags as the copy and link ranges in later tests, with only the middle one
    // set.
    const DS_CellRange move(0, 1, 0);
    const struct Case {
        const char* name;
        AS_CellPos start, end;
        std::function<void(CellDragTest&)> drop;
        const char* pictures;
        const char* undoName; // null: nothing recorded
        const char* selection; // the window's last selection request
    } cases[] = {
        // The source leaves before the cells land, and only then.
        {"move inside the sheet", {2, 0}, {2, 0}, [](CellDragTest& t) { ASSERT_TRUE(t.DropOnTable(0, 0, false)); },
         "2 1 1 . . 3 | 5 5", "Move", "setSelection 0 0 1 1"},
        {"option copies", {2, 0}, {2, 0}, [](CellDragTest& t) { ASSERT_TRUE(t.DropOnTable(0, 0, true)); },
         "4 1 1 2 . 3 | 5 5", "Copy", "setSelection 0 0 1 1"},
        {"a block moved onto the next column", {0, 0}, {1, 0},
         [](CellDragTest& t) { ASSERT_TRUE(t.DropOnTable(1, 1, false)); }, ". . 2 . 3 | 5 1 1 5", "Move",
         "setSelection 1 1 2 3"},
        // The other view pastes; the sheet empties what was moved.
        {"moved to another view", {0, 0}, {1, 0}, [&](CellDragTest& t) { t.DropElsewhere(1, 0, move); },
         ". . 2 . 3 | 1 1 5 5", "Move", nullptr},
        {"moved into its own element above it", {2, 0}, {2, 0}, [&](CellDragTest& t) { t.DropElsewhere(0, 0, move); },
         "4 1 1 . . 3 | 5 5", "Move", nullptr},
        {"moved into its own element inside the block", {1, 0}, {2, 0},
         [&](CellDragTest& t) { t.DropElsewhere(0, 2, move); }, "1 . 4 5 . . 3 | 5 5", "Move", nullptr},
        {"copied to another view", {0, 0}, {1, 0},
         [&](CellDragTest& t) { t.DropElsewhere(1, 0, DS_CellRange(1, 0, 0)); }, "1 1 2 . 3 | 1 1 5 5", "Copy",
         nullptr},
        {"dropped nowhere", {0, 0}, {1, 0}, [](CellDragTest&) {}, "1 1 2 . 3 | 5 5", nullptr, nullptr},
    };
    // Each case starts from a freshly built project.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        Open();
        Select(c.start, c.end);
        // The project's saved bytes before the drag, compared after the undo.
        const Bytes before = SavedBytes(*set);
        const size_t steps = History().GetUndoCount();
        window.journal.clear();
        StartDrag();
        // Starting a drag opens an undo group, which ending it must close.
        ASSERT_TRUE(History().IsGroupOpen());
        c.drop(*this);
        EndDrag();
        EXPECT_FALSE(History().IsGroupOpen());
        EXPECT_EQ(Pictures(), c.pictures);
        std::string selection;
        // Only the last selection request counts.
        for (const std::string& line : window.journal)
            if (line.rfind("setSelection", 0) == 0)
                selection = line;
        EXPECT_EQ(selection, c.selection ? c.selection : "");
        if (!c.undoName) {
            EXPECT_EQ(History().GetUndoCount(), steps);
            continue;
        }
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(History().GetUndoTitle().str(), c.undoName);
        // A single undo brings back both the pictures and the saved bytes.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Pictures(), "1 1 2 . 3 | 5 5");
        EXPECT_EQ(SavedBytes(*set), before);
    }
}

TEST_F(CellDragTest, ALinkedDropCountsAsDroppedAndPlacesNothing)
{
    Select({0, 0}, {1, 0});
    StartDrag();
    // Only the last flag set: a link.
    const DS_CellRange link(0, 0, 1);
    DD_DragObject dropped(ReadPayload(*source.DirectDragData()), DD_DragObjectDescriptor_fromData(DescriptorBytes()),
                          DD_OperationAll);
    window.journal.clear();
    // Dropped at column 1, row 3; the two-frame block is then selected from row 3 to row 5.
    grid.NotifyCellsDropped(nullptr, &dropped, &link, 0, 0, 1, 3, static_cast<CPelmoTableRef>(&table));
    EndDrag();
    EXPECT_EQ(Pictures(), "1 1 2 . 3 | 5 5");
    EXPECT_FALSE(History().IsGroupOpen());
    EXPECT_TRUE(History().IsUndoEmpty());
    // Dropped here: the sheet rebuilt and selected the block at the drop.
    ASSERT_FALSE(window.journal.empty());
    EXPECT_EQ(window.journal.back(), "setSelection 1 3 2 5");
}

TEST_F(CellDragTest, ADragThatCannotStartOpensNoGroup)
{
    // Past the last column there is no element to take cells from.
    Select({0, 3}, {0, 3});
    StartDrag();
    EXPECT_FALSE(History().IsGroupOpen());
    EXPECT_FALSE(source.HoldsDragObject());
    EndDrag();
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(CellDragTest, TheGroupClosesEvenWhenTheSelectionMovedDuringTheDrag)
{
    Select({0, 0}, {1, 0});
    StartDrag();
    // A copy, so the sheet leaves its own cells as they are.
    DropElsewhere(1, 0, DS_CellRange(1, 0, 0));
    // The other view made its own column current, one the sheet cannot drag.
    Select({0, 5}, {0, 5});
    EndDrag();
    EXPECT_FALSE(History().IsGroupOpen());
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Copy");
    // A later edit is a step of its own.
    Select({0, 0}, {0, 0});
    // Cleared cells make a second undo step, not part of the drag's group.
    sheet->ClearCells();
    EXPECT_EQ(History().GetUndoCount(), 2u);
}

TEST_F(CellDragTest, ADropFromElsewhereMovesTheCurrentCellOnlyWithinTheRange)
{
    const struct {
        const char* name;
        int32_t column, row;
        bool afterADragOut; // the sheet's own drag ended elsewhere before
        const char* selection;
    } cases[] = {
        {"inside the range", 1, 2, false, "setSelection 1 2 2 3"},
        {"below the range", 1, 9, false, ""},
        {"inside the range after a drag out", 1, 2, true, "setSelection 1 2 2 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.afterADragOut) {
            Select({0, 0}, {0, 0});
            StartDrag();
            DropElsewhere(1, 0, DS_CellRange(1, 0, 0));
            EndDrag();
        }
        // Frames 0 to 4 of both columns.
        Select({0, 0}, {4, 1});
        // Cells of another drag, from another view.
        std::unique_ptr<DD_CellItrDragAdapter> drag =
            std::make_unique<DD_CellItrDragAdapter>(AS_CellIterator(scene, scene->GetDSCompositionOrder()));
        // The object takes the data and descriptor the adapter gives up.
        DD_DragObject dropped(drag->DetachData(), drag->DetachDescriptor(), DD_OperationAll);
        const DS_CellRange copy(1, 0, 0);
        window.journal.clear();
        grid.NotifyCellsDropped(nullptr, &dropped, &copy, 0, 0, c.column, c.row, static_cast<CPelmoTableRef>(&table));
        std::string selection;
        for (const std::string& line : window.journal)
            if (line.rfind("setSelection", 0) == 0)
                selection = line;
        EXPECT_EQ(selection, c.selection);
    }
}

TEST_F(CellDragTest, ADropOnTheSheetGivesEveryCameraTheProjectsSize)
{
    auto* camera = AS_CameraLevelObj::Create(UT_String("Camera"), scene->NewLevelId(), 10, 100, 100);
    scene->AddLevel(camera);
    // The project has no settings of its own: the default camera size.
    ASSERT_EQ(set->GetSettings(), nullptr);
    Select({2, 0}, {2, 0});
    StartDrag();
    ASSERT_TRUE(DropOnTable(1, 0, true));
    EndDrag();
    ASSERT_EQ(services.cameraSizes.size(), 1u);
    EXPECT_EQ(services.cameraSizes[0].levelId, camera->GetLevelId());
    // 500 by 375 is the default camera size.
    EXPECT_EQ(services.cameraSizes[0].width, 500.0);
    EXPECT_EQ(services.cameraSizes[0].height, 375.0);
}

// A 2 x 2 picture as a 24-bit BMP file's bytes.
std::vector<uint8_t> TinyBmp()
{
    // 54 bytes of headers and 16 of pixels: each row of 2 pixels at 3 bytes is padded from 6 to 8
    // bytes.
    std::vector<uint8_t> bytes(70, 0);
    auto put32 = [&bytes](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 70);
    // The pixels start right after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    // One plane at 24 bits per pixel; the 16 stored just after is the pixel data's size.
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, 16);
    return bytes;
}

// A drag of several things from another view: of its level lists and files
// only the first of each counts, and a file before the levels.
TEST_F(CellDragTest, OfADragOfSeveralThingsTheFirstFileOrElseTheFirstLevelsLand)
{
    const struct {
        const char* name;
        bool withFile;
        int32_t insertColumn, column;
        const char* pictures;
        int32_t columns;
    } cases[] = {
        {"two lists of levels", false, 0, 1, "1 1 2 . 3 | 1 5 5", 2},
        {"levels and an image file", true, 1, 0, "1 1 2 . 3 | 5 5", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        Open();
        auto descriptors = std::make_unique<DD_DragObjectDescriptorList>();
        auto data = std::make_unique<DD_DragObjectDataList>();
        // Frames 0 and 2 of Ink make two level lists; with a file, only the first list is built.
        for (int32_t frame : {0, 2}) {
            AS_CellIterator cell(scene, scene->GetDSCompositionOrder());
            cell.SetCell(frame, 0);
            DD_CellItrDragAdapter part(cell);
            descriptors->Add(part.DetachDescriptor(), true);
            data->Add(part.DetachData(), true);
            if (c.withFile)
                break;
        }
        if (c.withFile) {
            const std::vector<uint8_t> bmp = TinyBmp();
            auto* bytes = new uint8_t[bmp.size()];
            std::memcpy(bytes, bmp.data(), bmp.size());
            descriptors->Add(new DD_DragImageFileDescriptor(), true);
            // The file carries its own bytes, and with them its path.
            data->Add(new DD_DragFile(UT_String("/elsewhere/still.bmp"), bytes, uint32_t(bmp.size()), true), true);
        }
        DD_DragObject dropped(data.release(), descriptors.release(), DD_OperationAll);
        const DS_CellRange copy(1, 0, 0);
        grid.NotifyCellsDropped(nullptr, &dropped, &copy, c.insertColumn, 0, c.column, 0,
                                static_cast<CPelmoTableRef>(&table));
        // Two lists: only the first ("1") lands in Paint. With a file, a new element is added and
        // both elements keep their cells.
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_EQ(scene->GetDSCompositionOrder()->GetCount(), c.columns);
        // The drag object keeps what it carried.
        EXPECT_EQ(static_cast<DD_DragObjectDescriptorList*>(dropped.GetDescriptor())->GetCount(), 2);
    }
}

} // namespace
