// The timeline's drags and drops on a real scene, through the in-memory
// pasteboard where a drag crosses to another view.

#include "support/TimelineDocumentFixture.h"

#include "Archive/DB_Archive.h"
#include "Descriptors/DD_DragObject.h"
#include "Drag/TL_DDDragObject.h"
#include "Drop/DD_CellItrDragAdapter.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_LastDropResult.h"
#include "Files/CMemFile.h"
#include "Model/TL_Layer.h"
#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_MemoryPasteboard.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "Tracks/TL_TracksViewImpl.h"

#include <functional>

namespace {

// Modifier flags as the list's and the tracks' drop calls take them. The cases combine them with |
// to press several keys at once.
constexpr unsigned kOption = 0x100000;
constexpr unsigned kControl = 0x80000;
constexpr unsigned kShift = 0x20000;

// Builds a layer list over the document fixture's scene and attaches the tracks view to it. The
// tracks' drags go through an in-memory pasteboard, so a second view's drop can read the dragged
// cells back from it.
class TimelineDragDropTest : public TimelineDocumentFixture {
public:
    void SetUp() override
    {
        // Steps in order: the list gets the document, the tracks view gets the list, and the drag
        // source gets the pasteboard before the tracks get the source. The last drop result is
        // kept outside the fixture, so it is cleared here.
        TimelineDocumentFixture::SetUp();
        list = std::make_unique<TL_PelmoLayerList>(&window);
        list->SetDocument(set.get(), &manager(), nullptr);
        tracks.SetLayerList(list.get());
        source.SetDragPasteboard(&pasteboard);
        tracks.SetDragSource(&source);
        DD_ResetLastDropResult();
    }
    void TearDown() override
    {
        // A drag left open by a failing case is ended first. The list then lets go of the document
        // and is destroyed before the base fixture's TearDown runs. The drag-out test also calls
        // TearDown and SetUp itself between its cases.
        source.EndDrag();
        list->SetDocument(nullptr, nullptr, nullptr);
        list.reset();
        DD_ResetLastDropResult();
        TimelineDocumentFixture::TearDown();
    }
    // The drag of the selected rows as a view it enters sees it: its
    // descriptor alone.
    struct Entering {
        // The list's own drag object, which owns the payload and descriptor. The dropped-on-cells
        // test detaches both from it.
        std::unique_ptr<TL_DDDragObject> dragged;
        // Built from the descriptor alone, so it holds no DD_DragObject and no receiver, as the
        // drag-object tests show for this constructor.
        std::unique_ptr<TL_DDDragObject> entering;
    };
    Entering DragRows(std::initializer_list<int> rows)
    {
        // The entering object is built only when the list returns a drag object, so the cases
        // assert on entering before using it.
        SelectRows(*list, rows);
        Entering drag;
        drag.dragged.reset(list->CreateDragObject(false));
        if (drag.dragged)
            drag.entering = std::make_unique<TL_DDDragObject>(drag.dragged->GetDDObject()->GetDescriptor());
        return drag;
    }
    std::vector<std::pair<int, int>> RowMarks() const
    {
        // One (mark start, mark count) pair per row, top to bottom, so a case can compare the
        // marks of all five rows at once. An unmarked row reads {0, 0}.
        std::vector<std::pair<int, int>> marks;
        for (int row = 0; row < list->GetRowCount(); ++row)
            marks.emplace_back(list->GetRowLayer(row)->GetMarkStart(), list->GetRowLayer(row)->GetMarkCount());
        return marks;
    }
    // The same into the existing columns from the first on, inserting.
    void DropElsewhereInto(int column, const DS_CellRange& outcome)
    {
        // The payload is read back from the pasteboard's direct data and the descriptor from its
        // own format. Passing false with column, where DropElsewhereInFront passes true with 0,
        // selects an insert into the existing columns.
        DS_CellRange result = outcome;
        DD_CellItrDragAdapter drop(ReadPayload(*source.DirectDragData()),
                                   DD_DragObjectDescriptor_fromData(DescriptorBytes()), DD_OperationAll);
        // An ASSERT inside a helper returns only from the helper, so after a failed drop the case
        // still reaches EndDrag.
        ASSERT_TRUE(
            drop.Drop(set.get(), scene, scene->GetDSCompositionOrder(), nullptr, &result, false, column, 0, false));
        // Recorded after the drop, for the drag's end to read. In the cases, (1, 0, 0) ends as a
        // Copy and (0, 1, 0) as a Move.
        DD_SetLastDropResult(outcome);
    }
    // The two exposure-sheet columns in front (pegs and cameras have none),
    // when a drop made them.
    std::string NewColumnPictures() const
    {
        AS_CompositionOrder* columns = scene->GetDSCompositionOrder();
        // Fewer than five columns is taken to mean that no drop added any columns, and the answer
        // is then empty. "?" marks front columns that are not drawing levels.
        if (columns->GetCount() < 5)
            return "";
        auto* first = dynamic_cast<AS_DrawingLevelObj*>(columns->GetLevelAt(0));
        auto* second = dynamic_cast<AS_DrawingLevelObj*>(columns->GetLevelAt(1));
        return first && second ? Picture(*first) + " | " + Picture(*second) : "?";
    }
    // The raw bytes of the descriptor that the drag source put on the pasteboard under its own
    // format.
    DD_PasteboardBytes DescriptorBytes() { return *pasteboard.DataForType(GetZarvonixDropObjectDescriptorFormat()); }
    static CPersistentObjBase* ReadPayload(const DD_PasteboardBytes& bytes)
    {
        // Rebuilds the dragged object from the pasteboard bytes through an archive in transfer
        // mode, as a view reading the pasteboard would.
        DB_Archive archive(new CMemFile(std::make_shared<std::vector<uint8_t>>(bytes), 1024), DB_Archive::kModeTransfer);
        return archive.ReadNewObject();
    }
    // Another view (the exposure sheet) takes the dragged cells from the
    // pasteboard into new columns in front of every column.
    void DropElsewhereInFront(const DS_CellRange& outcome)
    {
        DS_CellRange result = outcome;
        DD_CellItrDragAdapter drop(ReadPayload(*source.DirectDragData()),
                                   DD_DragObjectDescriptor_fromData(DescriptorBytes()), DD_OperationAll);
        // true with column 0 puts the new columns in front of every existing column, which shifts
        // the old ones right.
        ASSERT_TRUE(drop.Drop(set.get(), scene, scene->GetDSCompositionOrder(), nullptr, &result, true, 0, 0, false));
        DD_SetLastDropResult(outcome);
    }

