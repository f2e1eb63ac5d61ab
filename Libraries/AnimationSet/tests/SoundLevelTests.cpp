/*
 * Tests for AS_SoundLevel, which holds sound elements on frame spans of a 12-frame-a-second
 * timeline. Sounds are written to a temporary folder by frame count and imported onto the level,
 * and the spans, read through Runs as [first, end) pairs, are checked after imports, insertions,
 * deletions, copies, pastes, saves, clones and snapshot restores. Splitting an element gives the
 * new part its own engine sound on the same file, which raises the shared spec's use count, and
 * merging gives that use back. Lip-sync detection runs through a static detector hook that a test
 * swaps in and restores.
 */
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundBuffer.h"
#include "Media/MMX_SoundFileSpec.h"
#include "Store/DD_DragDataStore.h"
#include "support/LevelTestSupport.h"
#include "support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using Span = std::pair<int32_t, int32_t>;

// Lists each element's [first, end) span in the level's own order, so comparisons check order as
// well.
std::vector<Span> Runs(const AS_SoundLevel& level)
{
    std::vector<Span> runs;
    for (const AS_SoundElement& element : level.GetElements())
        runs.emplace_back(element.GetFirstFrame(), element.GetEndFrame());
    return runs;
}

class SoundLevelTests : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtures();
        m_folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        m_level.reset(AS_CreateSoundLevel(UT_String("Voice"), 2001, 12));
    }

    // frames / 12.0 seconds makes a file exactly that many frames long at the level's 12 frames a
    // second.
    UT_String Sound(const char* name, int32_t frames) { return FxWriteSound(m_folder, name, frames / 12.0); }

    FxSoundProbe m_probe;
    UT_String m_folder;
    std::unique_ptr<AS_SoundLevel> m_level;
};

TEST_F(SoundLevelTests, ImportIsCutAtTheNextElement)
{
    // An empty level reports an exposed span of 1.
    EXPECT_EQ(m_level->GetExposedSpan(), 1);
    ASSERT_EQ(m_level->ImportSound(Sound("b.wav", 40), 30), 40);
    // a.wav asks for 40 frames from 10 but stops at b's first frame 30, so only 20 are placed.
    EXPECT_EQ(m_level->ImportSound(Sound("a.wav", 40), 10), 20);
    EXPECT_EQ(Runs(*m_level), (std::vector<Span>{{10, 30}, {30, 70}}));
    // Import returns 0 and adds nothing when the start frame lies inside an element, and likewise
    // for a missing file.
    EXPECT_EQ(m_level->ImportSound(Sound("c.wav", 5), 15), 0);
    EXPECT_EQ(m_level->ImportSound(m_folder + "missing.wav", 80), 0);
    EXPECT_EQ(m_level->GetFirstExposedFrame(), 10);
    // The last exposed frame is the last element's end minus one: 70 - 1 = 69.
    EXPECT_EQ(m_level->GetLastExposedFrame(), 69);
    EXPECT_EQ(m_level->GetSoundName(12), "a.wav");
    EXPECT_EQ(m_level->GetElements()[0].GetSoundShared()->GetUseCount(), 1);
}

TEST_F(SoundLevelTests, InsertionSplitsAndDeletionMergesAgain)
{
    ASSERT_EQ(m_level->ImportSound(Sound("a.wav", 20), 10), 20);
    m_level->GetElements()[0].GetSound(); // placed [10, 30)
    // Inserting 5 cells at 12 splits [10, 30) into [10, 12) and a tail moved by 5, [17, 35).
    m_level->InsertCells(12, true, 5, false);
    ASSERT_EQ(Runs(*m_level), (std::vector<Span>{{10, 12}, {17, 35}}));
    const auto& parts = m_level->GetElements();
    EXPECT_NE(parts[0].GetSoundId(), parts[1].GetSoundId());
    MMX_SoundDescription tail;
    parts[1].GetDescription(tail);
    // The tail begins 2 frames into the file, which is 2 / 12 seconds.
    EXPECT_NEAR(tail.startTime, 2 / 12.0, 1e-9);
    // Both parts use one spec, so its count is 2.
    EXPECT_EQ(parts[0].GetSoundShared()->GetUseCount(), 2);

    // Deleting the 5 inserted cells rejoins the parts into one element over the whole file.
    m_level->DeleteCells(12, 5);
    ASSERT_EQ(Runs(*m_level), (std::vector<Span>{{10, 30}}));
    MMX_SoundDescription whole;
    m_level->GetElements()[0].GetDescription(whole);
    EXPECT_EQ(whole.startTime, 0);
    EXPECT_NEAR(whole.endTime, 20 / 12.0, 1e-9);
    EXPECT_EQ(m_level->GetElements()[0].GetSoundShared()->GetUseCount(), 1);

    // Keeping the gap leaves the rest in place.
    m_level->DeleteCells(15, 5, true);
    // [15, 20) is cleared, and the true argument leaves [20, 30) where it was.
    EXPECT_EQ(Runs(*m_level), (std::vector<Span>{{10, 15}, {20, 30}}));
}

