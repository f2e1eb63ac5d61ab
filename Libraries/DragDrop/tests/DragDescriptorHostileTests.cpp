// Pasteboard bytes from any program: descriptors and payloads that are
// truncated, of unknown or wrong classes, or with counts beyond the bytes
// give no descriptor and no drop, never a crash.

#include "support/DropTestSupport.h"
#include "support/PayloadTestSupport.h"

#include "Archive/DB_ReadNewObjectOf.h"
#include "Drop/DD_DragSource.h"
#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_MemoryPasteboard.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "Pasteboard/DD_ZarvonixDDReceiver.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"

#include <gtest/gtest.h>

namespace {

// The types are registered for every test, so tag-to-class lookups find the real classes. The last
// drop result is reset, so the final check in the foreign-bytes test sees only drops made there.
class DragDescriptorHostileTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        DragDrop_RegisterPersistentTypes();
        DD_ResetLastDropResult();
    }
};

Bytes ValidLevelList()
{
    // The descriptor bytes of a real one-level drag. They give the full-length case for truncation
    // and a good descriptor for the bad-payload cases.
    std::unique_ptr<DD_DragObject> drag(NewLevelDrag("x"));
    return DD_DragObject_copyDescriptorData(*drag);
}

TEST_F(DragDescriptorHostileTests, BadDescriptorBytesGiveNoDescriptor)
{
    // Empty, one-byte, and hand-built inputs whose tags and counts fall into the groups named by
    // the inline comments. Each one must come back as no descriptor.
    const Bytes cases[] = {
        {},
        {0x43},
        // Tags naming no class, and a class that is no descriptor.
        ByteWriter().u16(9999).bytes,
        ByteWriter().u16(0).bytes,
        ByteWriter().u16(50).u32(0).bytes,
        // Counts beyond the bytes, and negative counts.
        ByteWriter().u16(68).u32(0x7FFFFFFF).u16(67).bytes,
        ByteWriter().u16(56).u32(1).u16(53).u32(1).u32(0xFFFFFFF0).bytes,
        ByteWriter().u16(53).u32(1).u32(0x40000000).u32(1).bytes,
        ByteWriter().u16(53).u32(1).u32(0xFFFFFFFF).bytes,
        ByteWriter().u16(56).u32(0).u32(0xFFFFFFFF).bytes,
        ByteWriter().u16(56).u32(0).u32(1000).u32(1).bytes,
        // A list element that is a payload, not a descriptor.
        ByteWriter().u16(68).u32(1).u16(50).u32(0).bytes,
        // A level list holding a file descriptor.
        ByteWriter().u16(56).u32(1).u16(59).u32(0).bytes,
    };
    // Wrapping the result in unique_ptr frees any descriptor that is wrongly produced, so a
    // failure shows up in the comparison and not as a leak.
    for (const Bytes& bytes : cases)
        EXPECT_EQ(std::unique_ptr<DD_DragObjectDescriptor>(DD_DragObjectDescriptor_fromData(bytes)), nullptr)
            << ::testing::PrintToString(bytes);
}

TEST_F(DragDescriptorHostileTests, EveryTruncationOfALevelListIsRefused)
{
    const Bytes bytes = ValidLevelList();
    // This assertion makes sure the full bytes do read, so the prefixes below fail because they
    // are short, not because the list was bad to begin with.
    ASSERT_TRUE(std::unique_ptr<DD_DragObjectDescriptor>(DD_DragObjectDescriptor_fromData(bytes)));
    // Every proper prefix is tried, from no bytes up to one byte short of the whole: an N-byte
    // list gives N attempts, and all must fail.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(std::unique_ptr<DD_DragObjectDescriptor>(
                      DD_DragObjectDescriptor_fromData(Bytes(bytes.begin(), bytes.begin() + size))),
                  nullptr)
            << size;
}

TEST_F(DragDescriptorHostileTests, ListsNestedBeyondReasonAreRefused)
{
    // A hundred thousand nested one-element list headers ending in one more tag; the expected
    // answer is no descriptor, not a crash.
    ByteWriter deep;
    for (int i = 0; i < 100000; ++i)
        deep.u16(68).u32(1);
    deep.u16(67);
    EXPECT_EQ(std::unique_ptr<DD_DragObjectDescriptor>(DD_DragObjectDescriptor_fromData(deep.bytes)), nullptr);
}

