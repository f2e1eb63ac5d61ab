// Receivers, drag sources and the road of one drag through an in-memory
// pasteboard: from the source view to the receiver and back to the source as
// the last-drop result.

#include "support/DropTestSupport.h"
#include "support/PayloadTestSupport.h"

#include "Drop/DD_DragSource.h"
#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_MemoryPasteboard.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Pasteboard/DD_ZarvonixDDReceiver.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"

#include "Files/DD_DragFileDescriptorKinds.h"

#include <gtest/gtest.h>

namespace {

// Resetting the last drop result before every test keeps one test's drop from showing up in the
// next.
class DropRoadTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        DragDrop_RegisterPersistentTypes();
        DD_ResetLastDropResult();
    }
};

// Builds a descriptor list that owns its elements. levels picks the level list subtype, whose own
// kind a receiver may or may not accept. The caller owns the list.
DD_DragObjectDescriptor* List(std::initializer_list<DD_DragObjectDescriptor*> elements, bool levels = false)
{
    DD_DragObjectDescriptorList* list =
        levels ? new DD_DragLevelDescriptorList() : new DD_DragObjectDescriptorList();
    for (DD_DragObjectDescriptor* element : elements)
        list->Add(element, true);
    return list;
}

struct AcceptCase {
    std::vector<const DD_DragObjectType*> accepted;
    // A factory, so each case builds a fresh descriptor that the loop owns and frees.
    std::function<DD_DragObjectDescriptor*()> dragged;
    int expected;
    const char* what;
};

TEST_F(DropRoadTests, CanAccept)
{
    const auto& vec = DD_DragVectorLevelDescriptor::GetClassType();
    const auto& bmp = DD_DragBitmapLevelDescriptor::GetClassType();
    const auto& snd = DD_DragSoundLevelDescriptor::GetClassType();
    const auto& level = DD_DragLevelDescriptor::GetClassType();
    const auto& levelList = DD_DragLevelDescriptorList::GetClassType();
    auto vector = [] { return new DD_DragVectorLevelDescriptor(1); };
    auto sound = [] { return new DD_DragSoundLevelDescriptor(1); };
    // Read from the rows: a single vector level gives 1 against vector but 2 against only its base
    // kind. A mixed list with some accepted member gives 2, and with none gives 0. A level list
    // gives 1 only when its own kind is accepted too. Nested lists are looked through.
    const AcceptCase cases[] = {
        {{&vec, &bmp}, vector, 1, "one vector level"},
        {{&vec, &bmp}, [&] { return List({vector(), sound()}); }, 2, "vector and sound"},
        {{&vec, &bmp}, [&] { return List({sound()}); }, 0, "sound only"},
        {{&vec, &bmp}, [&] { return List({}); }, 0, "empty list"},
        {{&vec, &bmp}, [] { return new DD_DragObjectDescriptor(); }, 0, "plain descriptor"},
        {{&level}, vector, 2, "derived kind only"},
        {{&levelList, &vec, &snd}, [&] { return List({vector(), sound()}, true); }, 1, "level list, all exact"},
        {{&vec, &snd}, [&] { return List({vector(), sound()}, true); }, 2, "level list not accepted itself"},
        {{}, vector, 0, "no accepted kinds"},
        {{&vec}, [&] { return List({List({vector()})}); }, 1, "nested lists"},
    };
    for (const AcceptCase& c : cases) {
        DD_DropReceiver receiver;
        for (const DD_DragObjectType* kind : c.accepted)
            receiver.AddAcceptedType(kind);
        std::unique_ptr<DD_DragObjectDescriptor> dragged(c.dragged());
        EXPECT_EQ(receiver.CanAccept(dragged.get()), c.expected) << c.what;
    }
}

