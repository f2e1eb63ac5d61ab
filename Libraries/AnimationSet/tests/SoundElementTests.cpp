/*
 * Tests for AS_SoundElement, built on sounds that the fixture writes into a temporary folder and
 * registers with the process-wide MMX_SoundEngine. Place opens a 40-frame sound at 12 frames a
 * second, records its id for TearDown, and sets the element's frame range through a GetDescription
 * and SetDescription round trip. Each test then changes the description, mouth shapes or frame
 * texts and checks the shapes, cell labels or stored bytes that result. An element read back with
 * Load registers a sound of its own, so Own must record that id too or the sound outlives the
 * test.
 */
#include "Levels/AS_SoundElement.h"
#include "MMX_SoundBuffer.h"
#include "Media/MMX_SoundFileSpec.h"
#include "support/LevelTestSupport.h"
#include "support/SoundTestSupport.h"


#include <gtest/gtest.h>

#include <sys/stat.h>
#include <vector>

namespace {

class SoundElementTests : public testing::Test {
protected:
    void SetUp() override { m_folder = UT_AddTrailingSlash(UT_MakeTempFolder()); }
    // Elements do not own their sounds (their level does), so the sounds
    // opened here leave the process-wide engine with the test; a sound left
    // registered would join every later project save.
    void TearDown() override
    {
        for (int32_t id : m_ids)
            MMX_SoundEngine::GetInstance().RemoveSound(id);
    }
    // Needed for an element made by Load, whose sound id Place never saw.
    void Own(const AS_SoundElement& element) { m_ids.push_back(element.GetSoundId()); }

    // An element on a 40-frame sound at 12 fps placed on [first, end).
    AS_SoundElement Place(uint32_t first, uint32_t end, const char* name = "voice.wav")
    {
        // A length of 40 / 12.0 seconds makes the file exactly 40 frames long at 12 frames a
        // second.
        auto spec = MMX_SoundFileSpec::GetSpecForFile(FxWriteSound(m_folder, name, 40 / 12.0), UT_String());
        int32_t id = MMX_SoundEngine::GetInstance().AddSound(UT_CountedPtr<MMX_SoundSource>(spec.Get()), 12,
                                                             nullptr, 0);
        AS_SoundElement element(id, 12);
        m_ids.push_back(id);
        // The range is set by editing a copy of the element's own description, so its other
        // settings stay as the sound gave them.
        MMX_SoundDescription description;
        element.GetDescription(description);
        description.firstFrame = first;
        description.endFrame = end;
        element.SetDescription(description);
        return element;
    }

