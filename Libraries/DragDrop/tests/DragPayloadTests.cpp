// Drag payloads: stores with their own archive, dragged frames and
// sequences in their stored forms, and the name map of one paste.

#include "support/PayloadTestSupport.h"

#include "Cells/DD_DragFrame.h"
#include "Cells/DD_DragSequence.h"
#include "Cells/DD_SharedCellsBank.h"
#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

namespace {

// Every test first registers the library's persistent types, which the object reads below, such as
// ReadNewObject on a frame, rely on.
class DragPayloadTests : public ::testing::Test {
protected:
    void SetUp() override { DragDrop_RegisterPersistentTypes(); }
};

// A store saves a 32-bit byte count and then its bytes, so an empty store is a zero count alone.
// Reading that count back, or building from a null pointer and size 0, both give size 0.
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
    // Rewind puts the inner archive back at byte 0, so the values just written can be read.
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
    // 7 was written as four little-endian bytes, and they sit right after the 4-byte count.
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), (Bytes{7, 0, 0, 0}));

    DD_DragDataStore read;
    // Load hands the outer archive's version to the inner archive: an outer version of 25 reads
    // back as 25.
    read.Load(*ArchiveOver(bytes, 25));
    EXPECT_EQ(read.GetArchive().GetVersion(), 25);
    read.GetArchive() >> number >> text;
    EXPECT_EQ(number, 7);
    EXPECT_STREQ(text.c_str(), "seven");

    auto* buffer = new uint8_t[4]{1, 0, 0, 0};
    // The pointer-and-size constructor reads the given bytes as its contents, so {1,0,0,0} reads
    // back as 1.
    DD_DragDataStore fromBytes(buffer, 4);
    fromBytes.GetArchive() >> number;
    EXPECT_EQ(number, 1);
}

TEST_F(DragPayloadTests, StoreOverADataObjectReadsItsBytesAndLeavesThemAlone)
{
    // What a template file's bytes look like to the drop: a bare archive
    // stream.
    auto caller = std::make_shared<Bytes>(ByteWriter().u32(42).str("head").bytes);
    const Bytes original = *caller;
    // The shared bytes become the store's contents at the current archive version with no count in
    // front, so 42 is read straight from byte 0.
    DD_DragDataStore store(caller);
    EXPECT_EQ(store.GetSize(), original.size());
    EXPECT_EQ(store.GetArchive().GetVersion(), DB_Archive::kCurrentVersion);
    ASSERT_TRUE(store.GetData());
    EXPECT_EQ(*store.GetData(), original);

    int32_t number = 0;
    UT_String text;
    store.GetArchive() >> number >> text;
    EXPECT_EQ(number, 42);
    EXPECT_STREQ(text.c_str(), "head");

    // The store's own bytes change in place; the caller's stay as given.
    const CMemFile::DataRef held = store.GetData();
    store.Rewind();
    store.GetArchive() << int32_t(7);
    EXPECT_EQ(store.GetData(), held);
    EXPECT_EQ((Bytes(held->begin(), held->begin() + 4)), (Bytes{7, 0, 0, 0}));
    EXPECT_EQ(*caller, original);

    // The bytes that come out are the ones that travel in an outer archive.
    auto archive = NewArchive();
    store.Save(*archive);
    const Bytes saved = WrittenBytes(*archive);
    ASSERT_EQ(saved.size(), 4u + store.GetSize());
    // Save writes the count and then exactly the held bytes, so a Load of the result gives the
    // same bytes back.
    EXPECT_EQ(Bytes(saved.begin() + 4, saved.end()), *store.GetData());
    DD_DragDataStore read;
    read.Load(*ArchiveOver(saved));
    EXPECT_EQ(*read.GetData(), *store.GetData());

    // A null DataRef still gives non-null, empty data, and any read from it throws DB_Exception.
    DD_DragDataStore none(CMemFile::DataRef{});
    EXPECT_EQ(none.GetSize(), 0u);
    ASSERT_TRUE(none.GetData());
    EXPECT_TRUE(none.GetData()->empty());
    EXPECT_THROW(none.GetArchive() >> number, DB_Exception);
}

TEST_F(DragPayloadTests, DetachingHandsTheBytesOverAndStartsTheStoreAgain)
{
    CMemFile::DataRef detached;
    Bytes before;
    {
        DD_DragDataStore store;
        // Load reads the first u32, 8, as the byte count and keeps the next 8 bytes, EF BE 00 00
        // 09 00 00 00, as the store's data. Version 25 goes to the inner archive.
        store.Load(*ArchiveOver(ByteWriter().u32(8).u32(0xBEEF).u32(9).bytes, 25));
        before = *store.GetData();
        const CMemFile::DataRef held = store.GetData();
        // DetachData gives away the very DataRef the store held. The store is left with fresh
        // empty bytes, the current version and transfer mode.
        detached = store.DetachData();
        EXPECT_EQ(detached, held);
        EXPECT_EQ(*detached, before);
        EXPECT_EQ(store.GetSize(), 0u);
        EXPECT_NE(store.GetData(), detached);
        EXPECT_EQ(store.GetArchive().GetVersion(), DB_Archive::kCurrentVersion);
        EXPECT_EQ(store.GetArchive().GetMode(), DB_Archive::kModeTransfer);

        // What is written afterwards goes to the new bytes only.
        store.GetArchive() << int32_t(5);
        store.Rewind();
        int32_t value = 0;
        store.GetArchive() >> value;
        EXPECT_EQ(value, 5);
        EXPECT_EQ(*detached, before);

        // An empty store detaches empty bytes, never none.
        DD_DragDataStore empty;
        const CMemFile::DataRef nothing = empty.DetachData();
        ASSERT_TRUE(nothing);
        EXPECT_TRUE(nothing->empty());
        EXPECT_EQ(empty.GetSize(), 0u);
    }
    // The caller owns the bytes: they outlive the store.
    EXPECT_EQ(detached.use_count(), 1);
    EXPECT_EQ(*detached, (Bytes{0xEF, 0xBE, 0, 0, 9, 0, 0, 0}));
}

TEST_F(DragPayloadTests, FrameStoredForm)
{
    auto* store = new DD_DragDataStore();
    store->GetArchive() << int32_t(5);
    DD_DragFrame frame(store, true, "3", "note");
    auto archive = NewArchive();
    // The old-format bytes below show the layout: the class name string comes first, which lets
    // ReadNewObject build a DD_DragFrame from the bytes alone.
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

    // DetachData hands the frame's store to the caller and leaves the frame with no data.
    std::unique_ptr<CPersistentObjBase> detached(read->DetachData());
    EXPECT_EQ(read->GetData(), nullptr);
}

TEST_F(DragPayloadTests, SequenceStoredFormAndOwnership)
{
    DD_DragSequence sequence;
    // Null entries are allowed, and they come back as null after a save and a load.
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
    // GetMapping answers an empty string for an unknown key. A second SetMapping on the same key
    // replaces the first, so "3" maps to "11". The level id and second name come from the
    // constructor.
    DD_SharedCellsBank bank(2001, "Ink", "Ink 2");
    EXPECT_STREQ(bank.GetMapping("3").c_str(), "");
    bank.SetMapping("3", "10");
    bank.SetMapping("3", "11");
    EXPECT_STREQ(bank.GetMapping("3").c_str(), "11");
    EXPECT_EQ(bank.GetLevelId(), 2001);
    EXPECT_STREQ(bank.GetSecondName().c_str(), "Ink 2");
}

} // namespace
