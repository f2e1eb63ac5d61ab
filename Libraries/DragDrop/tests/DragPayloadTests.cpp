// Drag payloads: stores with their own archive, dragged frames and
// sequences in their stored forms, and the name map of one paste.

#include "support/PayloadTestSupport.h"

#include "Cells/DD_DragFrame.h"
#include "Cells/DD_DragSequence.h"
#include "Cells/DD_SharedCellsBank.h"
#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

namespace {

class DragPayloadTests : public ::testing::Test {
protected:
    void SetUp() override { DragDrop_RegisterPersistentTypes(); }
};

TEST_F(DragPayloadTests, AnEmptyStoreIsFourZeroBytes)
{
    DD_DragDataStore store;
    EXPECT_EQ(store.GetArchive().GetMode(), DB_Archive::kModeTransfer);
    auto archive = NewArchive();
    store.Save(*archive);
    EXPECT_EQ(WrittenBytes(*archive), Bytes(4, 0));

    DD_DragDataStore read;
    read.Load(*ArchiveOver(Bytes(4, 0)));
    EXPECT_EQ(read.GetSize(), 0u);
    DD_DragDataStore fromNothing(nullptr, 0);
    EXPECT_EQ(fromNothing.GetSize(), 0u);
}

TEST_F(DragPayloadTests, StoreRoundTripKeepsTheOuterVersion)
{
    DD_DragDataStore store;
    store.GetArchive() << int32_t(7) << UT_String("seven");
    store.Rewind();
    int32_t number = 0;
    UT_String text;
    store.GetArchive() >> number >> text;
    EXPECT_EQ(number, 7);

    // Saving after reading still saves the whole memory file from byte 0
    // (its zero tail included).
    auto archive = NewArchive();
    store.Save(*archive);
    const Bytes bytes = WrittenBytes(*archive);
    ASSERT_EQ(bytes.size(), 4u + store.GetSize());
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{7, 0, 0, 0}));

    DD_DragDataStore read;
    read.Load(*ArchiveOver(bytes, 25));
    EXPECT_EQ(read.GetArchive().GetVersion(), 25);
    read.GetArchive() >> number >> text;
    EXPECT_EQ(number, 7);
    EXPECT_STREQ(text.c_str(), "seven");

    auto* buffer = new uint8_t[4]{1, 0, 0, 0};
    DD_DragDataStore fromBytes(buffer, 4);
    fromBytes.GetArchive() >> number;
    EXPECT_EQ(number, 1);
}

TEST_F(DragPayloadTests, FrameStoredForm)
{
    auto* store = new DD_DragDataStore();
    store->GetArchive() << int32_t(5);
    DD_DragFrame frame(store, true, "3", "note");
    auto archive = NewArchive();
    archive->WriteObject(&frame);
    const Bytes bytes = WrittenBytes(*archive);

    std::unique_ptr<CPersistentObjBase> object(ArchiveOver(bytes)->ReadNewObject());
    auto* read = dynamic_cast<DD_DragFrame*>(object.get());
    ASSERT_TRUE(read);
    EXPECT_STREQ(read->GetName().c_str(), "3");
    EXPECT_STREQ(read->GetNote().c_str(), "note");
    auto* readStore = dynamic_cast<DD_DragDataStore*>(read->GetData());
    ASSERT_TRUE(readStore);
    int32_t value = 0;
    readStore->GetArchive() >> value;
    EXPECT_EQ(value, 5);

    // Version 25 frames hold no cell name: the next field follows the name.
    const Bytes old = ByteWriter().str("DragFrame").u8(1).str("9").u32(0xABCD).bytes;
    auto oldArchive = ArchiveOver(old, 25);
    std::unique_ptr<CPersistentObjBase> oldObject(oldArchive->ReadNewObject());
    auto* oldFrame = dynamic_cast<DD_DragFrame*>(oldObject.get());
    ASSERT_TRUE(oldFrame);
    EXPECT_STREQ(oldFrame->GetCellName().c_str(), "");
    uint32_t next = 0;
    *oldArchive >> next;
    EXPECT_EQ(next, 0xABCDu);

    std::unique_ptr<CPersistentObjBase> detached(read->DetachData());
    EXPECT_EQ(read->GetData(), nullptr);
}

TEST_F(DragPayloadTests, SequenceStoredFormAndOwnership)
{
    DD_DragSequence sequence;
    sequence.Add(nullptr, true);
    sequence.Add(new DD_DragFrame(nullptr, false, "1", ""), true);
    auto archive = NewArchive();
    sequence.Save(*archive);
    const Bytes bytes = WrittenBytes(*archive);
    // Count, the null entry's single byte 1, then the present entry.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{2, 0, 0, 0, 1, 0}));

    DD_DragSequence read;
    read.Load(*ArchiveOver(bytes));
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetAt(0), nullptr);
    EXPECT_STREQ(dynamic_cast<DD_DragFrame*>(read.GetAt(1))->GetDrawingName().c_str(), "1");

    // Taking an entry over.
    std::unique_ptr<CPersistentObjBase> taken(read.SetOwned(1, false));
    EXPECT_TRUE(taken);
}

TEST_F(DragPayloadTests, SharedCellsBank)
{
    DD_SharedCellsBank bank(2001, "Ink", "Ink 2");
    EXPECT_STREQ(bank.GetMapping("3").c_str(), "");
    bank.SetMapping("3", "10");
    bank.SetMapping("3", "11");
    EXPECT_STREQ(bank.GetMapping("3").c_str(), "11");
    EXPECT_EQ(bank.GetLevelId(), 2001);
    EXPECT_STREQ(bank.GetSecondName().c_str(), "Ink 2");
}

} // namespace
