// Damaged project archives: the stored set and its scenes fail with
// DB_Exception, never a crash, whatever bytes they hold.

#include "support/SceneTestSupport.h"

#include "Color/CM_PaletteList.h"
#include "Pen/CPenStyleList.h"
#include "Project/AS_MediaManager.h"
#include "Settings/TL_UISettings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Each test gets a fresh fixture, with the level services member alive for the whole test.
class AnimationSetHostileTests : public ::testing::Test {
protected:
    FixtureLevelServices services;

    // Two scenes with default levels, one more drawing and a clone.
    std::unique_ptr<CAnimationSetObj> SampleSet()
    {
        auto set = std::make_unique<CAnimationSetObj>();
        set->InitNewSet();
        set->CreateDefaultPalette();
        auto scene = NewScene(set->NewSceneId(), "Two");
        scene->CreateDefaultLevels(500, 375);
        scene->CloneLevel(2002, -1, true);
        set->AddScene(scene.release(), -1);
        return set;
    }

    // Either reads, and the result saves again, or throws DB_Exception.
    static void LoadsOrThrowsDBException(const Bytes& bytes, const std::string& what)
    {
        // Any exception other than DB_Exception records a non-fatal failure, so the caller's loop
        // over damaged bytes continues.
        try {
            auto set = LoadedSet(bytes);
            SavedBytes(*set);
        } catch (const DB_Exception&) {
        } catch (...) {
            ADD_FAILURE() << what << ": not a DB_Exception";
        }
    }

    // Writes the value in host byte order over the four bytes at offset; the caller keeps offset +
    // 4 within the buffer.
    static void PutU32(Bytes& bytes, size_t offset, uint32_t value) { std::memcpy(&bytes[offset], &value, 4); }
};

TEST_F(AnimationSetHostileTests, EveryTruncationThrows)
{
    const Bytes whole = SavedBytes(*SampleSet());
    // Every strict prefix, from empty up to one byte short, must end in a DB_Exception.
    // DBMessage's two marker strings stand for no exception and an exception of another kind.
    for (size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
        const std::string message = DBMessage([&] { LoadedSet(cut); });
        EXPECT_TRUE(message != "(no exception)" && message != "(other exception)") << size << ": " << message;
    }
}

TEST_F(AnimationSetHostileTests, DamagedBytesNeverCrash)
{
    const Bytes whole = SavedBytes(*SampleSet());
    for (size_t offset = 0; offset < whole.size(); ++offset) {
        // At each offset the byte is set to zero, one, the largest positive signed byte and all
        // ones, so any length or count stored there takes small, boundary and huge values.
        for (uint8_t value : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x7F), uint8_t(0xFF)}) {
            Bytes damaged = whole;
            damaged[offset] = value;
            LoadsOrThrowsDBException(damaged, "byte " + std::to_string(offset) + " = " + std::to_string(value));
        }
    }
}

TEST_F(AnimationSetHostileTests, DamagedScenesNeverCrash)
{
    auto scene = NewScene(3, "Scene");
    scene->CreateDefaultLevels(500, 375);
    // A sound level is added so that damage also reaches stored sound data.
    scene->AddLevel(new FxSoundLevel(scene->NewLevelId(), new AS_CommonSoundLevel("Voice")));
    auto archive = NewArchive();
    archive->WriteObject(scene.get());
    const Bytes whole = WrittenBytes(*archive);
    for (size_t offset = 0; offset < whole.size(); ++offset) {
        for (uint8_t value : {uint8_t(0x00), uint8_t(0x02), uint8_t(0x80), uint8_t(0xFF)}) {
            Bytes damaged = whole;
            damaged[offset] = value;
            try {
                auto in = ArchiveOver(damaged);
                auto loaded = DB_ReadNewObjectOf<CDopeSheetObj>(*in);
                // A scene that reads must also write again and serve a cell iterator without
                // crashing.
                auto out = NewArchive();
                out->WriteObject(loaded.get());
                AS_CellIterator cells(loaded.get(), loaded->GetDSCompositionOrder());
                cells.GetLevelName();
            } catch (const DB_Exception&) {
            } catch (...) {
                ADD_FAILURE() << "byte " << offset << ": not a DB_Exception";
            }
        }
    }
}

// The tail after the scene order: pen styles, timeline settings, frame rate
// and camera size.
size_t TailSize(const CAnimationSetObj& set)
{
    auto archive = NewArchive();
    set.GetPenStyleList()->Write(*archive);
    set.GetTimelineUISettings()->Write(*archive);
    // Writing only the pen styles and timeline settings measures their size; 12 more bytes cover
    // the frame rate and camera size.
    return WrittenBytes(*archive).size() + 12;
}

TEST_F(AnimationSetHostileTests, AnUnknownSceneInTheOrderIsRefused)
{
    auto set = SampleSet();
    Bytes bytes = SavedBytes(*set);
    // The last id of the scene order sits just before the tail, TailSize + 4 bytes from the end.
    // Replacing it with 77 names a scene that was never stored.
    const size_t idOffset = bytes.size() - TailSize(*set) - 4;
    PutU32(bytes, idOffset, 77);
    EXPECT_EQ(DBMessage([&] { LoadedSet(bytes); }), UT_String::Localized("DB_AS_CORRUPTED_SEQ").str());
}

TEST_F(AnimationSetHostileTests, AnOrderOfAnotherLengthIsRefused)
{
    auto set = SampleSet();
    ASSERT_TRUE(set->RemoveScene(1, 0));
    set->GetSceneById(2); // removed scenes are purged by the save
    Bytes bytes = SavedBytes(*set);
    // One scene stored; claim an empty order.
    const size_t lengthOffset = bytes.size() - TailSize(*set) - 8;
    // With one scene stored, the order is a length field followed by one id, eight bytes in all
    // before the tail. Setting the length to 0 and erasing the id keeps the tail where the reader
    // expects it.
    PutU32(bytes, lengthOffset, 0);
    bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(lengthOffset + 4),
                bytes.begin() + static_cast<ptrdiff_t>(lengthOffset + 8));
    EXPECT_EQ(DBMessage([&] { LoadedSet(bytes); }), UT_String::Localized("DB_AS_CORRUPTED_SEQ").str());
}

TEST_F(AnimationSetHostileTests, ASetWithoutScenesIsRefused)
{
    auto set = SampleSet();
    auto prefix = NewArchive();
    *prefix << set->GetNextSceneId();
    set->GetPaletteList()->Write(*prefix);
    set->GetMediaManager()->Save(*prefix);
    Bytes bytes = WrittenBytes(*prefix);
    bytes.insert(bytes.end(), 4, 0); // no scene
    bytes.insert(bytes.end(), 4, 0); // an empty order
    EXPECT_EQ(DBMessage([&] { LoadedSet(bytes); }), UT_String::Localized("DB_AS_CORRUPTED_MAP").str());

    // A huge count allocates nothing.
    PutU32(bytes, bytes.size() - 8, 0x7FFFFFFF);
    EXPECT_EQ(DBMessage([&] { LoadedSet(bytes); }), Expected("DB_UNEXPECTED_EOF"));
}

TEST_F(AnimationSetHostileTests, TimelineSettingsWithAHugeCountThrow)
{
    ByteWriter writer;
    // A lone count near the top of the unsigned range, with no elements after it, must throw; only
    // the no-exception marker counts as failure here.
    writer.u32(0xFFFFFFF0u);
    TL_UISettings settings;
    auto archive = ArchiveOver(writer.bytes);
    EXPECT_NE(DBMessage([&] { settings.Load(*archive); }), "(no exception)");
}

} // namespace
