// The exposure-sheet table's drop target over seeded scenes: what each drag
// may do where the pointer is, and the report of a drop.

#include "support/RecordingDopeSheetWindow.h"
#include "support/SceneTestSupport.h"

#include "Bridge/DopeSheetViewControllerBridge.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Descriptors/DD_DragObject.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_LastDropResult.h"
#include "Drop/PelmoDropReciever.h"
#include "Drop/PelmoDropRecieverEntryPoints.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Geometry/WinTypes.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks how PelmoDropReciever answers drags over a recording table of 60-unit columns and 18-unit
// rows, in a scene seeded from three-letter column tags. For each case, the Table test seeds a
// selection of columns 1-2 and frames 0-3, and may mark the drag as the sheet's own with
// DragStarted. It then sends DragEntered with modifier keys and a pointer position and checks the
// operation flags, mode, insert column and cell rectangle, then checks that DragUpdated answers
// the same. Other tests cover CanAccept for each descriptor kind, the single grid report and
// cleared target after PerformDrop, the C entry points, and the clamping of rows. The fixture
// clears the global last drop result and current cell around each test.
template <int32_t Kind> class FxKindLevel : public FxLevel<AS_CommonDrawingLevel, Kind> {
public:
    FxKindLevel(int32_t id, const char* name)
        : FxLevel<AS_CommonDrawingLevel, Kind>(id, new AS_CommonVectorDrawingLevel(name))
    {
    }
};

// Keeps a copy of every grid update it is sent, so a test can count the reports and read their
// fields.
class DropListener : public DS_PelmoGridObserverInterface {
public:
    void OnPelmoGridUpdate(const DS_PelmoGridUpdateData& data) override { records.push_back(data); }
    std::vector<DS_PelmoGridUpdateData> records;
};

using MakeDrag = std::function<DD_DragObjectDescriptor*()>;

// Calls each factory once, in order, and adds its descriptor to a new level descriptor list, which
// the caller receives.
DD_DragObjectDescriptor* Levels(std::initializer_list<std::function<DD_DragObjectDescriptor*()>> items)
{
    auto* list = new DD_DragLevelDescriptorList;
    for (const auto& make : items)
        list->Add(make(), true);
    return list;
}

// Single level descriptors of three kinds, each built with 1; the peg kind is one the receiver
// refuses.
DD_DragObjectDescriptor* Vec() { return new DD_DragVectorLevelDescriptor(1); }
DD_DragObjectDescriptor* Snd() { return new DD_DragSoundLevelDescriptor(1); }
DD_DragObjectDescriptor* Peg() { return new DD_DragPegLevelDescriptor(1); }

// These are factories rather than descriptors, so every case builds its own descriptor, owned by
// the unique_ptr that receives it.
const MakeDrag kTwoVectors = [] { return Levels({Vec, Vec}); };
const MakeDrag kOneSound = [] { return Levels({Snd}); };
const MakeDrag kVectorAndPeg = [] { return Levels({Vec, Peg}); };
const MakeDrag kImageFile = [] { return static_cast<DD_DragObjectDescriptor*>(new DD_DragImageFileDescriptor); };
const MakeDrag kMovieFile = [] { return static_cast<DD_DragObjectDescriptor*>(new DD_DragMovieFileDescriptor); };
// An image together with a file of no accepted kind.
const MakeDrag kImageAndPlainFile = [] {
    // One file of an accepted kind and one of no accepted kind, which makes acceptance partial.
    auto* list = new DD_DragObjectDescriptorList;
    list->Add(new DD_DragImageFileDescriptor, true);
    list->Add(new DD_DragFileDescriptor, true);
    return static_cast<DD_DragObjectDescriptor*>(list);
};

class DropReceiverTests : public ::testing::Test {
protected:
    // Clears the process-wide last drop result so that a test reads only its own drop.
    void SetUp() override { DD_ResetLastDropResult(); }
    void TearDown() override
    {
        // The current cell points into the fixture's scene, which goes with the fixture after
        // TearDown; resetting it here leaves nothing pointing at it.
        AS_GetCurrentCell().Reset(nullptr, nullptr);
        DD_ResetLastDropResult();
    }

