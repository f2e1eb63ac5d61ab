// The outline's and the window's plain entry points over the document's
// layer list: the tree, rows, selection, the outline's drops and its drag.

#include "support/TimelineDocumentFixture.h"

#include "Archive/DB_Archive.h"
#include "Descriptors/DD_DragObject.h"
#include "Document/TL_LayerListCommandEntryPoints.h"
#include "Document/TL_LayerListEntryPoints.h"
#include "Drag/TL_DDDragObject.h"
#include "Drag/TL_DDDragObjectTypes.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Drop/DD_CellItrDragAdapter.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_LastDropResult.h"
#include "Events/NSEventModifiers.h"
#include "Files/CMemFile.h"
#include "Model/TL_Layer.h"
#include "Outline/TL_OutlineViewImpl.h"
#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_MemoryPasteboard.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "String/UT_String.h"
#include "Timeline/TL_TimelineEntryPoints.h"

namespace {

class TimelineEntryPointTest : public TimelineDocumentFixture {
protected:
    // Binding is left to each test's Bind call, so a test can change the scene first and the list
    // is then built from the changed tree.
    void SetUp() override
    {
        TimelineDocumentFixture::SetUp();
        list = std::make_unique<TL_PelmoLayerList>(&window);
        outline.SetLayerList(list.get());
        // The source writes each drag to this memory pasteboard, which is where DirectDragData and
        // DescriptorBytes later read it back.
        source.SetDragPasteboard(&pasteboard);
        outline.SetDragSource(&source);
        // As the document timeline registers them: the drop's adapter asks
        // the receiver which levels it takes.
        TL_DDDragObjectTypes types;
        types.Add(&DD_DragVectorLevelDescriptor::GetClassType());
        types.Add(&DD_DragLevelDescriptorList::GetClassType());
        outline.AddAcceptedTypes(types);
        // Clears any drop result left by an earlier test, so it cannot reach this test's endDrag.
        DD_ResetLastDropResult();
    }
    // Ends any open drag and unbinds the list from the document before the list is destroyed and
    // before the fixture's own TearDown runs. The current event and the drop result are global, so
    // they are cleared as well.
    void TearDown() override
    {
        source.EndDrag();
        list->SetDocument(nullptr, nullptr, nullptr);
        list.reset();
        NSEventRef_clearCurrentEvent();
        DD_ResetLastDropResult();
        TimelineDocumentFixture::TearDown();
    }
    // Passes the fixture's set and manager, with the third argument left null.
    void Bind() { list->SetDocument(set.get(), &manager(), nullptr); }
    // Paint and Ink under the peg: rows camera, sound, peg, Paint, Ink at
    // depths 1, 1, 1, 2, 2.
    void Nest()
    {
        // Before Nest, all five levels are roots. Afterwards the peg at row 2 has Paint (row 3)
        // and Ink (row 4) as its children.
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        order->ReparentNode(order->FindNode(paint->GetLevelId()), order->FindNode(peg->GetLevelId()));
        order->ReparentNode(order->FindNode(ink->GetLevelId()), order->FindNode(peg->GetLevelId()));
    }
    static CPersistentObjBase* ReadPayload(const DD_PasteboardBytes& bytes)
    {
        // Wraps a copy of the pasteboard bytes in a memory file and reads one object back in
        // transfer mode.
        DB_Archive archive(new CMemFile(std::make_shared<std::vector<uint8_t>>(bytes), 1024), DB_Archive::kModeTransfer);
        return archive.ReadNewObject();
    }
    // Dereferences the pasteboard entry directly, so it is only called after startDrag has put the
    // descriptor format there.
    DD_PasteboardBytes DescriptorBytes() { return *pasteboard.DataForType(GetZarvonixDropObjectDescriptorFormat()); }

