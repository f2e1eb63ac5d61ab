// Stored sound elements, sound levels, media objects and sound cell payloads
// are outside input: damaged or hostile bytes end in DB_Exception, never in
// a crash, and a payload never writes outside a private folder.

#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/AS_MediaManager.h"
#include "Media/MMX_SoundFileSpec.h"
#include "Store/DD_DragDataStore.h"
#include "support/LevelTestSupport.h"
#include "support/MediaTestSupport.h"
#include "support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>

namespace {

class SoundHostileTests : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtures();
        RegisterMediaFixtures();
        m_folder = UT_AddTrailingSlash(UT_MakeTempFolder());
    }

    // A sound cells payload of one element whose file travels with it, or,
    // without bytes, is taken from `source`.
    static ByteWriter Payload(const std::string& name, uint32_t endFrame, const std::string& bytes,
                              const std::string& source = {})
    {
        // The layout is an element count of 1, the name, the source path, the stored description
        // (times, frames, repeat count, one zero word where an element stores four single bytes,
        // eight records and four words), a mouth flag of 0, then the carried file bytes after
        // their length; without a source, the path is made up under /nowhere/ so the element has
        // to come from the carried bytes.
        ByteWriter w;
        w.u32(1).str(name).str(source.empty() ? "/nowhere/" + name : source);
        double start = 0, end = 1;
        w.raw(&start, 8).raw(&end, 8).u32(0).u32(endFrame).u32(1).u32(0);
        for (int i = 0; i < 8; ++i)
            w.u32(0).u16(0).u16(0);
        w.u32(12).u32(0).u32(0).u32(0);
        // With the mouth flag 0 no mouth data follows, so the length field sits just before the
        // last bytes.size() bytes.
        w.u8(0).u32(static_cast<uint32_t>(bytes.size())).raw(bytes.data(), bytes.size());
        return w;
    }

    static std::unique_ptr<DD_DragDataStore> Store(const Bytes& bytes)
    {
        // One extra byte keeps the allocation non-empty for an empty payload; the buffer is passed
        // on to the store and not freed here.
        auto* copy = new uint8_t[bytes.size() + 1];
        std::copy(bytes.begin(), bytes.end(), copy);
        return std::make_unique<DD_DragDataStore>(copy, static_cast<uint32_t>(bytes.size()));
    }

    FxSoundProbe m_probe;
    UT_String m_folder;
};

TEST_F(SoundHostileTests, APastedNameCannotWriteOutsideAPrivateFolder)
{
    // The target is a file in the temp folder; the names below reach it by an absolute path or by
    // climbing with .. segments.
    const std::string target = m_folder.str() + "escaped.wav";
    std::unique_ptr<AS_SoundLevel> level(AS_CreateSoundLevel(UT_String("V"), 1, 12));
    level->SetFolderPath(m_folder);
    for (const std::string& name : {"../../../../.." + target, std::string("..") + target, target}) {
        auto store = Store(Payload(name, 6, "0.5").bytes);
        // Each paste carries three bytes of sound, so following the name would write the target
        // from the payload.
        level->PasteCells(0, 6, store.get(), false, 1, nullptr);
    }
    EXPECT_FALSE(UT_FileExists(UT_String(target)));
    // Each lands under the base name, made unique, never over another.
    ASSERT_EQ(level->GetElements().size(), 3u);
    for (const AS_SoundElement& element : level->GetElements())
        EXPECT_EQ(element.GetName().str().rfind("escaped", 0), 0u) << element.GetName().str();
    // These names leave no base name to use, so each paste is refused by returning false.
    for (const std::string& name : {std::string(".."), std::string(""), std::string("a/..")}) {
        auto store = Store(Payload(name, 6, "0.5").bytes);
        EXPECT_FALSE(level->PasteCells(100, 6, store.get(), false, 2, nullptr)) << name;
    }
}

// A pasted element's source is a path on this machine: only a regular file
// is a sound. A folder was copied whole as the sound's temporary copy (a
// path of "/" copied the disk).
TEST_F(SoundHostileTests, APastedSourceThatIsNoFileIsRefused)
{
    const std::string folder = m_folder.str() + "tree";
    std::filesystem::create_directories(folder + "/inner");
    std::ofstream(folder + "/inner/a.wav") << "0.5";
    const std::string pipe = m_folder.str() + "pipe.wav";
    // A FIFO exists under the path but is not a regular file, and opening it for reading would
    // wait for a writer.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& source : {folder, folder + "/", pipe}) {
        SCOPED_TRACE(source);
        // The spec lookup refuses each source on its own, before any paste is tried.
        EXPECT_EQ(MMX_SoundFileSpec::GetSpecForFile(UT_String(source), m_folder).Get(), nullptr);
        std::unique_ptr<AS_SoundLevel> level(AS_CreateSoundLevel(UT_String("V"), 1, 12));
        level->SetFolderPath(m_folder);
        // Empty carried bytes make the paste take the sound from source, so the source check alone
        // decides.
        auto store = Store(Payload("a.wav", 6, "", source).bytes);
        EXPECT_FALSE(level->PasteCells(0, 6, store.get(), false, 1, nullptr));
        EXPECT_TRUE(level->GetElements().empty());
    }
}

