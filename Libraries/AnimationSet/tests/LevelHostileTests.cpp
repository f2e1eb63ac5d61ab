// Damaged and hostile stored forms of levels, shared level data, composition
// orders and the media manager: every one ends in a DB_Exception, never in a
// crash, a leak or shared data freed while in use. Built and run under
// AddressSanitizer as well, which is what checks "deleted exactly once".

#include "support/LevelTestSupport.h"

#include "Composition/AS_CompositionOrder.h"
#include "Project/AS_MediaManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

// Shared sound data that counts its destructions.
class FxCountedCommon : public AS_CommonSoundLevel {
public:
    using AS_CommonSoundLevel::AS_CommonSoundLevel;
    // Each destruction adds one to the shared counter, so a test can tell whether the shared data
    // was freed not at all, once, or more than once.
    ~FxCountedCommon() override { ++destroyed; }
    // Static, so it is shared by every instance and carries over between tests; SetUp sets it back
    // to zero.
    static inline int destroyed = 0;
};

} // namespace

// Gives the counted type a class number of its own, so the archive can write it and create it
// again by number; TwoClones writes it as the shared object's class by default.
template <> struct DB_ClassId<FxCountedCommon> { static constexpr uint16_t value = 960; };

namespace {

constexpr uint16_t kSoundLevel = DB_ClassId<FxSoundLevel>::value;
constexpr uint16_t kCounted = DB_ClassId<FxCountedCommon>::value;

// Each test needs the fixtures and the counted type registered before it reads anything, and needs
// the counter at zero.
class LevelHostileTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtures();
        // A function-local static, so the counted type is registered on the first SetUp only and
        // stays registered for the rest of the run.
        static const CPersistentType<FxCountedCommon> counted("FxCountedCommon");
        FxCountedCommon::destroyed = 0;
    }
};

// Two clones of one shared object whose stored use count is `storedCount`.
Bytes TwoClones(uint32_t storedCount, uint16_t commonClass = kCounted)
{
    // The first level carries the shared object itself. The second carries no object but a
    // reference to it, which must resolve to the object read with the first level, so both end up
    // holding the same data.
    return ByteWriter()
        .u16(kSoundLevel).u32(2001).str("").u32(0)
        .u16(1).u16(commonClass).str("Tree").u32(1).u32(storedCount)
        .u32(0)
        .u16(kSoundLevel).u32(2002).str("").u32(1)
        .u16(0).u32(1)
        .u32(0)
        .bytes;
}

// Reads `count` objects one after another from a single archive, so a later object can refer to
// one read earlier. Each result is owned by a unique_ptr, so objects already read are destroyed if
// a later read throws.
std::vector<std::unique_ptr<CPersistentObjBase>> ReadAll(const Bytes& bytes, int count)
{
    auto archive = ArchiveOver(bytes);
    std::vector<std::unique_ptr<CPersistentObjBase>> objects;
    for (int i = 0; i < count; ++i)
        objects.emplace_back(archive->ReadNewObject());
    return objects;
}

TEST_F(LevelHostileTests, DeletingClonesFreesSharedDataOnceWithTheLast)
{
    auto level = std::make_unique<FxSoundLevel>(2001, new FxCountedCommon("Tree"));
    std::unique_ptr<AS_ClonableBase> clone(level->Clone(2002, true));
    std::unique_ptr<AS_ClonableBase> third(level->Clone(2003, true));
    // The original is deleted first, while two clones still hold the shared data, so the counter
    // must stay at 0.
    level.reset();
    EXPECT_EQ(FxCountedCommon::destroyed, 0);
    EXPECT_STREQ(clone->GetName().c_str(), "Tree");
    third.reset();
    // One clone is still alive, so the data is not freed.
    EXPECT_EQ(FxCountedCommon::destroyed, 0);
    clone.reset();
    // Freed exactly once, by the last holder.
    EXPECT_EQ(FxCountedCommon::destroyed, 1);
}

TEST_F(LevelHostileTests, StoredUseCountsAreRecountedAfterLoading)
{
    // Too low, zero, negative, too high: the levels that read the object
    // decide how many hold it.
    for (uint32_t stored : {1u, 0u, 0xFFFFFFFFu, 5u}) {
        FxCountedCommon::destroyed = 0;
        // Whatever the stored count, two levels read the object, so the count after loading must
        // be 2. Deleting one level must leave the data readable through the other, and deleting
        // both must free it once.
        auto objects = ReadAll(TwoClones(stored), 2);
        // dynamic_cast gives null if the stream produced another class; the ASSERT stops before
        // either pointer is used.
        auto* first = dynamic_cast<FxSoundLevel*>(objects[0].get());
        auto* second = dynamic_cast<FxSoundLevel*>(objects[1].get());
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->GetSharedData()->GetShareCount(), 2) << stored;
        objects[0].reset();
        EXPECT_EQ(FxCountedCommon::destroyed, 0) << stored;
        EXPECT_STREQ(second->GetDisplayName().c_str(), "Tree") << stored;
        objects[1].reset();
        EXPECT_EQ(FxCountedCommon::destroyed, 1) << stored;
    }
}