    // A scene whose exposure-sheet columns have these tags, as the current
    // scene, with the current cell at (frame, column).
    void Seed(const std::string& tags, AS_CellPos current = {0, 0}, AS_CellPos end = {0, 0})
    {
        scene = NewScene(1);
        // Reads the tags three characters at a time; "VECVECSND" gives two vector levels and a
        // sound level with fresh ids. An unknown tag adds no level, and trailing characters short
        // of a tag are ignored.
        for (size_t at = 0; at + 3 <= tags.size(); at += 3) {
            const std::string tag = tags.substr(at, 3);
            const int32_t id = scene->NewLevelId();
            if (tag == "VEC")
                scene->AddLevel(new FxKindLevel<kAS_VectorKind>(id, "V"));
            else if (tag == "BMP")
                scene->AddLevel(new FxKindLevel<kAS_BitmapKind>(id, "B"));
            else if (tag == "MML")
                scene->AddLevel(new FxKindLevel<kAS_MediaLinkKind>(id, "M"));
            else if (tag == "SND")
                scene->AddLevel(new FxSoundLevel(id, new AS_CommonSoundLevel()));
        }
        // The table has one column per whole tag, so "VECBMP" gives 2 columns and a pointer past x
        // = 120 lies right of the last one.
        table.columns = int(tags.size() / 3);
        // A range that starts and ends on the current cell is no range.
        AS_GetCurrentCell().Set(scene.get(), scene->GetDSCompositionOrder(), current, end == AS_CellPos{} ? current : end,
                                current);
    }

    FixtureLevelServices services;
    std::unique_ptr<CDopeSheetObj> scene;
    RecordingPelmoTable table; // columns of 60 units, 20 rows of 18
    DS_PelmoGridObservable grid;
};

struct DropCase {
    const char* what;
    const char* tags;
    MakeDrag drag;
    int x, y;
    // Each key is 0 or 1 and is passed to DD_DragMessage as alt, shift and control.
    int alt, shift, control;
    bool internal;
    // The answer's operation and placement, and the target as the table
    // draws it.
    int copy, move, link, mode;
    // This is -1 when no new column is asked for. IsOverwriteDrag must answer 1 exactly when the
    // case's mode is 2.
    int insertColumn; // GetInsertColumn
    // In table cells (left column, top row, right, bottom), one cell in size; kNone where nothing
    // is drawn, as for a refused drop or a new column.
    RECT cell;        // GetDropCellRect
};

constexpr RECT kNone{0, 0, 0, 0};