TEST_F(DropRoadTests, DropResultsBecomeOperations)
{
    // Read as (copy, move, link): copy with move gives 16 and copy alone gives 1. Any link gives
    // 2, even with move. Nothing gives 0, and any non-zero copy counts as copy.
    const std::pair<DS_CellRange, uint32_t> cases[] = {
        {{1, 1, 0}, 16u}, {{1, 0, 0}, 1u}, {{0, 0, 1}, 2u}, {{0, 1, 1}, 2u}, {{0, 0, 0}, 0u}, {{7, 0, 0}, 1u},
    };
    for (const auto& [result, operation] : cases)
        EXPECT_EQ(DD_DropResultToOperation(result), operation) << result.copy << result.move << result.link;

    DD_DropReceiver receiver;
    const DD_DragMessage empty;
    // A default message has position (-1, -1) and status 1. The base receiver answers copy and
    // move on entry, which maps to 16.
    EXPECT_EQ(std::tuple(empty.x, empty.y, empty.status), std::tuple(-1, -1, 1));
    EXPECT_EQ(receiver.DragEntered(empty, nullptr), DS_CellRange(1, 1, 0));
    EXPECT_EQ(DD_DropResultToOperation(receiver.DragEntered(empty, nullptr)), 16u);
    // A default range has copy, move and link at zero, but mode and removal at 1.
    EXPECT_EQ(DS_CellRange(), DS_CellRange(0, 0, 0));
    EXPECT_EQ(DS_CellRange().mode, 1);
    EXPECT_EQ(DS_CellRange().removal, 1);
}

class DropRoad : public DropRoadTests {
protected:
    void StartDrag(bool declare = true)
    {
        source.SetDragPasteboard(&pasteboard);
        // The drag offers copy and move. declare chooses whether the pasteboard's earlier types
        // are replaced or kept.
        DD_DragSource().StartDrag(&source, DS_CellRange(1, 1, 0), drag.get(), declare);
    }
    // Builds an update that offers copy and move. With direct, the source is set, as for a drag
    // from inside the program; without it, the drop has to go through the pasteboard.
    DD_DraggingInfo Info(bool direct)
    {
        DD_DraggingInfo info;
        info.pasteboard = &pasteboard;
        // Fractional coordinates reach the receiver truncated toward zero: 12.9 and -3.7 arrive as
        // 12 and -3.
        info.x = 12.9;
        info.y = -3.7;
        info.sourceOperationMask = DD_OperationCopy | DD_OperationMove;
        info.source = direct ? &source : nullptr;
        return info;
    }

    DD_MemoryPasteboard pasteboard;
    DD_ZarvonixDDSource source;
    std::unique_ptr<DD_DragObject> drag{NewLevelDrag("dragged cells")};
    RecordingReceiver receiver;
    DD_ZarvonixDDReceiver target{&receiver};
};

TEST_F(DropRoad, APromisedDropReachesTheReceiverAndTheResultTheSource)
{
    DD_SetLastDropResult(DS_CellRange(0, 0, 1));
    StartDrag();
    // Starting a drag resets the last drop result to the default, so the earlier link result is
    // gone.
    EXPECT_EQ(DD_GetLastDropResult(), DS_CellRange());
    EXPECT_EQ(pasteboard.Types(),
              (std::vector<std::string>{GetZarvonixDropObjectDescriptorFormat(), GetZarvonixDropObjectFormat()}));
    // The receiver's default move answer, within the copy-and-move mask, yields operation 16.
    EXPECT_EQ(target.DraggingEntered(Info(false)), 16u);
    EXPECT_EQ(target.GetDropRenderMode(), 1);
    EXPECT_EQ(std::tuple(receiver.last.x, receiver.last.y, receiver.last.otherKey), std::tuple(12, -3, 0));
    EXPECT_EQ(target.DraggingUpdated(Info(false)), 16u);
    EXPECT_TRUE(target.PrepareForDragOperation(Info(false)));
    EXPECT_TRUE(target.PerformDragOperation(Info(false)));
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"entered", "updated", "updated", "drop"}));
    EXPECT_EQ(receiver.droppedText, "dragged cells");
    ASSERT_TRUE(receiver.kept);
    EXPECT_EQ(static_cast<DD_DragLevelDescriptorList*>(receiver.kept.get())->GetTags(), "VEC");
    // The promise was fulfilled once, through the pasteboard, after which the
    // source no longer holds the drag object.
    EXPECT_EQ(pasteboard.GetPromiseRequests(), 1);
    EXPECT_FALSE(source.HoldsDragObject());
    EXPECT_FALSE(source.DirectDragData());
    EXPECT_TRUE(pasteboard.DataForType(GetZarvonixDropObjectFormat()));
    EXPECT_EQ(pasteboard.GetPromiseRequests(), 1);
    // The last drop result is the move answer that RecordingReceiver stored in PerformDrop.
    EXPECT_EQ(DD_GetLastDropResult(), DS_CellRange(0, 1, 0));
    source.EndDrag();
}