TEST_F(LevelHostileTests, SharedObjectOfTheWrongClassIsRefused)
{
    // A camera's shared data under a sound level.
    const Bytes bytes = ByteWriter()
                            .u16(kSoundLevel).u32(2001).str("").u32(0)
                            .u16(1).u16(9).str("Cam").u32(0).u32(1)
                            .u32(0)
                            .bytes;
    // DBMessage runs the read and returns the message of what it threw.
    EXPECT_EQ(DBMessage([&] { ReadAll(bytes, 1); }), Expected("DB_UNEXPECTED_DATA"));

    // A reference to the shared data of another level kind.
    const Bytes mixed = ByteWriter()
                            .u16(DB_ClassId<FxCameraLevel>::value).u32(2001).str("").u32(0)
                            .u16(1).u16(9).str("Cam").u32(0).u32(1)
                            .u32(0)
                            .u16(kSoundLevel).u32(2002).str("").u32(0)
                            .u16(0).u32(1)
                            .u32(0)
                            .bytes;
    EXPECT_EQ(DBMessage([&] { ReadAll(mixed, 2); }), Expected("DB_UNEXPECTED_DATA"));
}

TEST_F(LevelHostileTests, ReferenceToNoObjectIsRefused)
{
    // Only one object has been read, so each of these numbers refers to nothing.
    for (uint32_t number : {0u, 2u, 0xFFFFFFFFu}) {
        const Bytes bytes =
            ByteWriter().u16(kSoundLevel).u32(2001).str("").u32(0).u16(0).u32(number).u32(0).bytes;
        EXPECT_EQ(DBMessage([&] { ReadAll(bytes, 1); }), Expected("DB_UNEXPECTED_DATA")) << number;
    }
}

TEST_F(LevelHostileTests, CloneCounterThatCannotGrowIsRefused)
{
    // The largest signed 32-bit value and 0xFFFFFFFE are both tried, and each must be refused
    // while loading.
    for (uint32_t last : {uint32_t(std::numeric_limits<int32_t>::max()), uint32_t(-2)}) {
        const Bytes bytes = ByteWriter()
                                .u16(kSoundLevel).u32(2001).str("").u32(0)
                                .u16(1).u16(15).str("T").u32(last).u32(1)
                                .u32(0)
                                .bytes;
        EXPECT_EQ(DBMessage([&] { ReadAll(bytes, 1); }), Expected("DB_UNEXPECTED_DATA"));
    }
}

TEST_F(LevelHostileTests, DrawingThatIsNoDrawingComesBackEmpty)
{
    // A transfer-archive entry whose inline drawing is shared sound data.
    const Bytes bytes = ByteWriter()
                            .u16(6).str("L").u32(uint32_t(-1)).u32(1).u32(1002)
                            .u32(1)
                            .u32(1002).str("").str("1").u32(1002).u8(0).u8(1)
                            .u16(15).str("S").u32(uint32_t(-1)).u32(0)
                            .bytes;
    std::vector<std::unique_ptr<CPersistentObjBase>> objects;
    // "(no exception)" is DBMessage's answer when nothing was thrown. Here the entry must load
    // without an exception.
    EXPECT_EQ(DBMessage([&] { objects = ReadAll(bytes, 1); }), "(no exception)");
    auto* data = dynamic_cast<AS_CommonDrawingLevel*>(objects.at(0).get());
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->FindDrawingByKey(1002));
    // The drawing key is still found, but the wrong-class content leaves the drawing unloaded.
    EXPECT_FALSE(data->FindDrawingByKey(1002)->IsLoaded());
}

TEST_F(LevelHostileTests, DamagedCompositionOrders)
{
    // Builds an order with one node per listed depth. Ids count up from 2001, so every node is
    // distinct.
    const auto order = [](std::initializer_list<uint32_t> depths) {
        ByteWriter w;
        w.u16(5).u32(static_cast<uint32_t>(depths.size()));
        int32_t id = 2001;
        for (uint32_t depth : depths)
            w.u32(id++).u8(1).u32(depth).u8(0).u8(1);
        return w.bytes;
    };
    // 1, 2, 3, then back to 1 reads without error.
    EXPECT_EQ(DBMessage([&] { ReadAll(order({1, 2, 3, 1}), 1); }), "(no exception)");
    // The single-node lists start at depth 0 or 2. Unlike `order`, the longer lists give every
    // node the same id, 2001. Each list must be refused as bad data.
    for (auto depths : {std::vector<uint32_t>{0}, {2}, {1, 3}, {1, uint32_t(-1)}, {1, 0x7FFFFFFF}}) {
        ByteWriter w;
        w.u16(5).u32(static_cast<uint32_t>(depths.size()));
        for (uint32_t depth : depths)
            w.u32(2001).u8(1).u32(depth).u8(0).u8(1);
        EXPECT_EQ(DBMessage([&] { ReadAll(w.bytes, 1); }), Expected("DB_UNEXPECTED_DATA"));
    }
    // A count far beyond the bytes that follow allocates nothing.
    EXPECT_EQ(DBMessage([&] { ReadAll(ByteWriter().u16(5).u32(0x7FFFFFFF).bytes, 1); }),
              Expected("DB_UNEXPECTED_EOF"));
    // One past the largest signed 32-bit count is refused as data, not read until the end of the
    // bytes.
    EXPECT_EQ(DBMessage([&] { ReadAll(ByteWriter().u16(5).u32(0x80000000).bytes, 1); }),
              Expected("DB_UNEXPECTED_DATA"));
}

