/*
 * Checks how archives write and read standard lists and maps: a little-endian 4-byte count
 * followed by each element, or each key and its value. It also checks how a shared pointer that
 * appears twice in a list is read back as one object. Reading replaces whatever the container
 * held.
 */
#include "support/ArchiveFixtures.h"
#include "support/ArchiveTestHelpers.h"

#include "Archive/DB_ContainerStreams.h"

#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

class ContainerStreamTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterArchiveFixtures(); }
};

TEST_F(ContainerStreamTest, EmptyListIsFourZeroBytes)
{
    auto archive = NewMemoryArchive();
    *archive << std::vector<int32_t>() << std::map<int32_t, UT_String>();
    // Each empty container is just its zero count, so the two give 8 zero bytes.
    EXPECT_EQ(WrittenBytes(*archive), Bytes(8, 0));
    std::vector<int32_t> list{1, 2};
    std::map<int32_t, UT_String> map;
    *ArchiveOver(Bytes(8, 0)) >> list >> map;
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(map.empty());
}

TEST_F(ContainerStreamTest, ListsAndMapsKeepTheirStoredForm)
{
    auto archive = NewMemoryArchive();
    *archive << std::vector<int32_t>{5, -1} << std::map<int32_t, int32_t>{{9, 1}, {-3, 2}};
    // The map comes out in key order, -3 before 9, with each key followed by its value.
    EXPECT_EQ(WrittenBytes(*archive), (Bytes{2, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, //
                                             2, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(ContainerStreamTest, ReadingAShorterListDropsTheExtraHolders)
{
    UT_SharePtr<FxLeaf> kept(new FxLeaf(1, "kept"));
    std::vector<UT_SharePtr<FxLeaf>> list{kept, kept, kept};
    // Three list entries plus kept itself make 4 shares.
    EXPECT_EQ(kept->GetShareCount(), 4);
    *ArchiveOver(Bytes{0, 0, 0, 0}) >> list;
    EXPECT_TRUE(list.empty());
    // Reading an empty list drops all three entries, leaving only kept.
    EXPECT_EQ(kept->GetShareCount(), 1);
}

TEST_F(ContainerStreamTest, SharedEntriesAreWrittenOnceAndReadBackAsOneObject)
{
    UT_SharePtr<FxLeaf> leaf(new FxLeaf(4, "media"));
    auto archive = NewMemoryArchive();
    *archive << std::vector<UT_SharePtr<FxLeaf>>{leaf, leaf};
    const Bytes bytes = WrittenBytes(*archive);
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), (Bytes{0, 0, 1, 0, 0, 0}));

    std::vector<UT_SharePtr<FxLeaf>> read;
    *ArchiveOver(bytes) >> read;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], read[1]);
    // Both entries hold the one object read back, so it has 2 shares, separate from the leaf that
    // was written.
    EXPECT_EQ(read[0]->GetShareCount(), 2);
    EXPECT_EQ(read[0]->name, "media");
}
