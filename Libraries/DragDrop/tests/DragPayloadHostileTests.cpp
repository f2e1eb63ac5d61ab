// Damaged drag payloads from the pasteboard: every one is refused with a
// DB_Exception, never a crash or an allocation sized by a stored count.

#include "support/PayloadTestSupport.h"

#include "Cells/DD_DragFrame.h"
#include "Cells/DD_DragSequence.h"
#include "Files/DD_DragFile.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Payload/DD_DragObjectDataList.h"
#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

namespace {

class DragPayloadHostileTests : public ::testing::Test {
protected:
    void SetUp() override { DragDrop_RegisterPersistentTypes(); }
};

std::string ReadTagged(const Bytes& bytes)
{
    return DBMessage([&] { std::unique_ptr<CPersistentObjBase>(ArchiveOver(bytes)->ReadNewObject()); });
}

TEST_F(DragPayloadHostileTests, CountsAndSizesBeyondTheDataAreRefused)
{
    const Bytes cases[] = {
        ByteWriter().u16(50).u32(0xFFFFFFFF).bytes,
        ByteWriter().u16(50).u32(10).u8(1).bytes,
        ByteWriter().u16(52).u32(0x7FFFFFFF).u8(1).bytes,
        ByteWriter().u16(52).u32(2).u8(1).bytes,
        // An entry whose tag names no class.
        ByteWriter().u16(52).u32(1).u8(0).u16(9999).bytes,
        // A frame whose data tag names no class, and one cut short.
        ByteWriter().u16(51).u8(0).u16(9999).bytes,
        ByteWriter().u16(51).u8(1).u32(50).bytes,
    };
    for (const Bytes& bytes : cases)
        EXPECT_NE(ReadTagged(bytes), "(no exception)");
}

TEST_F(DragPayloadHostileTests, EveryTruncationOfAValidPayloadIsRefused)
{
    DD_DragSequence sequence;
    auto* store = new DD_DragDataStore();
    store->GetArchive() << UT_String("content");
    sequence.Add(new DD_DragFrame(store, true, "1", "n"), true);
    sequence.Add(nullptr, false);
    sequence.Add(new DD_DragFrame(nullptr, false, "1", ""), true);
    auto archive = NewArchive();
    archive->WriteObject(&sequence);
    const Bytes bytes = WrittenBytes(*archive);
    EXPECT_EQ(ReadTagged(bytes), "(no exception)");
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_NE(ReadTagged(Bytes(bytes.begin(), bytes.begin() + size)), "(no exception)") << size;
}

} // namespace

namespace {

class DragContainerHostileTests : public ::testing::Test {
protected:
    void SetUp() override { DragDrop_RegisterPersistentTypes(); }
};

std::string DragContainerRead(const Bytes& bytes)
{
    return DBMessage([&] { std::unique_ptr<CPersistentObjBase>(ArchiveOver(bytes)->ReadNewObject()); });
}

TEST_F(DragContainerHostileTests, SizesAndCountsBeyondTheDataAreRefusedBeforeAllocating)
{
    const Bytes cases[] = {
        // A dragged file claiming 4 GB of bytes, and one cut short.
        ByteWriter().u16(71).str("/a.wav").u32(0xFFFFFFFF).u8(1).bytes,
        ByteWriter().u16(71).str("/a.wav").u32(8).u8(1).raw("abc", 3).bytes,
        // A path longer than the data.
        ByteWriter().u16(71).u32(0x7FFFFFFF).bytes,
        // A dragged level with a huge count, or a head of no class.
        ByteWriter().u16(62).u8(1).u32(0x7FFFFFFF).u8(1).bytes,
        ByteWriter().u16(62).u8(0).u16(9999).bytes,
        // Lists with more entries than bytes.
        ByteWriter().u16(66).u32(1000000).u8(1).bytes,
        ByteWriter().u16(70).u32(0x7FFFFFFF).u8(1).bytes,
    };
    for (const Bytes& bytes : cases)
        EXPECT_NE(DragContainerRead(bytes), "(no exception)");
    // A negative count reads as empty.
    EXPECT_EQ(DragContainerRead(ByteWriter().u16(70).u32(0x80000000).bytes), "(no exception)");
}

TEST_F(DragContainerHostileTests, EveryTruncationOfATemplateDragIsRefused)
{
    DD_DragObjectDataList data;
    auto* levels = new DD_DragLevelList();
    auto* level = new DD_DragLevel();
    level->SetHead(new DD_DragDataStore(), true);
    level->Add(new DD_DragSequence(), true);
    levels->Add(level, true);
    data.Add(levels, true);
    data.Add(new DD_DragFile(UT_String("/t/walk.zvx"), new uint8_t[2]{1, 2}, 2, true), true);
    auto archive = NewArchive();
    archive->WriteObject(&data);
    const Bytes bytes = WrittenBytes(*archive);
    EXPECT_EQ(DragContainerRead(bytes), "(no exception)");
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_NE(DragContainerRead(Bytes(bytes.begin(), bytes.begin() + size)), "(no exception)") << size;
}

} // namespace