TEST_F(SoundHostileTests, PayloadCountsAreBoundedByTheBytes)
{
    std::unique_ptr<AS_SoundLevel> level(AS_CreateSoundLevel(UT_String("V"), 1, 12));
    ByteWriter many;
    // An element count near 2^31 with no elements after it.
    many.u32(0x7fffffff);
    // Bytes size - 7 and size - 5 are the low and third bytes of the length field before the three
    // sound bytes, so the length claims millions of bytes that are not there.
    Bytes huge = Payload("a.wav", 6, "0.5").bytes;
    huge[huge.size() - 7] = 0xff; // carried length
    huge[huge.size() - 5] = 0x7f;
    // With an end frame of 0x40000000, a mouth flag of 1 promises per-frame data far beyond the
    // four length bytes that follow.
    ByteWriter mouth = Payload("a.wav", 0x40000000, "");
    Bytes withMouth = mouth.bytes;
    withMouth[withMouth.size() - 5] = 1; // mouth data, then no room for it
    // Offset 4 + 9 + 18 + 16 skips the count, "a.wav" with its length, "/nowhere/a.wav" with its
    // length and the two doubles, landing on the first frame's low byte; 9 puts it past the end
    // frame 6.
    Bytes backwards = Payload("a.wav", 6, "").bytes;
    backwards[4 + 9 + 18 + 16] = 9; // first frame after the end
    for (const Bytes& bytes : {many.bytes, huge, withMouth, backwards}) {
        auto store = Store(bytes);
        // Each claim larger than the bytes can hold must end in DB_Exception.
        EXPECT_THROW(level->PasteCells(0, 6, store.get(), false, 1, nullptr), DB_Exception);
    }
}

TEST_F(SoundHostileTests, StoredElementsRefuseDamage)
{
    // The default element saves 4 bytes of empty name, 112 of description, a 12-byte flag block
    // and then the list counts.
    AS_SoundElement element(12);
    auto archive = NewArchive();
    element.Save(*archive);
    const Bytes good = WrittenBytes(*archive);

    ByteWriter pathName;
    pathName.str("../x.wav");
    Bytes named = pathName.bytes;
    // The empty name's 4 bytes are swapped for a name holding a path, with the rest of the good
    // save after it.
    named.insert(named.end(), good.begin() + 4, good.end());
    Bytes flags = good;
    // Byte 3 of a word is its high byte, so 0x7f there makes the flag count, and below the shape
    // count, far larger than the bytes.
    flags[4 + 112 + 3] = 0x7f;
    Bytes shapes = good;
    shapes[4 + 112 + 12 + 3] = 0x7f;
    for (const Bytes& bytes : {named, flags, shapes}) {
        AS_SoundElement loaded(12);
        EXPECT_THROW(loaded.Load(*ArchiveOver(bytes)), DB_Exception);
    }
}

TEST_F(SoundHostileTests, EveryTruncatedLevelFailsCleanly)
{
    std::unique_ptr<AS_SoundLevel> level(AS_CreateSoundLevel(UT_String("V"), 1, 12));
    // A 2-second sound at frame 0 gives an element with a mouth shape and a text, so the save
    // holds every part of the level's form.
    ASSERT_GT(level->ImportSound(FxWriteSound(m_folder, "a.wav", 2), 0), 0);
    AS_SoundElement* element = level->FindElementAt(0);
    element->SetMouthShape(1, 3, false);
    element->SetFrameText(1, UT_String("ah"));
    auto archive = NewArchive();
    level->Save(*archive);
    const Bytes bytes = WrittenBytes(*archive);
    // Every proper prefix, from no bytes up to one byte short, must throw.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        AS_SoundLevel loaded;
        EXPECT_THROW(loaded.Load(*ArchiveOver(Bytes(bytes.begin(), bytes.begin() + n))), DB_Exception) << n;
    }
    Bytes count = bytes;
    AS_SoundLevel loaded;
    // The whole bytes still load, so the throws above come from truncation alone.
    loaded.Load(*ArchiveOver(count));
    EXPECT_EQ(loaded.GetElements().size(), 1u);
}