TEST_F(DropReceiverTests, Table)
{
    // Positions map through 60-unit columns and 18-unit rows. x = 30, y = 20 is column 0, row 1,
    // which gives {0, 1, 1, 2}. x = 69 is 9 units into column 1, inside its left 10 units, so it
    // inserts column 1. x = 200 lies past three columns and inserts column 3, and y = 100 is row
    // 5.
    const DropCase cases[] = {
        // Levels from elsewhere are copied onto columns of their kinds.
        {"two vectors on two vector columns", "VECVECSND", kTwoVectors, 30, 20, 0, 0, 0, false, 1, 0, 0, 1, -1,
         {0, 1, 1, 2}},
        {"two vectors on vector then sound", "VECVECSND", kTwoVectors, 90, 20, 0, 0, 0, false, 0, 0, 0, 1, -1, kNone},
        {"two vectors on the last vector column", "VECBMP", kTwoVectors, 30, 20, 0, 0, 0, false, 0, 0, 0, 1, -1,
         kNone},
        {"a sound on the sound column", "VECVECSND", kOneSound, 150, 40, 0, 0, 0, false, 1, 0, 0, 1, -1,
         {2, 2, 3, 3}},
        // The left 10 units ask for a new column before the cell.
        {"insert zone", "VECVECSND", kTwoVectors, 69, 20, 0, 0, 0, false, 1, 0, 0, 2, 1, kNone},
        {"10 units in is the cell", "VECVECSND", kTwoVectors, 10, 20, 0, 0, 0, false, 1, 0, 0, 1, -1, {0, 1, 1, 2}},
        {"right of the last column", "VECVECSND", kTwoVectors, 200, 20, 0, 0, 0, false, 1, 0, 0, 2, 3, kNone},
        {"below the last row", "VECBMP", kOneSound, 30, 1000, 0, 0, 0, false, 1, 0, 0, 2, 2, kNone},
        // Keys: Shift overwrites; Control does nothing to levels.
        {"shift", "VECVECSND", kTwoVectors, 30, 20, 0, 1, 0, false, 1, 0, 0, 2, -1, {0, 1, 1, 2}},
        {"control on levels", "VECVECSND", kTwoVectors, 30, 20, 0, 0, 1, false, 1, 0, 0, 1, -1, {0, 1, 1, 2}},
        // Levels from elsewhere (the timeline's cells) move with Option, as
        // the timeline's own drops take them; files still copy.
        {"levels from elsewhere move with option", "VECVECSND", kTwoVectors, 30, 20, 1, 0, 0, false, 0, 1, 0, 1, -1,
         {0, 1, 1, 2}},
        {"levels from elsewhere as a new column with option", "VECVECSND", kTwoVectors, 200, 20, 1, 0, 0, false, 0, 1,
         0, 2, 3, kNone},
        {"an image with option still copies", "VECBMP", kImageFile, 90, 20, 1, 0, 0, false, 1, 0, 0, 2, -1,
         {1, 1, 2, 2}},
        // The sheet's own cells move, or copy with Option.
        {"own cells move", "VECVECSND", kTwoVectors, 30, 100, 0, 0, 0, true, 0, 1, 0, 1, -1, {0, 5, 1, 6}},
        {"own cells copy with option", "VECVECSND", kTwoVectors, 30, 100, 1, 0, 0, true, 1, 0, 0, 1, -1,
         {0, 5, 1, 6}},
        {"own cells onto their selection", "VECVECSND", kTwoVectors, 90, 20, 0, 0, 0, true, 0, 0, 0, 1, -1, kNone},
        // Part of the drag not acceptable: refused everywhere.
        {"vector and peg on a cell", "VECVECSND", kVectorAndPeg, 30, 20, 0, 0, 0, false, 0, 0, 0, 1, -1, kNone},
        {"vector and peg as a new column", "VECVECSND", kVectorAndPeg, 200, 20, 0, 0, 0, false, 0, 0, 0, 2, -1,
         kNone},
        // Files overwrite the cells they land on.
        {"image on the image column", "VECBMP", kImageFile, 90, 20, 0, 0, 0, false, 1, 0, 0, 2, -1, {1, 1, 2, 2}},
        {"image on a vector column", "VECBMP", kImageFile, 30, 20, 0, 0, 0, false, 0, 0, 0, 1, -1, kNone},
        {"image on a media column", "MML", kImageFile, 30, 20, 0, 0, 0, false, 1, 0, 0, 2, -1, {0, 1, 1, 2}},
        {"image linked onto the image column", "VECBMP", kImageFile, 90, 20, 0, 0, 1, false, 0, 0, 0, 1, -1, kNone},
        {"image linked onto a media column", "MML", kImageFile, 30, 20, 0, 0, 1, false, 0, 0, 1, 2, -1,
         {0, 1, 1, 2}},
        {"image linked as a new column", "VECBMP", kImageFile, 150, 20, 0, 0, 1, false, 0, 0, 1, 2, 2, kNone},
        {"movie on the image column", "VECBMP", kMovieFile, 90, 20, 0, 0, 0, false, 0, 0, 0, 1, -1, kNone},
        {"movie on a media column", "MML", kMovieFile, 30, 20, 0, 0, 0, false, 1, 0, 0, 2, -1, {0, 1, 1, 2}},
        {"movie as a new column", "VECBMP", kMovieFile, 150, 20, 0, 0, 0, false, 1, 0, 0, 2, 2, kNone},
        // Part of a file drag: onto a cell, but no new column unless linked.
        {"image and a plain file on the image column", "VECBMP", kImageAndPlainFile, 90, 20, 0, 0, 0, false, 1, 0, 0,
         2, -1, {1, 1, 2, 2}},
        {"image and a plain file as a new column", "VECBMP", kImageAndPlainFile, 150, 20, 0, 0, 0, false, 0, 0, 0, 2,
         -1, kNone},
        {"image and a plain file linked as a new column", "VECBMP", kImageAndPlainFile, 150, 20, 0, 0, 1, false, 0, 0,
         1, 2, 2, kNone},
    };
    // Each case gets a fresh scene, with the current cell at frame 0, column 1, and a range ending
    // at frame 3, column 2.
    for (const DropCase& c : cases) {
        // The sheet's selection: columns 1-2, frames 0-3.
        Seed(c.tags, {0, 1}, {3, 2});
        PelmoDropReciever receiver(&grid, &table);
        std::unique_ptr<DD_DragObjectDescriptor> descriptor(c.drag());
        // DragStarted before DragEntered marks the drag as the sheet's own. Such a drag moves by
        // default, copies with Option, and is refused over its selection.
        if (c.internal)
            receiver.DragStarted();
        const DD_DragMessage message(c.alt, 0, c.shift, c.control, c.x, c.y);
        const DS_CellRange answer = receiver.DragEntered(message, descriptor.get());
        EXPECT_EQ(answer.copy, c.copy) << c.what;
        EXPECT_EQ(answer.move, c.move) << c.what;
        EXPECT_EQ(answer.link, c.link) << c.what;
        EXPECT_EQ(answer.mode, c.mode) << c.what;
        // removal is expected to be 1 in every case.
        EXPECT_EQ(answer.removal, 1) << c.what;
        EXPECT_EQ(receiver.GetInsertColumn(), c.insertColumn) << c.what;
        const RECT cell = receiver.GetDropCellRect();
        EXPECT_EQ(std::vector<int>({cell.left, cell.top, cell.right, cell.bottom}),
                  std::vector<int>({c.cell.left, c.cell.top, c.cell.right, c.cell.bottom}))
            << c.what;
        EXPECT_EQ(receiver.IsOverwriteDrag(), c.mode == 2 ? 1 : 0) << c.what;
        // Moving again answers the same.
        EXPECT_EQ(receiver.DragUpdated(message, descriptor.get()), answer) << c.what;
    }
}

