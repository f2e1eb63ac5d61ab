// Drag descriptors: the kinds and their type tests, the stored forms that
// the pasteboard and template files carry, and the drag object's ownership.

#include "support/PayloadTestSupport.h"

#include "Archive/DB_ReadNewObjectOf.h"
#include "Descriptors/DD_DragDataBuilder.h"
#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Files/DD_FileDescriptorFactory.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

namespace {

// Registers the drag-drop persistent types before each test; every read-back below goes through
// that registration.
class DragDescriptorTests : public ::testing::Test {
protected:
    void SetUp() override { DragDrop_RegisterPersistentTypes(); }
};

// Writes one object through a fresh archive and returns every byte produced: as the expected lists
// below show, a two-byte class tag followed by the object's own body.
Bytes Tagged(const CPersistentObjBase& object)
{
    auto archive = NewArchive();
    archive->WriteObject(&object);
    return WrittenBytes(*archive);
}

// Reads one object from the bytes as T and hands it to the caller, who then owns it through the
// returned pointer.
template <class T> std::unique_ptr<T> ReadBack(const Bytes& bytes)
{
    return DB_ReadNewObjectOf<T>(*ArchiveOver(bytes));
}

// AddRun takes a gap and a length, and the stored entries are exactly those pairs; GetRun turns
// them back into absolute frames.
TEST_F(DragDescriptorTests, AVectorLevelOfFourFramesIsTwentySixBytes)
{
    // Frames 2, 3, 4 and 7 at depth 1.
    DD_DragVectorLevelDescriptor level(1);
    // With no earlier run the gap counts from frame 0, so this run covers frames 2, 3 and 4 and
    // ends at 5.
    level.AddRun(2, 3);
    // The gap counts from the end of the previous run: 5 + 2 gives frame 7, one frame long.
    level.AddRun(2, 1);
    const Bytes expected = ByteWriter().u16(53).u32(1).u32(4).u32(2).u32(3).u32(2).u32(1).bytes;
    // Two tag bytes plus four bytes each for depth, entry count and the four entries: 2 + 6 × 4 =
    // 26.
    ASSERT_EQ(expected.size(), 26u);
    EXPECT_EQ(Tagged(level), expected);

    auto read = ReadBack<DD_DragLevelDescriptor>(expected);
    ASSERT_TRUE(read->IsA(DD_DragVectorLevelDescriptor::GetClassType()));
    EXPECT_EQ(read->GetDepth(), 1);
    ASSERT_EQ(read->GetRunCount(), 2);
    int32_t first = 0, length = 0;
    read->GetRun(0, first, length);
    EXPECT_EQ(std::pair(first, length), std::pair(2, 3));
    // Run 1 reads back as (7, 1), not the stored (2, 1), because GetRun adds the gap to the end of
    // run 0.
    read->GetRun(1, first, length);
    EXPECT_EQ(std::pair(first, length), std::pair(7, 1));
}

TEST_F(DragDescriptorTests, RunsOddEntriesAndReloading)
{
    DD_DragPegLevelDescriptor empty(2);
    EXPECT_EQ(empty.GetRunCount(), 0);
    // An empty level still stores its depth and a zero entry count.
    EXPECT_EQ(Tagged(empty), ByteWriter().u16(63).u32(2).u32(0).bytes);

    // Three stored entries: one run, the third entry ignored.
    auto odd = ReadBack<DD_DragLevelDescriptor>(ByteWriter().u16(64).u32(1).u32(3).u32(0).u32(1).u32(9).bytes);
    // Entries pair up as gap and length, so the leftover third entry makes no run.
    EXPECT_EQ(odd->GetRunCount(), 1);
    int32_t first = -1, length = -1;
    odd->GetRun(0, first, length);
    EXPECT_EQ(std::pair(first, length), std::pair(0, 1));

    // Loading replaces what was there.
    DD_DragSoundLevelDescriptor loaded(5);
    loaded.AddRun(1, 1);
    loaded.AddRun(1, 1);
    // Load reads a body with no class tag: depth 3, two entries, 4 and 6; the two runs added
    // before are gone.
    loaded.Load(*ArchiveOver(ByteWriter().u32(3).u32(2).u32(4).u32(6).bytes));
    EXPECT_EQ(loaded.GetDepth(), 3);
    // GetRunEntries gives the raw stored pairs, not absolute frames.
    EXPECT_EQ(loaded.GetRunEntries(), (std::vector<int32_t>{4, 6}));
}

TEST_F(DragDescriptorTests, ALevelListWithOneLevelHasAThirtyFourByteBody)
{
    DD_DragLevelDescriptorList list;
    auto* level = new DD_DragVectorLevelDescriptor(1);
    level->AddRun(2, 3);
    // Passing true gives the list ownership of the heap level.
    list.Add(level, true);
    // AddLevelRun records a pair on the list itself, written after all the levels.
    list.AddLevelRun(0, 1);
    // Body: level count 1, the level with its own tag, depth 1, two entries (2, 3), then the
    // list's two run entries (0, 1) behind their count.
    const Bytes body = ByteWriter().u32(1).u16(53).u32(1).u32(2).u32(2).u32(3).u32(2).u32(0).u32(1).bytes;
    // 4 + 2 + 4 + 4 + 8 for the counted level, then 4 + 8 for the run entries: 34.
    ASSERT_EQ(body.size(), 34u);
    EXPECT_EQ(Tagged(list), ByteWriter().u16(56).raw(body.data(), body.size()).bytes);

    auto read = ReadBack<DD_DragLevelDescriptorList>(Tagged(list));
    EXPECT_EQ(read->GetCount(), 1);
    // GetTags joins each level's three-letter tag in list order.
    EXPECT_EQ(read->GetTags(), "VEC");
    EXPECT_EQ(read->GetLevelRuns(), (std::vector<int32_t>{0, 1}));

    DD_DragLevelDescriptorList emptyLevels;
    // An empty list writes both counts as zero, and its tags are empty.
    EXPECT_EQ(Tagged(emptyLevels), ByteWriter().u16(56).u32(0).u32(0).bytes);
    EXPECT_EQ(emptyLevels.GetTags(), "");
}

TEST_F(DragDescriptorTests, AnEmptyDescriptorListIsSixBytesAndAPlainDescriptorTwo)
{
    DD_DragObjectDescriptorList list;
    // No entries: the tag and a four-byte zero count, six bytes.
    EXPECT_EQ(Tagged(list), ByteWriter().u16(68).u32(0).bytes);
    DD_DragObjectDescriptor plain;
    // A plain descriptor writes no body, only its two-byte tag.
    EXPECT_EQ(Tagged(plain), ByteWriter().u16(67).bytes);
    EXPECT_TRUE(ReadBack<DD_DragObjectDescriptor>(Tagged(plain))->IsA(DD_DragObjectDescriptor::GetClassType()));
}

TEST_F(DragDescriptorTests, AListReadBackOwnsEveryElementInOrder)
{
    DD_DragLevelDescriptorList list;
    list.Add(new DD_DragPegLevelDescriptor(1), true);
    list.Add(new DD_DragCameraLevelDescriptor(2), true);
    list.Add(new DD_DragBitmapLevelDescriptor(1), true);
    // Taken over by the test; the stored form does not remember it.
    std::unique_ptr<DD_DragObjectDescriptor> taken(list.SetOwned(1, false));
    auto read = ReadBack<DD_DragLevelDescriptorList>(Tagged(list));
    ASSERT_EQ(read->GetCount(), 3);
    // All three entries come back in order, including the one disowned before writing.
    EXPECT_EQ(read->GetTags(), "PEGCAMBMP");
    EXPECT_EQ(static_cast<DD_DragLevelDescriptor*>(read->GetAt(1))->GetDepth(), 2);
    // Each element read is owned: taking one over and deleting it is the
    // caller's, the rest go with the list (checked by the sanitizers).
    std::unique_ptr<DD_DragObjectDescriptor> element(read->SetOwned(0, false));
    EXPECT_TRUE(element->IsA(DD_DragPegLevelDescriptor::GetClassType()));
}

// Each class must read back as its own most-derived class, with GetTypeId 0; the file descriptor
// kinds write no body, only their two-byte tag.
TEST_F(DragDescriptorTests, EveryDescriptorClassRoundTripsAsItsOwnClass)
{
    std::vector<std::unique_ptr<DD_DragObjectDescriptor>> all;
    all.emplace_back(new DD_DragObjectDescriptor());
    all.emplace_back(new DD_DragObjectDescriptorList());
    all.emplace_back(new DD_DragLevelDescriptor(1));
    all.emplace_back(new DD_DragVectorLevelDescriptor(1));
    all.emplace_back(new DD_DragBitmapLevelDescriptor(1));
    all.emplace_back(new DD_DragSoundLevelDescriptor(1));
    all.emplace_back(new DD_DragPegLevelDescriptor(1));
    all.emplace_back(new DD_DragCameraLevelDescriptor(1));
    all.emplace_back(new DD_DragMediaLinkLevelDescriptor(1));
    all.emplace_back(new DD_DragLevelDescriptorList());
    all.emplace_back(new DD_DragFileDescriptor());
    all.emplace_back(new DD_DragImageFileDescriptor());
    all.emplace_back(new DD_DragMovieFileDescriptor());
    all.emplace_back(new DD_DragSoundFileDescriptor());
    all.emplace_back(new DD_DragTemplateFileDescriptor());
    for (const auto& descriptor : all) {
        const Bytes bytes = Tagged(*descriptor);
        ASSERT_GE(bytes.size(), 2u) << descriptor->GetType();
        auto read = ReadBack<DD_DragObjectDescriptor>(bytes);
        EXPECT_EQ(read->GetType(), descriptor->GetType());
        EXPECT_TRUE(read->IsA(*descriptor));
        EXPECT_EQ(read->GetTypeId(), 0);
        if (dynamic_cast<DD_DragFileDescriptor*>(descriptor.get()))
            EXPECT_EQ(bytes.size(), 2u) << descriptor->GetType();
    }
}

// One table row: a factory for a fresh descriptor, the kind to test, and the expected IsA and
// IsKindOf answers.
struct TypeCase {
    std::function<DD_DragObjectDescriptor*()> make;
    const DD_DragObjectType& kind;
    bool isA;
    bool isKindOf;
};

// IsA holds only for the exact class, IsKindOf for the class and each of its bases; a level list
// is a kind of descriptor list and of descriptor, never of level descriptor.
TEST_F(DragDescriptorTests, TypeTests)
{
    auto plain = [] { return new DD_DragObjectDescriptor(); };
    auto list = [] { return new DD_DragObjectDescriptorList(); };
    auto levelList = [] {
        auto* l = new DD_DragLevelDescriptorList();
        l->Add(new DD_DragVectorLevelDescriptor(1), true);
        return l;
    };
    auto peg = [] { return new DD_DragPegLevelDescriptor(1); };
    auto movie = [] { return new DD_DragMovieFileDescriptor(); };
    const TypeCase cases[] = {
        {plain, DD_DragObjectDescriptor::GetClassType(), true, true},
        {plain, DD_DragObjectDescriptorList::GetClassType(), false, false},
        {list, DD_DragObjectDescriptorList::GetClassType(), true, true},
        {list, DD_DragObjectDescriptor::GetClassType(), false, true},
        {levelList, DD_DragLevelDescriptorList::GetClassType(), true, true},
        {levelList, DD_DragObjectDescriptorList::GetClassType(), false, true},
        {levelList, DD_DragObjectDescriptor::GetClassType(), false, true},
        {levelList, DD_DragLevelDescriptor::GetClassType(), false, false},
        {peg, DD_DragPegLevelDescriptor::GetClassType(), true, true},
        {peg, DD_DragLevelDescriptor::GetClassType(), false, true},
        {peg, DD_DragObjectDescriptor::GetClassType(), false, true},
        {peg, DD_DragCameraLevelDescriptor::GetClassType(), false, false},
        {peg, DD_DragObjectDescriptorList::GetClassType(), false, false},
        {movie, DD_DragFileDescriptor::GetClassType(), false, true},
        {movie, DD_DragLevelDescriptor::GetClassType(), false, false},
    };
    for (const TypeCase& c : cases) {
        // Each row builds its own descriptor, freed at the end of the iteration.
        std::unique_ptr<DD_DragObjectDescriptor> d(c.make());
        EXPECT_EQ(d->IsA(c.kind), c.isA) << d->GetType() << " / " << c.kind.GetName();
        EXPECT_EQ(d->IsKindOf(c.kind), c.isKindOf) << d->GetType() << " / " << c.kind.GetName();
    }
    // The descriptor forms ask the other's most-derived type.
    DD_DragPegLevelDescriptor pegLevel;
    DD_DragLevelDescriptor level;
    // A peg level is a kind of level but is not a level itself, and a level is no kind of peg
    // level.
    EXPECT_TRUE(pegLevel.IsKindOf(level));
    EXPECT_FALSE(pegLevel.IsA(level));
    EXPECT_FALSE(level.IsKindOf(pegLevel));

    // Kinds compare by name alone, case-sensitively.
    const DD_DragObjectType sameName("DD_DragObjectDescriptor", 5);
    const DD_DragObjectType otherCase("DD_dragObjectDescriptor", 0);
    EXPECT_TRUE(DD_DragObjectDescriptor().IsA(sameName));
    EXPECT_FALSE(DD_DragObjectDescriptor().IsA(otherCase));
}

TEST_F(DragDescriptorTests, TagsOfLevelsAndFiles)
{
    // Tags are shared across the two hierarchies: the plain file descriptor gives "MML" like the
    // media link level, image files "BMP" like bitmap levels, and sound files "SND" like sound
    // levels.
    const std::pair<std::unique_ptr<DD_DragObjectDescriptor>, const char*> cases[] = {
        {std::make_unique<DD_DragLevelDescriptor>(), "LEV"},
        {std::make_unique<DD_DragVectorLevelDescriptor>(), "VEC"},
        {std::make_unique<DD_DragBitmapLevelDescriptor>(), "BMP"},
        {std::make_unique<DD_DragSoundLevelDescriptor>(), "SND"},
        {std::make_unique<DD_DragPegLevelDescriptor>(), "PEG"},
        {std::make_unique<DD_DragCameraLevelDescriptor>(), "CAM"},
        {std::make_unique<DD_DragMediaLinkLevelDescriptor>(), "MML"},
        {std::make_unique<DD_DragFileDescriptor>(), "MML"},
        {std::make_unique<DD_DragImageFileDescriptor>(), "BMP"},
        {std::make_unique<DD_DragMovieFileDescriptor>(), "MOV"},
        {std::make_unique<DD_DragSoundFileDescriptor>(), "SND"},
        {std::make_unique<DD_DragTemplateFileDescriptor>(), "ZVX"},
    };
    for (const auto& [descriptor, tag] : cases) {
        std::string got;
        // Levels and files expose GetTag through separate bases, so the base is picked by
        // dynamic_cast; every non-level case here is a file descriptor.
        if (auto* level = dynamic_cast<DD_DragLevelDescriptor*>(descriptor.get()))
            got = level->GetTag();
        else
            got = static_cast<DD_DragFileDescriptor*>(descriptor.get())->GetTag();
        EXPECT_EQ(got, tag) << descriptor->GetType();
    }
}

TEST_F(DragDescriptorTests, FileDescriptorsByExtension)
{
    // The factory looks only at the text after the last dot of the last path component, in any
    // letter case; .mov, a missing or empty extension, .gz and .jpgx give no descriptor, and a dot
    // in a folder name does not count.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b.JPG", "DD_DragImageFileDescriptor"},   {"/a/b.Jpeg", "DD_DragImageFileDescriptor"},
        {"/a/b.TIFF", "DD_DragImageFileDescriptor"},  {"b.tga", "DD_DragImageFileDescriptor"},
        {"/a/b.AIF", "DD_DragSoundFileDescriptor"},   {"/a/b.aiff", "DD_DragSoundFileDescriptor"},
        {"/a/b.mp3", "DD_DragSoundFileDescriptor"},   {"/a/b.SWF", "DD_DragMovieFileDescriptor"},
        {"/a/b.zVx", "DD_DragTemplateFileDescriptor"}, {"/a/b.mov", ""},
        {"/a/noextension", ""},                        {"/a/b.", ""},
        {"/a/b.tar.gz", ""},                           {"/a/b.jpgx", ""},
        {"/folder.jpg/file", ""},
    };
    for (const auto& [path, type] : cases) {
        std::unique_ptr<DD_DragFileDescriptor> d(DD_CreateFileDescriptor(UT_String(path)));
        EXPECT_EQ(d ? d->GetType() : std::string(), type) << path;
    }
}