    FxSoundProbe m_probe;
    UT_String m_folder;
    // Every sound id opened during the test, removed from the engine in TearDown.
    std::vector<int32_t> m_ids;
};

TEST_F(SoundElementTests, MovingTheStartEarlierKeepsShapesOnTheirFrames)
{
    AS_SoundElement element = Place(0, 40);
    element.SetMouthShape(0, 4, false);
    element.SetFrameText(0, UT_String("oh"));
    MMX_SoundDescription description;
    element.GetDescription(description);
    description.startTime = 0.5;
    ASSERT_TRUE(element.SetDescription(description));
    EXPECT_TRUE(element.GetShapes().empty()); // start moved later by 6 frames: all removed
    element.SetMouthShape(0, 4, false);
    element.SetFrameText(0, UT_String("oh"));
    // From 0.5 to 0.25 seconds is 3 frames at 12 frames a second, so the shape and text set at
    // frame 0 move to index 3 and index 0 is padded with empty text.
    description.startTime = 0.25;
    ASSERT_TRUE(element.SetDescription(description));
    ASSERT_EQ(element.GetShapes().size(), 4u);
    EXPECT_EQ(element.GetShapes()[3], 4);
    EXPECT_EQ(element.GetTexts()[3], "oh");
    EXPECT_EQ(element.GetTexts()[0], "");
    // After the shift the lip sync no longer counts as current.
    EXPECT_FALSE(element.IsLipSyncCurrent());
}

TEST_F(SoundElementTests, MouthShapesFillUpAndCompleteness)
{
    AS_SoundElement element = Place(10, 16);
    // Setting frame 15 of [10, 16) grows the shape list to one entry per frame, 6 in all, filling
    // the frames before it.
    element.SetMouthShape(15, -3, false);
    ASSERT_EQ(element.GetShapes().size(), 6u);
    int32_t shape = 0;
    UT_String text("x");
    // GetFrameData overwrites the text argument, so the "x" placed in it beforehand shows that
    // frame 15's empty text was really read.
    ASSERT_TRUE(element.GetFrameData(15, shape, text));
    EXPECT_EQ(shape, -3);
    EXPECT_TRUE(text.IsEmpty());
    // Frames 9 and 16 fall just outside the half-open range [10, 16).
    EXPECT_FALSE(element.GetFrameData(9, shape, text));
    EXPECT_FALSE(element.GetFrameData(16, shape, text));
    element.SetMouthShape(16, 1, false); // outside the range
    EXPECT_EQ(element.GetShapes().size(), 6u);

    element.ResetLipSync(true);
    for (int f = 10; f < 15; ++f)
        element.SetMouthShape(f, 1, false);
    // Completeness needs a shape on every frame of the range, and frame 15 is still unset.
    EXPECT_FALSE(element.IsLipSyncComplete());
    element.SetMouthShape(15, 1, false);
    EXPECT_TRUE(element.IsLipSyncComplete());
    // Passing true as the third argument leaves the element incomplete even though every frame
    // still has a shape.
    element.SetMouthShape(15, 2, true);
    EXPECT_FALSE(element.IsLipSyncComplete());
}

TEST_F(SoundElementTests, CellLabels)
{
    AS_SoundElement element = Place(10, 40, "take.wav");
    MMX_SoundDescription description;
    element.GetDescription(description);
    description.repeatCount = 3;
    element.SetDescription(description);
    element.GetSound()->SetPlayRange(0.5, 2.0);
    // With a play range of 0.5 to 2.0 seconds the played part covers offsets 6 to 24 from first
    // frame 10: frame 10 shows the repeat count and name, frame 11 (offset 1) lies before it with
    // "<", frames 16 and 33 lie inside with "|", and frame 34 (offset 24) is at its end with ">".
    struct Case {
        int32_t frame;
        const char* label;
    } cases[] = {{10, "3x take.wav"}, {11, "< 1"}, {16, "| 6"}, {33, "| 23"}, {34, "> 24"}};
    for (const Case& c : cases)
        EXPECT_EQ(element.GetCellLabel(c.frame, 12), c.label) << c.frame;
    // An element made without a sound has an empty label.
    EXPECT_EQ(AS_SoundElement(12).GetCellLabel(10, 12), "");
}

TEST_F(SoundElementTests, StoredFormGoldenBytes)
{
    AS_SoundElement element = Place(2, 5, "a.wav");
    element.SetMouthShape(2, -1, false);
    element.SetFrameText(2, UT_String("m"));
    element.SetSecondFlag(true);
    auto archive = NewArchive();
    element.Save(*archive);

    // The stored form is the name, start and end times as raw doubles, first and end frames,
    // repeat count, four single bytes, eight fixed records and four more words, then a counted
    // flag list (lip sync current 0, second flag 1), a counted list of one-byte shapes where -1 is
    // 0xff, and a counted list of texts.
    ByteWriter expected;
    expected.str("a.wav");
    double start = 0, end = 40 / 12.0;
    expected.raw(&start, 8).raw(&end, 8).u32(2).u32(5).u32(1);
    expected.u8(0).u8(0).u8(0).u8(0);
    for (int i = 0; i < 8; ++i)
        expected.u32(0).u16(0).u16(0);
    expected.u32(12).u32(0).u32(0).u32(0);
    expected.u32(2).u32(0).u32(1);
    expected.u32(1).u8(0xff);
    expected.u32(1).str("m");
    EXPECT_EQ(WrittenBytes(*archive), expected.bytes);
    // The fixed description is 112 bytes: 16 for the doubles, 12 for three words, 4 single bytes,
    // 64 for the records and 16 for the last four words; 4 + 5 is the name, 12 the flag count with
    // its two flags, 5 and 9 the shape and text lists.
    EXPECT_EQ(expected.bytes.size(), 4 + 5 + 112 + 12 + 5 + 9u);

    auto reader = ArchiveOver(expected.bytes);
    AS_SoundElement loaded(12);
    loaded.Load(*reader);
    Own(loaded);
    EXPECT_EQ(loaded.GetName(), "a.wav");
    EXPECT_EQ(loaded.GetFirstFrame(), 2);
    EXPECT_EQ(loaded.GetEndFrame(), 5);
    EXPECT_TRUE(loaded.GetSecondFlag());
    EXPECT_EQ(loaded.GetShapes(), element.GetShapes());
    // Loading opens the sound again under a new engine id instead of reusing the saved one.
    EXPECT_NE(loaded.GetSoundId(), element.GetSoundId());

    AS_SoundElement none(12);
    auto empty = NewArchive();
    none.Save(*empty);
    Bytes bytes = WrittenBytes(*empty);
    // The offsets skip the empty name's 4-byte length, the 16 bytes of times and the two frame
    // words; an element without a sound still stores a repeat count of 1.
    EXPECT_EQ(bytes[4 + 16 + 8], 1); // repeat count
    EXPECT_EQ(bytes[4 + 16 + 12], 1); // loop flag
}

// A flag count of 5 carries three extra values: Load reads the first two into lip sync current and
// the second flag, passes over the rest, and then finds empty shape and text lists.
TEST_F(SoundElementTests, ExtraFlagsAreSkipped)
{
    AS_SoundElement element(12);
    auto archive = NewArchive();
    element.Save(*archive);
    Bytes bytes = WrittenBytes(*archive);
    ByteWriter flags;
    flags.u32(5).u32(1).u32(1).u32(7).u32(7).u32(7).u32(0).u32(0);
    // Keeps only the empty name's length and the fixed description, so the hand-made flag block
    // takes the place of the saved one.
    bytes.resize(4 + 112);
    bytes.insert(bytes.end(), flags.bytes.begin(), flags.bytes.end());
    AS_SoundElement loaded(12);
    loaded.Load(*ArchiveOver(bytes));
    EXPECT_TRUE(loaded.IsLipSyncCurrent());
    EXPECT_TRUE(loaded.GetSecondFlag());
    // With no name stored, no sound is opened and the id stays -1.
    EXPECT_EQ(loaded.GetSoundId(), -1);
}

TEST_F(SoundElementTests, ProjectSaveBringsTheSoundIntoTheProject)
{
    AS_SoundElement element = Place(0, 10, "song.wav");
    // The save brings a sound into the project only while it has a use, so one is added first.
    element.GetSoundShared()->AddUse();
    UT_String project = UT_AddTrailingSlash(UT_MakeTempFolder());
    {
        DB_Archive archive;
        archive.OpenDiskFile(project + "p.zvx", true);
        element.Save(archive);
    }
    EXPECT_TRUE(UT_FileExists(project + "Sound/song.wav"));

    // A sound whose only copy is gone cannot reach the project: the save
    // fails instead of reporting success.
    AS_SoundElement lost = Place(0, 10, "lost.wav");
    lost.GetSoundShared()->AddUse();
    ASSERT_TRUE(UT_DeleteFile(lost.GetSoundShared()->GetSoundPath()));
    DB_Archive archive;
    archive.OpenDiskFile(project + "q.zvx", true);
    // The failure is a DB_Exception, and no partial copy is left under the project's Sound folder.
    EXPECT_THROW(lost.Save(archive), DB_Exception);
    EXPECT_FALSE(UT_FileExists(project + "Sound/lost.wav"));
}

} // namespace