TEST_F(DragDescriptorHostileTests, ForeignOrGarbageBytesGiveNoOperationAndNoDrop)
{
    RecordingReceiver receiver;
    // One receiver and one target serve every case, so the drop count at the end covers all of
    // them.
    DD_ZarvonixDDReceiver target(&receiver);
    const Bytes descriptorCases[] = {{}, {1, 2, 3}, ByteWriter().u16(50).u32(0).bytes, ByteWriter().u16(4321).bytes};
    for (const Bytes& bytes : descriptorCases) {
        DD_MemoryPasteboard pasteboard;
        // Both types are declared with no owner, so the data comes only from the SetData calls.
        pasteboard.DeclareTypes({GetZarvonixDropObjectDescriptorFormat(), GetZarvonixDropObjectFormat()}, nullptr);
        pasteboard.SetData(bytes, GetZarvonixDropObjectDescriptorFormat());
        pasteboard.SetData(ByteWriter().u16(50).u32(0).bytes, GetZarvonixDropObjectFormat());
        DD_DraggingInfo info;
        info.pasteboard = &pasteboard;
        // 31 sets the five low bits, which include copy (1), link (2) and move (16). A zero answer
        // therefore comes from the descriptor, not from the mask.
        info.sourceOperationMask = 31;
        EXPECT_EQ(target.DraggingEntered(info), 0u);
        EXPECT_EQ(target.DraggingUpdated(info), 0u);
        EXPECT_FALSE(target.PerformDragOperation(info));
    }
    // A good descriptor with a bad payload: entered, but no drop.
    const Bytes payloadCases[] = {{}, {9}, ByteWriter().u16(50).u32(100).bytes, ByteWriter().u16(777).bytes};
    for (const Bytes& payload : payloadCases) {
        DD_MemoryPasteboard pasteboard;
        pasteboard.DeclareTypes({GetZarvonixDropObjectDescriptorFormat(), GetZarvonixDropObjectFormat()}, nullptr);
        pasteboard.SetData(ValidLevelList(), GetZarvonixDropObjectDescriptorFormat());
        pasteboard.SetData(payload, GetZarvonixDropObjectFormat());
        DD_DraggingInfo info;
        info.pasteboard = &pasteboard;
        info.sourceOperationMask = 31;
        // Entering reads only the descriptor, so a good one gives 16 (move) even with a bad
        // payload; the payload is read only at the drop, which then fails.
        EXPECT_EQ(target.DraggingEntered(info), 16u);
        EXPECT_FALSE(target.PerformDragOperation(info));
    }
    // No types at all (a drag of plain text from another program).
    DD_MemoryPasteboard text;
    // Neither descriptor type is declared, so the target finds nothing to read and answers 0.
    text.DeclareTypes({"text/plain"}, nullptr);
    text.SetData({'h', 'i'}, "text/plain");
    DD_DraggingInfo info;
    info.pasteboard = &text;
    info.sourceOperationMask = 31;
    EXPECT_EQ(target.DraggingEntered(info), 0u);
    EXPECT_FALSE(target.PerformDragOperation(info));
    // No drop call was made for any case, and the last drop result is still the default set in
    // SetUp.
    EXPECT_EQ(std::count(receiver.calls.begin(), receiver.calls.end(), "drop"), 0);
    EXPECT_EQ(DD_GetLastDropResult(), DS_CellRange());
}

TEST_F(DragDescriptorHostileTests, RunsFromOutsideDoNotOverflow)
{
    // An archive is built by hand and read as a level descriptor, with run values at the top of
    // the int32 range.
    auto level = DB_ReadNewObjectOf<DD_DragLevelDescriptor>(
        *ArchiveOver(ByteWriter().u16(53).u32(1).u32(4).u32(0x7FFFFFFF).u32(0x7FFFFFFF).u32(0x7FFFFFFF).u32(1).bytes));
    int32_t first = 0, length = 0;
    // The second run must come back as first INT32_MAX and length 1. First plus length would pass
    // INT32_MAX by one, and GetRun must return the values unchanged, without wrapping.
    level->GetRun(1, first, length);
    EXPECT_EQ(first, INT32_MAX);
    EXPECT_EQ(length, 1);
}

} // namespace