TEST_F(DragDescriptorTests, CopyingAFileDescriptorKeepsItsKind)
{
    DD_DragSoundFileDescriptor sound;
    // The copy is a new object of the same class as its source.
    std::unique_ptr<DD_DragFileDescriptor> copy(DD_CopyFileDescriptor(&sound));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), &sound);
    EXPECT_TRUE(copy->IsA(sound));
    DD_DragTemplateFileDescriptor templ;
    EXPECT_TRUE(std::unique_ptr<DD_DragFileDescriptor>(DD_CopyFileDescriptor(&templ))->IsA(templ));
    DD_DragFileDescriptor plain;
    // The plain base class has no copy: it and a null source both give null.
    EXPECT_EQ(DD_CopyFileDescriptor(&plain), nullptr);
    EXPECT_EQ(DD_CopyFileDescriptor(nullptr), nullptr);
}

TEST_F(DragDescriptorTests, DragObjectOwnership)
{
    // Both are handed to the drag object, which owns them until they are detached.
    auto* payload = new DD_DragDataStore();
    DD_DragObjectDescriptor* descriptor = new DD_DragObjectDescriptor();
    std::unique_ptr<DD_DragObjectDescriptor> kept;
    {
        DD_DragObject drag(payload, descriptor, DD_OperationAll);
        // DD_OperationAll reads back as mask 31.
        EXPECT_EQ(drag.GetOperationMask(), 31u);
        EXPECT_EQ(drag.GetData(), payload);
        std::unique_ptr<CPersistentObjBase> detached(drag.DetachData());
        EXPECT_EQ(detached.get(), payload);
        // DetachData clears the stored pointer, so a second call gives null.
        EXPECT_EQ(drag.DetachData(), nullptr);
        // Detached here, the descriptor survives the drag object's destruction at the end of the
        // block.
        kept.reset(drag.DetachDescriptor());
    }
    EXPECT_EQ(kept.get(), descriptor);
    EXPECT_EQ(kept->GetType(), "DD_DragObjectDescriptor");
}