TEST_F(SoundHostileTests, StoredMediaObjectsRefuseDamage)
{
    FxLengthMedia media(UT_String("/elsewhere/a.mov"), 3);
    auto archive = NewArchive();
    // Calls the AS_MediaObj base's Save directly, so the bytes hold only the form
    // AS_MediaObj::Load reads.
    media.AS_MediaObj::Save(*archive);
    const Bytes good = WrittenBytes(*archive);
    Bytes root = good;
    // Each copy changes a single byte of the good form, and each must be refused.
    root[0] = 7;
    Bytes length = good;
    length[4] = 0x7f;
    Bytes relative = good;
    relative[5] = 'x'; // an absolute place that is not absolute
    for (const Bytes& bytes : {root, length, relative}) {
        AS_MediaObj loaded;
        EXPECT_THROW(loaded.Load(*ArchiveOver(bytes)), DB_Exception);
    }
    // Every prefix of the good form must throw as well.
    for (std::size_t n = 0; n < good.size(); ++n) {
        AS_MediaObj loaded;
        EXPECT_THROW(loaded.Load(*ArchiveOver(Bytes(good.begin(), good.begin() + n))), DB_Exception) << n;
    }
}

TEST_F(SoundHostileTests, StoredMediaLinkRunsRefuseDamage)
{
    std::unique_ptr<AS_MediaLinkLevelObj> level(AS_CreateMediaLinkLevel(UT_String("L"), 1));
    // Linking a 9-frame media object at frame 0 gives one run of 9 frames.
    ASSERT_EQ(level->LinkMediaObject(new FxLengthMedia(UT_String("/m/a.mov"), 9), 0, -1), 9);
    auto archive = NewArchive();
    level->Save(*archive);
    const Bytes good = WrittenBytes(*archive);
    {
        AS_MediaLinkLevelObj loaded;
        // The good bytes load with their one run, so the failures below come only from the damage.
        loaded.Load(*ArchiveOver(good));
        ASSERT_EQ(loaded.GetRuns().size(), 1u);
    }
    for (std::size_t n = 0; n < good.size(); ++n) {
        AS_MediaLinkLevelObj loaded;
        EXPECT_THROW(loaded.Load(*ArchiveOver(Bytes(good.begin(), good.begin() + n))), DB_Exception) << n;
    }
    // The run count follows the level part, as in a level without runs.
    std::unique_ptr<AS_MediaLinkLevelObj> empty(AS_CreateMediaLinkLevel(UT_String("L"), 1));
    auto emptyArchive = NewArchive();
    empty->Save(*emptyArchive);
    // The run count's offset comes from the size of a save without runs, and the assert confirms
    // the good form holds 1 there.
    const std::size_t countAt = WrittenBytes(*emptyArchive).size() - 81 - 4;
    ASSERT_EQ(good[countAt], 1);
    Bytes many = good;
    // 0x7f in the count's high byte claims far more runs than follow; the byte after the count
    // begins the first run's frames.
    many[countAt + 3] = 0x7f;
    Bytes backwards = good;
    backwards[countAt + 4] = 20; // first after end
    for (const Bytes& bytes : {many, backwards}) {
        AS_MediaLinkLevelObj loaded;
        EXPECT_THROW(loaded.Load(*ArchiveOver(bytes)), DB_Exception);
    }
}

TEST_F(SoundHostileTests, RunsPayloadCountsAreBounded)
{
    AS_MediaManager manager;
    std::unique_ptr<AS_MediaLinkLevelObj> level(AS_CreateMediaLinkLevel(UT_String("L"), 1));
    level->SetMediaManager(&manager);
    ByteWriter many;
    // A run count near 2^31 with no runs after it must throw.
    many.u32(0x7fffffff);
    auto store = Store(many.bytes);
    EXPECT_THROW(level->PasteCells(0, 4, store.get(), false, 2, nullptr), DB_Exception);
    ByteWriter backwards;
    // One run naming the path "/a" with the file descriptor's class id, followed by frame values 9
    // then 3 in falling order, must throw as well.
    backwards.u32(1).u8(2).u32(2).raw("/a", 2).u16(DB_ClassId<DD_DragFileDescriptor>::value).u32(9).u32(3).u32(0);
    store = Store(backwards.bytes);
    EXPECT_THROW(level->PasteCells(0, 4, store.get(), false, 2, nullptr), DB_Exception);
}

} // namespace