TEST_F(SoundLevelTests, CellLabels)
{
    ASSERT_EQ(m_level->ImportSound(Sound("a.wav", 20), 10), 20);
    // The first frame shows the name and later frames their offset from it; frames outside [10,
    // 30) are empty.
    struct Case {
        int32_t frame;
        const char* label;
    } cases[] = {{9, ""}, {10, "a.wav"}, {11, "| 1"}, {29, "| 19"}, {30, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(m_level->GetCellLabel(c.frame), c.label) << c.frame;
}

TEST_F(SoundLevelTests, CopyClipsToTheRangeAndCarriesEachFileOnce)
{
    UT_String path = Sound("a.wav", 20);
    ASSERT_EQ(m_level->ImportSound(path, 10), 20);
    m_level->InsertCells(20, true, 2, false); // [10, 20) and [22, 32) on one file
    // Copying [15, 25) clips the parts to [15, 20) and [22, 25), with frames written relative to
    // 15.
    std::unique_ptr<CPersistentObjBase> payload(m_level->CopyCells(15, 10));
    auto* store = dynamic_cast<DD_DragDataStore*>(payload.get());
    ASSERT_NE(store, nullptr);
    // The store is rewound so the archive reads the payload from its start.
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    uint32_t count = 0;
    archive >> count;
    ASSERT_EQ(count, 2u);
    std::vector<uint32_t> sizes;
    for (uint32_t i = 0; i < count; ++i) {
        UT_String name, full;
        MMX_SoundDescription description;
        archive >> name >> full;
        // Each element is read in payload order: name, full path, description, mouth flag, then
        // the length of its carried file bytes.
        AS_SoundElement::LoadDescription(archive, description);
        bool mouth = true;
        archive >> mouth;
        EXPECT_FALSE(mouth);
        uint32_t size = 0;
        archive >> size;
        std::string bytes(size, '\0');
        if (size)
            archive.ReadBytes(bytes.data(), size);
        sizes.push_back(size);
        if (i == 0) {
            EXPECT_EQ(description.firstFrame, 0u);
            EXPECT_EQ(description.endFrame, 5u);
            // The clipped part begins 5 frames into the sound, 5 / 12 seconds.
            EXPECT_NEAR(description.startTime, 5 / 12.0, 1e-9);
        } else {
            // 22 - 15 = 7 and 25 - 15 = 10.
            EXPECT_EQ(description.firstFrame, 7u);
            EXPECT_EQ(description.endFrame, 10u);
        }
    }
    EXPECT_GT(sizes[0], 0u);
    // Both parts share one file, so only the first carries its bytes.
    EXPECT_EQ(sizes[1], 0u);

    // Pasted into a level of another project, the carried bytes bring the
    // sound along.
    std::unique_ptr<AS_SoundLevel> other(AS_CreateSoundLevel(UT_String("Other"), 2002, 12));
    // Pasted at 100, the relative frames give [100, 105) and [107, 110).
    ASSERT_TRUE(other->PasteCells(100, 10, payload.get(), false, 1, nullptr));
    EXPECT_EQ(Runs(*other), (std::vector<Span>{{100, 105}, {107, 110}}));
}

TEST_F(SoundLevelTests, StoredLevelsDropSoundsThatAreGone)
{
    ASSERT_EQ(m_level->ImportSound(Sound("a.wav", 20), 10), 20);
    ASSERT_EQ(m_level->ImportSound(Sound("b.wav", 20), 40), 20);
    auto archive = NewArchive();
    m_level->Save(*archive);
    Bytes bytes = WrittenBytes(*archive);

    AS_SoundLevel same;
    same.Load(*ArchiveOver(bytes));
    EXPECT_EQ(Runs(same), Runs(*m_level));
    EXPECT_FALSE(same.LostSoundsOnLoad());

    // The second sound's file no longer opens.
    UT_String gone = m_level->GetElements()[1].GetSoundShared()->GetSoundPath();
    // Deleting the file makes the second element's sound fail to open on the next load.
    ASSERT_TRUE(UT_DeleteFile(gone));
    AS_SoundLevel damaged;
    damaged.Load(*ArchiveOver(bytes));
    EXPECT_EQ(Runs(damaged), (std::vector<Span>{{10, 30}}));
    // The load drops that element and reports the loss instead of failing.
    EXPECT_TRUE(damaged.LostSoundsOnLoad());
}

TEST_F(SoundLevelTests, ClonesPlayTheirOwnSounds)
{
    ASSERT_EQ(m_level->ImportSound(Sound("a.wav", 20), 10), 20);
    std::unique_ptr<AS_ClonableBase> clone(m_level->Clone(2005, true));
    auto* sound = dynamic_cast<AS_SoundLevel*>(clone.get());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(Runs(*sound), Runs(*m_level));
    // The clone opens its own engine sound, yet SharesDataWith still reports data shared with the
    // source.
    EXPECT_NE(sound->GetElements()[0].GetSoundId(), m_level->GetElements()[0].GetSoundId());
    EXPECT_TRUE(sound->SharesDataWith(m_level.get()));
}

TEST_F(SoundLevelTests, ElementSnapshotsComeBack)
{
    ASSERT_EQ(m_level->ImportSound(Sound("a.wav", 20), 10), 20);
    // The snapshot is a copy of the elements taken before the split.
    std::vector<AS_SoundElement> snapshot = m_level->GetElements();
    m_level->InsertCells(15, true, 3, false);
    m_level->SetElements(snapshot);
    // The snapshot names the first sound, which stays alive; the split-off
    // sound goes.
    ASSERT_EQ(m_level->GetElements().size(), 1u);
    EXPECT_NE(m_level->GetElements()[0].GetSound(), nullptr);
    // The count back at 1 shows the split-off part no longer holds a use on the spec.
    EXPECT_EQ(m_level->GetElements()[0].GetSoundShared()->GetUseCount(), 1);
}

void FxDetectLipSync(AS_SoundElement& element, int32_t, int32_t, double)
{
    element.ResetLipSync(true);
    for (int32_t f = element.GetFirstFrame(); f < element.GetEndFrame(); ++f)
        element.SetMouthShape(f, 2, false);
}

TEST_F(SoundLevelTests, SwitchingLipSyncOnDetectsMouthShapes)
{
    ASSERT_EQ(m_level->ImportSound(Sound("a.wav", 4), 10), 4);
    // Frame 9 has no element and frame 10 an element not yet detected, and they report different
    // states.
    EXPECT_EQ(m_level->GetLipSyncState(9), 2);
    EXPECT_EQ(m_level->GetLipSyncState(10), 1);
    // The detector is a static hook, so the previous one is put back before any check can end the
    // test.
    AS_SoundLevel::LipSyncDetector previous = AS_SoundLevel::SetLipSyncDetector(FxDetectLipSync);
    m_level->SetLipSyncOn(11, true);
    AS_SoundLevel::SetLipSyncDetector(previous);
    // Once detection has run, frame 10 reports 0.
    EXPECT_EQ(m_level->GetLipSyncState(10), 0);
    EXPECT_TRUE(m_level->HasMouthDataAt(13));
    EXPECT_TRUE(m_level->IsLipSyncComplete());
    EXPECT_EQ(m_level->GetMouthValueAt(12), 2);
    // Setting a shape by hand changes the value read back and leaves the level no longer complete.
    m_level->SetMouthShapeAt(12, 5);
    EXPECT_EQ(m_level->GetMouthValueAt(12), 5);
    EXPECT_FALSE(m_level->IsLipSyncComplete());
}

} // namespace