// A builder that counts its Build calls through a counter the test owns, each call returning a new
// empty store.
class CountingBuilder : public DD_DragDataBuilder {
public:
    explicit CountingBuilder(int& builds) : m_builds(builds) {}
    CPersistentObjBase* Build() override
    {
        ++m_builds;
        return new DD_DragDataStore();
    }

private:
    // A reference, so the counter must outlive the builder.
    int& m_builds;
};

TEST_F(DragDescriptorTests, APayloadIsBuiltOnceOnFirstRequest)
{
    int builds = 0;
    // Given a builder instead of data, the drag object builds nothing until asked.
    DD_DragObject drag(new CountingBuilder(builds), new DD_DragObjectDescriptor(), DD_OperationCopy);
    EXPECT_FALSE(drag.HasData());
    CPersistentObjBase* data = drag.GetData();
    ASSERT_NE(data, nullptr);
    // A second GetData returns the same object without building again.
    EXPECT_EQ(drag.GetData(), data);
    std::unique_ptr<CPersistentObjBase> detached(drag.DetachData());
    EXPECT_EQ(detached.get(), data);
    // Once detached, GetData returns null rather than building a fresh payload; builds stays at 1.
    EXPECT_EQ(drag.GetData(), nullptr);
    EXPECT_EQ(builds, 1);

    // A default drag object has no data and a zero operation mask.
    DD_DragObject empty;
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetOperationMask(), 0u);
}

} // namespace