    // Created in SetUp and destroyed in TearDown, so every reset between cases gets a fresh list
    // over the fixture's document.
    std::unique_ptr<TL_PelmoLayerList> list;
    TL_TracksViewImpl tracks{10};
    // Carries the tracks' drag between the tracks and the DropElsewhere helpers. SetUp connects it
    // to source.
    DD_MemoryPasteboard pasteboard;
    // The timeline keeps its drag object; the view only points to it.
    DD_ZarvonixDDSource source{false};
};

TEST_F(TimelineDragDropTest, LevelsOverTheTracksMarkTheirRowsWithTheirSpans)
{
    using MarkList = std::vector<std::pair<int, int>>;
    const struct Case {
        const char* name;
        std::initializer_list<int> dragged;
        int row;
        unsigned modifiers;
        int answer;
        MarkList marks;
    } cases[] = {
        {"two drawings at frame 12", {3, 4}, 3, 0, 1, {{0, 0}, {0, 0}, {0, 0}, {12, 5}, {12, 5}}},
        {"Option is not looked at", {3, 4}, 3, kOption, 1, {{0, 0}, {0, 0}, {0, 0}, {12, 5}, {12, 5}}},
        {"the kinds below do not follow", {3, 4}, 2, 0, 0, MarkList(5, {0, 0})},
        {"one drawing on the last row", {3}, 4, 0, 1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {12, 3}}},
        {"two drawings on the last row", {3, 4}, 4, 0, 0, MarkList(5, {0, 0})},
        {"a link of levels", {3, 4}, 3, kControl, 0, MarkList(5, {0, 0})},
        {"below the last row", {3, 4}, 5, 0, 0, MarkList(5, {0, 0})},
        {"above the first row", {3, 4}, -1, 0, 0, MarkList(5, {0, 0})},
        {"a peg, though its tag matches", {2}, 2, 0, 0, MarkList(5, {0, 0})},
        {"a camera, though its tag matches", {0}, 0, 0, 0, MarkList(5, {0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entering drag = DragRows(c.dragged);
        ASSERT_TRUE(drag.entering);
        // Marks of an earlier check are cleared by this one.
        list->GetRowLayer(3)->SetRangeMark(1, 1);
        // 12 is the frame under the pointer. The stray mark set just above must be gone
        // afterwards, also when the answer is 0.
        EXPECT_EQ(list->CanDropOnCells(drag.entering.get(), c.row, c.modifiers, 12, nullptr), c.answer);
        EXPECT_EQ(RowMarks(), c.marks);
    }
}

TEST_F(TimelineDragDropTest, DropsOnTheOutlineAreCheckedByWhatIsDraggedAndWhere)
{
    const struct Case {
        const char* name;
        std::initializer_list<int> dragged;
        int row;
        bool reparent;
        int answer;
    } cases[] = {
        {"a sound onto a peg", {1}, 2, true, 0},
        {"a drawing onto a peg", {4}, 2, true, 1},
        {"two drawings onto a peg", {3, 4}, 2, true, 1},
        {"a drawing onto a drawing", {3}, 4, true, 0},
        {"between top-level rows", {1}, 3, false, 1},
        {"behind the last row", {4}, 5, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entering drag = DragRows(c.dragged);
        // With the reparent flag set, the drop goes onto a row and under it; without it, the drop
        // goes between rows. Only a peg takes drawings as children, and it refuses a sound.
        EXPECT_EQ(list->CanDropOnLayers(drag.entering.get(), c.row, 0, c.reparent, false, nullptr), c.answer);
    }
    // With a null drag object the check answers 1, since nothing is known yet to refuse.
    EXPECT_EQ(list->CanDropOnLayers(nullptr, 2, 0, true, false, nullptr), 1) << "nothing known yet";
}

TEST_F(TimelineDragDropTest, TheDropModeFollowsTheKeys)
{
    const struct Case {
        unsigned modifiers;
        bool onLayers;
        DS_CellRange mode;
    } cases[] = {
        {0, false, {1, 0, 0}},
        {kShift, false, [] { DS_CellRange r(1, 0, 0); r.mode = 2; return r; }()},
        {kOption, false, {0, 1, 0}},
        {kControl, false, {0, 0, 1}},
        {kOption | kControl, false, {0, 1, 0}},
        {kShift, true, {1, 0, 0}},
        {kOption | kControl | kShift, true, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.modifiers << (c.onLayers ? " on layers" : " on cells"));
        // Starts from (9, 9, 9), so each of the three parts shows that the call wrote it even with
        // a null drag object.
        DS_CellRange mode(9, 9, 9);
        if (c.onLayers)
            list->DropOnLayers(nullptr, 0, c.modifiers, false, false, &mode);
        else
            list->DropOnCells(nullptr, 0, c.modifiers, 12, &mode);
        EXPECT_EQ(mode, c.mode);
    }
}

TEST_F(TimelineDragDropTest, LevelsDroppedOnTheTracksLandAtTheFrame)
{
    Entering drag = DragRows({3, 4});
    // What a drop hands the receiver: the dragged object with its data. A
    // receiver that accepts nothing would refuse every level.
    DD_DragObject* object = drag.dragged->GetDDObject();
    // The data is fetched, then both data and descriptor are detached into a new DD_DragObject.
    // The dropped drag object carries that object with a null receiver.
    object->GetData();
    TL_DDDragObject dropped(new DD_DragObject(object->DetachData(), object->DetachDescriptor(), DD_OperationAll),
                            nullptr);
    const size_t steps = History().GetUndoCount();
    list->DropOnCells(&dropped, 3, 0, 12, nullptr);
    // Each dragged level's cells come back from frame 12 in the same column under new drawing
    // names, after the column's original cells.
    EXPECT_EQ(Pictures(), "A A . A B . . . . . . . 1 1 . 1 2 . | 1 1 2 . . . . . . . . . 3 3 4 . . .");
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    // Linked levels change nothing.
    list->DropOnCells(&dropped, 3, kControl, 30, nullptr);
    // The count has not moved, so the Control drop recorded nothing.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
}

// What the tracks' own drag leaves in the document, each one undo step.
TEST_F(TimelineDragDropTest, EachDragOutOfTheTracksIsOneStep)
{
    const struct Case {
        const char* name;
        std::function<void(TimelineDragDropTest&)> drop;
        const char* pictures;
        const char* newColumns;
        const char* undoName; // null: nothing recorded
    } cases[] = {
        // The other view put its new columns in front: positions shifted,
        // and the drop's records emptied the selection.
        {"moved to another view that adds columns in front",
         [](TimelineDragDropTest& t) { t.DropElsewhereInFront(DS_CellRange(0, 1, 0)); }, ". . . . . | . . .",
         "A A . A B | 1 1 2 . .", "Move"},
        // Inserted above the dragged cells in their own elements: they moved
        // down, and those are emptied, not what now stands where they stood.
        {"moved into its own elements above it",
         [](TimelineDragDropTest& t) { t.DropElsewhereInto(0, DS_CellRange(0, 1, 0)); },
         "1 1 . 1 2 . . . . . | 3 3 4 . . . . .", "", "Move"},
        {"copied to another view", [](TimelineDragDropTest& t) { t.DropElsewhereInFront(DS_CellRange(1, 0, 0)); },
         "A A . A B | 1 1 2", "A A . A B | 1 1 2 . .", "Copy"},
        {"dropped nowhere", [](TimelineDragDropTest&) {}, "A A . A B | 1 1 2", "", nullptr},
        // Pressed in column 1 of bars starting at 0, dropped in column 5.
        {"dropped back on its own tracks",
         [](TimelineDragDropTest& t) {
             // The first four message fields carry the keys (the other test puts Option in the
             // first and Control in the fourth), and the last two carry the position. Row 3 at
             // rows of 18 pixels is y 3 * 18 + 5. x 55 against the press at x 15 is a move from
             // column 1 to column 5, so both bars start 4 frames later.
             DD_DragMessage at(0, 0, 0, 0, 55, 3 * 18 + 5);
             // Entering its own tracks proposes an empty range. Only the update that follows
             // answers with a move.
             EXPECT_EQ(t.tracks.DragEntered(at, nullptr), DS_CellRange());
             const DS_CellRange answer = t.tracks.DragUpdated(at, nullptr);
             EXPECT_EQ(answer, DS_CellRange(0, 1, 0));
             // The drop on the same view carries no payload and no descriptor; the expected
             // pictures show the bars moved by the tracks themselves.
             DD_DragObject carried(static_cast<CPersistentObjBase*>(nullptr), nullptr, DD_OperationAll);
             t.tracks.PerformDrop(at, answer, &carried);
         },
         ". . . . A A . A B | . . . . 1 1 2", "", "Change Start Frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp rebuild the list and reconnect the views for each case. The undo at
        // the end of a recorded case has already put the pictures back.
        TearDown();
        SetUp();
        SelectRows(*list, {3, 4});
        const Bytes before = SavedBytes(*set);
        const size_t steps = History().GetUndoCount();
        bool selectionChanged = false;
        // A press on row 3 at x 15, in column 1 of the bars.
        tracks.MouseDown(15, 3 * 18 + 5, 0, selectionChanged);
        tracks.StartDrag(nullptr);
        // Starting the drag opens a history group, and EndDrag closes it. Whatever the drop does
        // in between therefore becomes at most one step.
        ASSERT_TRUE(History().IsGroupOpen());
        // -1 while the tracks' own drag is running, 1 while a drag from elsewhere is over the
        // tracks, and 0 otherwise.
        EXPECT_EQ(tracks.GetDropState(), -1);
        c.drop(*this);
        tracks.EndDrag(nullptr);
        EXPECT_FALSE(History().IsGroupOpen());
        EXPECT_EQ(tracks.GetDropState(), 0);
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_EQ(NewColumnPictures(), c.newColumns);
        // A null undo name expects nothing recorded, so the undo checks are skipped.
        if (!c.undoName) {
            EXPECT_EQ(History().GetUndoCount(), steps);
            continue;
        }
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(History().GetUndoTitle().str(), c.undoName);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Pictures(), "A A . A B | 1 1 2");
        EXPECT_EQ(SavedBytes(*set), WithLevelIdCountersOf(*set, before));
    }
}

TEST_F(TimelineDragDropTest, ADragFromElsewhereProposesByItsKeysAndForgetsOnLeaving)
{
    Entering drag = DragRows({3, 4});
    const struct Case {
        const char* name;
        DD_DragMessage message;
        DS_CellRange answer;
    } cases[] = {
        {"neither key copies", {0, 0, 0, 0, 125, 59}, {1, 0, 0}},
        {"Option moves", {1, 0, 0, 0, 125, 59}, {0, 1, 0}},
        {"Control links, which levels refuse", {0, 0, 0, 1, 125, 59}, {0, 0, 0}},
        // The check sees Control alone: levels are not linked.
        {"Option with Control", {1, 0, 0, 1, 125, 59}, {0, 0, 0}},
        {"below the rows", {0, 0, 0, 0, 125, 18 * 5 + 2}, {0, 0, 0}},
        {"left of the tracks", {0, 0, 0, 0, -3, 59}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // x 125 and y 59, that is 3 * 18 + 5, hit row 3 inside the bars. Below the rows, y is 18 *
        // 5 + 2, past the fifth and last row.
        EXPECT_EQ(tracks.DragEntered(c.message, drag.entering->GetDescriptor()), c.answer);
        EXPECT_EQ(tracks.GetDropState(), 1);
        // Entering asks for a reload each time.
        EXPECT_TRUE(tracks.TakeNeedsReload());
        tracks.DragExited();
        EXPECT_EQ(tracks.GetDropState(), 0);
        // Leaving clears the marks the entering check put on row 3.
        EXPECT_EQ(list->GetRowLayer(3)->GetMarkCount(), 0);
    }
}

} // namespace