TEST_F(LevelHostileTests, ReloadFailureKeepsTheOrder)
{
    AS_DSCompositionOrder order;
    // Load reads the order's body directly, so no class number comes before the node count.
    auto good = ArchiveOver(ByteWriter().u32(1).u32(2001).u8(1).u32(1).u8(0).u8(0).bytes);
    order.Load(*good);
    // Claims two nodes but ends partway through the first, so Load throws.
    auto bad = ArchiveOver(ByteWriter().u32(2).u32(2002).u8(1).u32(1).u8(0).bytes);
    EXPECT_THROW(order.Load(*bad), DB_Exception);
    // After the failed reload, the order still holds exactly what the first load gave, and nothing
    // of the second.
    EXPECT_EQ(order.GetNodeCount(), 1);
    EXPECT_EQ(order.GetKeyAt(0), 2001);
}

// Valid stored forms of everything this library reads.
std::vector<std::pair<const char*, Bytes>> ValidForms()
{
    std::vector<std::pair<const char*, Bytes>> forms;
    forms.emplace_back("clones", TwoClones(2));

    // The drawings level is written by the real archive writer, so its form is exactly what the
    // library itself produces.
    AS_CommonVectorDrawingLevel drawings("L");
    for (const char* name : {"1", "2"}) {
        AS_DopeSheetDrawingObj& d = drawings.NewDrawing();
        d.Init(d.GetKey(), &drawings);
        d.SetName(name);
    }
    auto archive = NewArchive(DB_Archive::kModeFile);
    archive->WriteObject(&drawings);
    forms.emplace_back("drawings", WrittenBytes(*archive));

    auto orderBytes = ByteWriter().u16(5).u32(3);
    // Ids are 2001 plus the depth, so the first and third nodes both get 2002.
    for (uint32_t depth : {1u, 2u, 1u})
        orderBytes.u32(2001 + depth).u8(1).u32(depth).u8(1).u8(0);
    forms.emplace_back("order", orderBytes.bytes);
    return forms;
}

TEST_F(LevelHostileTests, TruncatedFormsThrow)
{
    for (const auto& form : ValidForms()) {
        const char* name = form.first;
        const Bytes& bytes = form.second;
        // The clones form holds two top-level objects; the others hold one.
        const int count = std::string(name) == "clones" ? 2 : 1;
        EXPECT_EQ(DBMessage([&] { ReadAll(bytes, count); }), "(no exception)") << name;
        // Every prefix from empty up to one byte short must throw one of the two load errors,
        // never succeed or fail in another way.
        for (size_t length = 0; length < bytes.size(); ++length) {
            const Bytes cut(bytes.begin(), bytes.begin() + length);
            const std::string message = DBMessage([&] { ReadAll(cut, count); });
            EXPECT_TRUE(message == Expected("DB_UNEXPECTED_EOF") || message == Expected("DB_UNEXPECTED_DATA"))
                << name << " at " << length << ": " << message;
        }
    }
}

TEST_F(LevelHostileTests, GarbledFormsNeverCrash)
{
    // A fixed seed makes every run garble the same bytes, so a failure can be repeated.
    std::mt19937 random(20261214);
    for (const auto& form : ValidForms()) {
        const char* name = form.first;
        const Bytes& bytes = form.second;
        for (int round = 0; round < 400; ++round) {
            Bytes garbled = bytes;
            // Between 1 and 4 random bytes are overwritten in each round.
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i)
                garbled[random() % garbled.size()] = static_cast<uint8_t>(random());
            // Two objects are read from every form. A one-object form then also hits the end of
            // its data, and any DB_Exception or success is accepted; only another kind of
            // exception fails the test.
            const std::string message = DBMessage([&] { ReadAll(garbled, 2); });
            EXPECT_NE(message, "(other exception)") << name;
        }
    }
}

TEST_F(LevelHostileTests, MediaManagerRefusesOtherObjects)
{
    AS_MediaManager manager;
    // One media object, then a shared sound data object in its place.
    auto bad = ArchiveOver(ByteWriter().u32(1).u16(1).u16(15).str("S").u32(0).u32(0).bytes);
    EXPECT_EQ(DBMessage([&] { manager.Load(*bad); }), Expected("DB_UNEXPECTED_DATA"));
    // A count of 0x10000000 with no bytes after it must fail at end of data.
    auto huge = ArchiveOver(ByteWriter().u32(0x10000000).bytes);
    EXPECT_EQ(DBMessage([&] { manager.Load(*huge); }), Expected("DB_UNEXPECTED_EOF"));
    // After both failed loads the manager holds no media.
    EXPECT_TRUE(manager.GetMedia().empty());
}

} // namespace