TEST_F(DropReceiverTests, AcceptsTheNineKindsAndNothingElse)
{
    Seed("VEC");
    PelmoDropReciever receiver(&grid, &table);
    struct KindCase {
        MakeDrag make;
        int acceptance;
    };
    // The expected answer is 1 for a kind the receiver accepts, 0 for one it refuses, and 2 for a
    // list holding both.
    const KindCase cases[] = {
        {[] { return Vec(); }, 1},
        {[] { return Snd(); }, 1},
        {[] { return static_cast<DD_DragObjectDescriptor*>(new DD_DragMediaLinkLevelDescriptor(1)); }, 1},
        {[] { return static_cast<DD_DragObjectDescriptor*>(new DD_DragBitmapLevelDescriptor(1)); }, 1},
        {kImageFile, 1},
        {kMovieFile, 1},
        {[] { return static_cast<DD_DragObjectDescriptor*>(new DD_DragSoundFileDescriptor); }, 1},
        {[] { return static_cast<DD_DragObjectDescriptor*>(new DD_DragTemplateFileDescriptor); }, 1},
        {[] { return Peg(); }, 0},
        {[] { return static_cast<DD_DragObjectDescriptor*>(new DD_DragCameraLevelDescriptor(1)); }, 0},
        {[] { return static_cast<DD_DragObjectDescriptor*>(new DD_DragFileDescriptor); }, 0},
        {kVectorAndPeg, 2},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::unique_ptr<DD_DragObjectDescriptor> d(cases[i].make());
        EXPECT_EQ(receiver.CanAccept(d.get()), cases[i].acceptance) << i;
    }
}