#include "FileUtils/UT_DragFileUtils.h"

namespace {

// Names indent six spaces per depth step past 1: depth 0 and 1 get none, 2 gets six, 3 gets
// twelve; the indent stops at 64 steps, 384 spaces for INT32_MAX, and a plain level has an empty
// name.
TEST(DragFileUtilsTests, LevelNamesAreIndentedByDepth)
{
    const UT_String top = UT_GetLevelDescriptorName(DD_DragVectorLevelDescriptor(1));
    EXPECT_EQ(top, UT_String::Localized("IDS_VECTOR"));
    EXPECT_EQ(UT_GetLevelDescriptorName(DD_DragPegLevelDescriptor(0)), UT_String::Localized("IDS_PEG"));
    const std::string nested = UT_GetLevelDescriptorName(DD_DragSoundLevelDescriptor(3)).c_str();
    EXPECT_EQ(nested, std::string(12, ' ') + UT_String::Localized("IDS_SOUND").c_str());
    EXPECT_EQ(UT_GetLevelDescriptorName(DD_DragLevelDescriptor(2)), UT_String("      "));
    EXPECT_EQ(std::string(UT_GetLevelDescriptorName(DD_DragLevelDescriptor(INT32_MAX)).c_str()).size(), 64u * 6);
}

// Titles first clamp the depth to the level count, then indent as names do: depth 4 of 3 becomes
// 3, twelve spaces; depth 1 or below gets none; a level count of 0 leaves the depth alone, so
// 2000000000 hits the 384-space cap.
TEST(DragFileUtilsTests, LevelTitlesKeepTheirDepthWithinTheLevelCount)
{
    struct Row {
        int32_t depth;
        int32_t levelCount;
        size_t blanks;
    };
    const Row rows[] = {
        {1, 3, 0},  {3, 3, 12}, {2, 0, 6},          {4, 3, 12},         {2000000000, 3, 12},
        {0, 3, 0},  {-5, 3, 0}, {INT32_MIN, 2, 0},  {INT32_MAX, 1, 0},  {2000000000, 0, 64 * 6},
    };
    const std::string vector = UT_String::Localized("IDS_VECTOR").c_str();
    for (const Row& row : rows) {
        const std::string title = UT_LevelDescriptorTitle(DD_DragVectorLevelDescriptor(row.depth), row.levelCount).c_str();
        EXPECT_EQ(title, std::string(row.blanks, ' ') + vector) << row.depth << " of " << row.levelCount;
    }
    EXPECT_EQ(UT_LevelDescriptorTitle(DD_DragCameraLevelDescriptor(2), 2),
              UT_String("      ") + UT_String::Localized("IDS_CAMERA"));
    EXPECT_EQ(UT_LevelDescriptorTitle(DD_DragMediaLinkLevelDescriptor(1), 1), UT_String::Localized("IDS_MEDIA_LINK_LEVEL"));
    EXPECT_EQ(UT_LevelDescriptorTitle(DD_DragBitmapLevelDescriptor(1), 1), UT_String::Localized("IDS_BITMAP_BMP"));
}

TEST(DragFileUtilsTests, FileKinds)
{
    // Template files give 1, images 2, movies 3 and sounds 4, in any letter case; .mov and no
    // extension give 0.
    const std::pair<const char*, int> cases[] = {
        {"/t/a.zvx", 1}, {"/t/a.TGA", 2}, {"/t/a.swf", 3}, {"/t/a.Wav", 4}, {"/t/a.mov", 0}, {"/t/a", 0},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(UT_GetFileKind(UT_String(path)), kind) << path;
}

} // namespace