    std::unique_ptr<TL_PelmoLayerList> list;
    TL_OutlineViewImpl outline;
    DD_MemoryPasteboard pasteboard;
    DD_ZarvonixDDSource source{false};
};

TEST_F(TimelineEntryPointTest, TheTreeAsTheOutlineReadsIt)
{
    // Nest runs before Bind, so the list is built from the nested tree.
    Nest();
    Bind();
    TL_PelmoLayerList* L = list.get();
    // Leaves, including the last layer, report -1 children rather than 0. Root index 2 and child
    // index (2, 1) resolve to layer indices 2 and 4.
    const struct Case {
        const char* name;
        int32_t answer;
        int32_t expected;
    } cases[] = {
        {"layers", TL_LayerList_countLayers(L), 5},
        {"roots", TL_LayerList_countRootLayers(L), 3},
        {"children of the peg", TL_LayerList_countChildren(L, 2), 2},
        {"children of a leaf", TL_LayerList_countChildren(L, 0), -1},
        {"children of the last layer", TL_LayerList_countChildren(L, 4), -1},
        {"first root", TL_LayerList_rootLayerIndex(L, 0), 0},
        {"third root", TL_LayerList_rootLayerIndex(L, 2), 2},
        {"a root past the end", TL_LayerList_rootLayerIndex(L, 3), -1},
        {"second child", TL_LayerList_childLayerIndex(L, 2, 1), 4},
        {"a child past the end", TL_LayerList_childLayerIndex(L, 2, 2), -1},
        {"rows", TL_LayerList_countRows(L), 5},
        {"no list", TL_LayerList_countChildren(nullptr, 0), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.name;

    UT_String text("row: ");
    // Appends to the existing text rather than replacing it: "row: " followed by "Ink".
    TL_LayerList_appendRowName(L, 4, &text);
    EXPECT_EQ(text.str(), "row: Ink");
    TL_LayerList_getRowNote(L, 4, &text);
    EXPECT_EQ(text.str(), "row: Ink") << "no note leaves the text";
    // Collapsing the peg hides its children's rows.
    TL_LayerList_collapseRow(L, 2);
    EXPECT_EQ(TL_LayerList_isRowCollapsed(L, 2), 1);
    EXPECT_EQ(TL_LayerList_countRows(L), 3);
    TL_LayerList_expandRow(L, 2);
    EXPECT_EQ(TL_LayerList_countRows(L), 5);
}

TEST_F(TimelineEntryPointTest, RowSelectionsAsTheOutlineMakesThem)
{
    // The four added levels join the fixture's five, so the bound list has 9 rows.
    for (const char* name : {"E1", "E2", "E3", "E4"})
        scene->AddLevel(MakeLevel("1", name, scene->NewLevelId()).release());
    Bind();
    TL_PelmoLayerList* L = list.get();
    ASSERT_EQ(TL_LayerList_countRows(L), 9);
    int32_t first = 0;
    int32_t last = 0;
    // With nothing selected, both ends of the range and the current row are -1.
    TL_LayerList_getSelectedRowRange(L, &first, &last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(TL_LayerList_currentRow(L), -1);

    TL_Selection rows;
    for (int row : {4, 2, 7})
        rows.Add(row);
    // The range runs from the lowest row to the highest, 2 to 7. The current row is 4, the first
    // row added, not the lowest.
    L->SetRowSelection(rows);
    TL_LayerList_getSelectedRowRange(L, &first, &last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(TL_LayerList_currentRow(L), 4);

    // The range is inclusive, so rows 1 to 3 select three rows.
    TL_LayerList_selectRowRange(L, 1, 3);
    EXPECT_EQ(TL_LayerList_countSelected(L), 3);
    EXPECT_TRUE(L->GetRowLayer(2)->IsSelected());
    // A reversed range selects nothing and also clears the previous selection.
    TL_LayerList_selectRowRange(L, 5, 2);
    EXPECT_EQ(TL_LayerList_countSelected(L), 0);
    EXPECT_FALSE(L->GetRowLayer(2)->IsSelected());
    TL_LayerList_selectAll(L);
    EXPECT_EQ(TL_LayerList_countSelected(L), 9);
    TL_LayerList_deselectAll(L);
    EXPECT_EQ(TL_LayerList_isSingleRowSelected(L), 0);
}

TEST_F(TimelineEntryPointTest, ToggleAllVisibleBothWays)
{
    Bind();
    TL_PelmoLayerList* L = list.get();
    auto visible = [L] {
        std::string flags;
        for (int row = 0; row < TL_LayerList_countRows(L); ++row)
            flags += TL_LayerList_isRowVisible(L, row) ? 'v' : '-';
        return flags;
    };
    // When every row is visible, toggling hides them all. When any row is hidden, toggling shows
    // them all, as the hidden row 3 case shows.
    TL_LayerList_toggleAllVisible(L);
    EXPECT_EQ(visible(), "-----");
    TL_LayerList_toggleAllVisible(L);
    EXPECT_EQ(visible(), "vvvvv");
    TL_LayerList_setRowVisible(L, 3, 0);
    EXPECT_EQ(visible(), "vvv-v");
    TL_LayerList_toggleAllVisible(L);
    EXPECT_EQ(visible(), "vvvvv");
}

TEST_F(TimelineEntryPointTest, TheExternalDropsKeyWordComesFromTheKeysHeld)
{
    const struct Case {
        uint32_t host;
        uint32_t word;
    } cases[] = {
        {0, 0},
        {kNSHostAlt | kNSHostShift, (1u << 20) | (1u << 17)},
        {kNSHostMeta, 1u << 19},
        {kNSHostAlt | kNSHostMeta, (1u << 20) | (1u << 19)},
        {kNSHostCtrl, 0}, // Command is not looked at
    };
    // Alt gives bit 20, Shift bit 17 and Meta bit 19, and held keys combine by OR.
    for (const Case& c : cases) {
        NSEventRef_setCurrentEventModifiers(c.host);
        EXPECT_EQ(TL_LayerList_dropModifiers(), c.word) << std::hex << c.host;
    }
}

TEST_F(TimelineEntryPointTest, AnExternalDropOnTheOutlineAnswersWhetherItWasDone)
{
    Bind();
    TL_PelmoLayerList* L = list.get();
    // What the outline's receiver holds once a drag of Ink was dropped on it.
    SelectRows(*L, {4});
    // Drags Ink, then detaches its data and descriptor into a new object, as if the drag had
    // arrived from outside.
    std::unique_ptr<TL_DDDragObject> dragged(L->CreateDragObject(true));
    ASSERT_TRUE(dragged);
    DD_DragObject* object = dragged->GetDDObject();
    object->GetData();
    DD_DragObject arrived(object->DetachData(), object->DetachDescriptor(), DD_OperationAll);
    // PerformDrop keeps the arrived object as the outline's drag object, which acceptDrop then
    // reads.
    EXPECT_EQ(outline.PerformDrop(DD_DragMessage(), DS_CellRange(1, 0, 0), &arrived), true);
    ASSERT_TRUE(outline.GetDragObject());
    const size_t steps = History().GetUndoCount();
    // A refused drop returns 0 and adds no undo step.
    EXPECT_EQ(TL_LayerList_acceptDrop(L, &outline, 4, 1, 0, 1), 0) << "onto a drawing";
    EXPECT_EQ(History().GetUndoCount(), steps);
    // Dropping onto the peg adds one layer (5 to 6) and gives the former leaf its first child, all
    // as a single undo step.
    EXPECT_EQ(TL_LayerList_acceptDrop(L, &outline, 2, 1, 0, 1), 1) << "onto the peg";
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(TL_LayerList_countLayers(L), 6);
    EXPECT_EQ(TL_LayerList_countChildren(L, 2), 1);
}

TEST_F(TimelineEntryPointTest, OutlineDragsAreOneStepAndAMoveRemovesWhatWasDragged)
{
    Bind();
    TL_PelmoLayerList* L = list.get();
    const int inkId = ink->GetLevelId();
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();

    // Dropped back on its own rows: the rows move, nothing is deleted.
    SelectRows(*L, {4});
    const Bytes before = SavedBytes(*set);
    // startDrag opens a history group, and endDrag closes it. Every change made in between becomes
    // one step.
    TL_OutlineViewImpl_startDrag(&outline, nullptr);
    ASSERT_TRUE(History().IsGroupOpen());
    EXPECT_EQ(TL_LayerList_validateDrop(L, &outline, 0, 0, 0, 0), 1);
    EXPECT_EQ(TL_LayerList_acceptDrop(L, &outline, 0, 0, 0, 0), 1);
    TL_OutlineViewImpl_resetDragState(&outline);
    TL_OutlineViewImpl_endDrag(&outline);
    EXPECT_FALSE(History().IsGroupOpen());
    // Dropped at row 0, Ink moves to the front of the composition order and nothing is deleted.
    EXPECT_EQ(order->FindNode(inkId), 0);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Move");
    ASSERT_TRUE(History().Undo());
    // Undoing the move restores the saved bytes exactly.
    EXPECT_EQ(SavedBytes(*set), before);

    // Moved to another view that puts its new columns in front: the dragged
    // element goes, by its id, and the copy stays.
    L->Rebuild();
    SelectRows(*L, {4});
    TL_OutlineViewImpl_startDrag(&outline, nullptr);
    DS_CellRange move(0, 1, 0);
    // The drop reads the payload and descriptor back from the pasteboard and puts the copy into
    // the DS composition order at the front.
    DD_CellItrDragAdapter drop(ReadPayload(*source.DirectDragData()), DD_DragObjectDescriptor_fromData(DescriptorBytes()),
                               DD_OperationAll);
    ASSERT_TRUE(drop.Drop(set.get(), scene, scene->GetDSCompositionOrder(), nullptr, &move, true, 0, 0, false));
    // Marks the drop as done, which makes endDrag treat the drag as a move and remove the source.
    DD_SetLastDropResult(DS_CellRange(0, 1, 0));
    // What a record of another scene does meanwhile.
    L->SetRowSelection(TL_Selection());
    TL_OutlineViewImpl_endDrag(&outline);
    EXPECT_FALSE(History().IsGroupOpen());
    EXPECT_EQ(order->FindNode(inkId), -1);
    EXPECT_NE(order->FindNode(paint->GetLevelId()), -1);
    auto* copy = dynamic_cast<AS_DrawingLevelObj*>(scene->GetDSCompositionOrder()->GetLevelAt(0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(Picture(*copy), "A A . A B");
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Move");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(order->FindNode(inkId), 4);
    // The counters are taken from the current set in the comparison, because the copy's new level
    // ids are still counted after the undo.
    EXPECT_EQ(SavedBytes(*set), WithLevelIdCountersOf(*set, before));

    // The scene's camera dragged away as a move stays.
    L->Rebuild();
    SelectRows(*L, {0});
    // The earlier Undo left the undo count at 0, so this move of the camera is checked against an
    // empty history.
    TL_OutlineViewImpl_startDrag(&outline, nullptr);
    DD_SetLastDropResult(DS_CellRange(0, 1, 0));
    TL_OutlineViewImpl_endDrag(&outline);
    EXPECT_NE(order->FindNode(camera->GetLevelId()), -1);
    EXPECT_EQ(History().GetUndoCount(), 0u) << "an empty group is not recorded";

    // Dropped nowhere: nothing recorded.
    TL_OutlineViewImpl_startDrag(&outline, nullptr);
    // No drop result is set between these two calls, so no change is made and closing the group
    // leaves nothing to record.
    TL_OutlineViewImpl_endDrag(&outline);
    EXPECT_FALSE(History().IsGroupOpen());
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

} // namespace