TEST_F(DropReceiverTests, ADropIsReportedOnceWithItsFieldsAndClearsTheDrag)
{
    Seed("VECBMP");
    DropListener listener;
    grid.AddObserver(&listener);
    // Made through the C entry point and given to the table, so that CPelmoTableRef_dropReceiver
    // can hand it back.
    PelmoDropReciever* receiver = PelmoDropReciever_create(&grid, &table);
    table.receiver = receiver;

    // Below the last row, as a new column: the report names the last row.
    auto* dragged = new DD_DragObject(static_cast<CPersistentObjBase*>(nullptr), kImageFile(), 31);
    // With Shift on and y = 5000, far below 20 rows of 18 units, the answer is a new column at 2
    // with an overwrite.
    const DD_DragMessage message(0, 0, 1, 0, 30, 5000);
    const DS_CellRange answer = receiver->DragEntered(message, dragged->GetDescriptor());
    ASSERT_EQ(answer.copy, 1);
    EXPECT_EQ(PelmoDropReciever_insertColumn(receiver), 2);
    EXPECT_EQ(PelmoDropReciever_overwriteDrag(receiver), 1);
    // PerformDrop reports to the grid's observers exactly once and records its answer as the last
    // drop result.
    EXPECT_TRUE(receiver->PerformDrop(message, answer, dragged));

    ASSERT_EQ(listener.records.size(), 1u);
    const DS_PelmoGridUpdateData& r = listener.records[0];
    EXPECT_EQ(r.kind, 13);
    EXPECT_EQ(r.dragObject, dragged);
    EXPECT_EQ(r.dropResult, answer);
    EXPECT_EQ(r.dropColumn, 2);
    // The report names the last row, 19, and insert column 1, where the receiver answered 2 before
    // the drop.
    EXPECT_EQ(r.dropRow, 19);
    EXPECT_EQ(r.insertColumn, 1);
    EXPECT_EQ(r.shiftKey, 1);
    EXPECT_EQ(r.view, static_cast<void*>(&table));
    EXPECT_EQ(DD_GetLastDropResult(), answer);
    // Afterwards the table draws nothing.
    EXPECT_EQ(PelmoDropReciever_insertColumn(receiver), -1);
    const RECT after = PelmoDropReciever_dropCellRect(receiver);
    EXPECT_TRUE(IsRectEmpty(&after));
    EXPECT_EQ(PelmoDropReciever_overwriteDrag(receiver), 0);

    // A refused drop reports nothing and answers false.
    listener.records.clear();
    const DD_DragMessage onVector(0, 0, 0, 0, 30, 20);
    // The image file over vector column 0 is refused, so no operation is set, PerformDrop fails
    // and nothing is reported.
    const DS_CellRange refused = receiver->DragEntered(onVector, dragged->GetDescriptor());
    EXPECT_EQ(refused.copy + refused.move + refused.link, 0);
    EXPECT_FALSE(receiver->PerformDrop(onVector, refused, dragged));
    EXPECT_TRUE(listener.records.empty());

    // Leaving clears the target; the drag of the sheet's cells ends cleanly
    // even when it was dropped elsewhere.
    const DD_DragMessage onImage(0, 0, 0, 0, 90, 20);
    // Over image column 1 the drag is accepted; DragExited then clears acceptance and sets the
    // target row to -1.
    receiver->DragEntered(onImage, dragged->GetDescriptor());
    EXPECT_EQ(receiver->IsAccepted(), 1);
    receiver->DragExited();
    EXPECT_EQ(receiver->IsAccepted(), 0);
    EXPECT_EQ(receiver->GetTargetRow(), -1);
    // Starting and finishing the sheet's own drag without a drop leaves the receiver usable, and
    // the C entry points do nothing for null.
    PelmoDropReciever_dragStarted(receiver);
    PelmoDropReciever_dragFinished(receiver);
    PelmoDropReciever_dragStarted(nullptr);
    PelmoDropReciever_dragFinished(nullptr);
    EXPECT_EQ(CPelmoTableRef_dropReceiver(&table), static_cast<DD_DropReceiver*>(receiver));

    // The test deletes the drag object itself and deletes the receiver through its entry point,
    // which also takes null.
    delete dragged;
    PelmoDropReciever_delete(receiver);
    PelmoDropReciever_delete(nullptr);
    grid.RemoveObserver(&listener);
}

TEST_F(DropReceiverTests, NoRowsOrAPointAboveTheTableNeverGiveANegativeFrame)
{
    Seed("VEC");
    PelmoDropReciever receiver(&grid, &table);
    std::unique_ptr<DD_DragObjectDescriptor> d(kTwoVectors());
    // y = -40 lies above the table yet gives row 0, and with the table's rows set to 0, y = 40
    // still gives row 0 rather than a negative frame.
    receiver.DragEntered(DD_DragMessage(0, 0, 0, 0, 30, -40), d.get());
    EXPECT_EQ(receiver.GetTargetRow(), 0);
    table.rows = 0;
    receiver.DragUpdated(DD_DragMessage(0, 0, 0, 0, 30, 40), d.get());
    EXPECT_EQ(receiver.GetTargetRow(), 0);
    EXPECT_EQ(receiver.GetTargetColumn(), 1);
}

} // namespace