TEST_F(DropRoad, ADropInsideTheProgramReadsThePayloadDirectly)
{
    StartDrag();
    target.DraggingEntered(Info(true));
    EXPECT_TRUE(target.PerformDragOperation(Info(true)));
    EXPECT_EQ(receiver.droppedText, "dragged cells");
    EXPECT_EQ(pasteboard.GetPromiseRequests(), 0);
    // No promise was fulfilled, so the source keeps the drag object until EndDrag.
    EXPECT_TRUE(source.HoldsDragObject());
    source.EndDrag();
    EXPECT_FALSE(source.HoldsDragObject());
}

TEST_F(DropRoad, ARefusedDropLeavesNoOperationForTheSource)
{
    receiver.accept = false;
    StartDrag();
    target.DraggingEntered(Info(true));
    EXPECT_FALSE(target.PerformDragOperation(Info(true)));
    // RecordingReceiver stores its result before refusing, yet the result reads as the default
    // afterwards. The source therefore sees no operation.
    EXPECT_EQ(DD_GetLastDropResult(), DS_CellRange());
}

TEST_F(DropRoad, DeclaringReplacesEarlierTypesAddingKeepsThem)
{
    for (bool declare : {true, false}) {
        DD_MemoryPasteboard board;
        board.DeclareTypes({"own type"}, nullptr);
        DD_ZarvonixDDSource view;
        view.SetDragPasteboard(&board);
        std::unique_ptr<DD_DragObject> d(NewLevelDrag("x"));
        DD_DragSource().StartDrag(&view, DS_CellRange(1, 0, 0), d.get(), declare);
        // Declaring replaces "own type" with the drag's two types. Adding keeps it, which gives
        // three.
        EXPECT_EQ(board.Types().size(), declare ? 2u : 3u);
        view.EndDrag();
    }
}

TEST_F(DropRoad, AnEmptyDescriptorListPutsSixBytesOnThePasteboard)
{
    drag = std::make_unique<DD_DragObject>(new DD_DragDataStore(), new DD_DragObjectDescriptorList(), 31u);
    StartDrag();
    // The descriptor data is a 16-bit value followed by a zero 32-bit value, 6 bytes in all.
    EXPECT_EQ(pasteboard.DataForType(GetZarvonixDropObjectDescriptorFormat()), ByteWriter().u16(68).u32(0).bytes);
    // Nothing acceptable: no operation, no calls, updates answer none.
    EXPECT_EQ(target.DraggingEntered(Info(true)), 0u);
    EXPECT_EQ(target.DraggingUpdated(Info(true)), 0u);
    target.DraggingExited(Info(true));
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_TRUE(target.PrepareForDragOperation(Info(true)));
    source.EndDrag();
}

TEST_F(DropRoad, TheOperationIsLimitedToWhatTheSourceAllows)
{
    // Only copy and move are offered, so a link answer becomes 0 and a copy answer becomes 1.
    receiver.answer = DS_CellRange(0, 0, 1);
    StartDrag();
    EXPECT_EQ(target.DraggingEntered(Info(true)), 0u); // link, not offered
    receiver.answer = DS_CellRange(1, 0, 0);
    EXPECT_EQ(target.DraggingUpdated(Info(true)), 1u);
    source.EndDrag();
}

TEST_F(DropRoadTests, DataPendingAndCopyingData)
{
    DD_DragObject empty;
    // An empty drag object has data pending, and one built with a store does not. Copying the data
    // leaves the drag still holding its own.
    EXPECT_TRUE(DD_DragSource().IsDataPending(&empty));
    std::unique_ptr<DD_DragObject> drag(NewLevelDrag("x"));
    EXPECT_FALSE(DD_DragSource().IsDataPending(drag.get()));
    EXPECT_FALSE(DD_DragObject_copyData(nullptr));
    EXPECT_EQ(DD_DragObject_copyData(drag.get())->at(0), 50); // DD_DragDataStore's tag
    EXPECT_TRUE(drag->HasData());
}

} // namespace
