/*
 * Tests draw sound cells whose time spans cover no samples, lie outside the sound or hold unusable
 * numbers, and also sounds that are measured as lasting no time. Each result is compared with
 * traces from an independent decode. Every test makes its own tone in a fresh temporary folder and
 * imports it at frame 0 of a sound level owned by the fixture rather than by a scene. Frame 0's
 * time range gives a base cell that every case copies and overrides. SoundWaveZeroProbe replaces
 * the engine's duration probe only within its scope.
 */
#include "support/SoundWaveTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <memory>

namespace {

// Cells whose times cover no samples of their sound, or name times outside
// it, draw their centre lines and read nothing outside the wave overview.
class SoundWaveHostileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AnimationSet_RegisterPersistentTypes();
        folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
        ASSERT_TRUE(SoundTestMakeTone(folder + "tone.wav")) << "FFmpeg's program makes the tone";
        level.reset(AS_CreateSoundLevel("Voice", 1, 24));
        // The import must return a positive result; frame 0's range then fills the base cell.
        ASSERT_GT(level->ImportSound(UT_String((folder + "tone.wav").c_str()), 0), 0);
        ASSERT_TRUE(level->GetFrameTimeRange(0, cell.wave.soundId, cell.wave.startTime, cell.wave.endTime,
                                             cell.wave.clippedEndTime));
    }
    void TearDown() override
    {
        level.reset();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::unique_ptr<AS_SoundLevel> level;
    _SoundCellData cell;
};

TEST_F(SoundWaveHostileTest, CellsThatCoverNoSamplesDrawTheirCentreLinesOnly)
{
    const struct {
        const char* name;
        double start, end, clipped;
    } cases[] = {
        {"end at the start", 0.25, 0.25, 0.25},
        {"end before the start", 0.5, 0.25, 0.25},
        {"far past the end", 1e300, 2e300, 2e300},
        {"before the start", -50, -40, -40},
        {"not a number", std::nan(""), 0.5, 0.5},
        {"infinite", 0.1, INFINITY, INFINITY},
        // Only the start unset: the cell runs from the sound's start to
        // its end time, which the vertical step follows.
        {"start only unset", -1.0, 0.04, 0.04},
    };
    constexpr double width = 100, height = 22;
    const SoundTestDecode decode = SoundTestDecodeFile(folder + "tone.wav");
    // The tone has two channels, so a cell with nothing to draw shows two centre lines.
    ASSERT_EQ(decode.channels, 2);
    for (const auto& c : cases) {
        _SoundCellData data = cell;
        data.wave.startTime = c.start;
        data.wave.endTime = c.end;
        data.wave.clippedEndTime = c.clipped;
        SoundTestPicture picture(110, 30);
        picture.Draw(data, width, height, 0, 0);
        const std::vector<SoundTestTrace> expected = SoundTestExpected(decode, data, width, height, 0, 0);
        // Two traces are expected, one centre line per channel, except when only the start is
        // unset, which gives four.
        EXPECT_EQ(expected.size(), c.start == -1.0 ? 4u : 2u) << c.name;
        ExpectPictureShows(picture, expected, c.name);
        // At least one dark pixel for each of the 22 rows on each of the two lines.
        EXPECT_GE(picture.DarkCount(), 2 * int(height)) << c.name;
    }
}

// Measures every sound as lasting no time at all.
class SoundWaveZeroProbe : public MMX_SoundProbe {
public:
    // Installs itself as the engine's probe on construction and puts the earlier probe back on
    // destruction, so it only affects imports inside its scope.
    SoundWaveZeroProbe() : m_previous(MMX_SoundEngine::GetInstance().SetProbe(this)) {}
    ~SoundWaveZeroProbe() override { MMX_SoundEngine::GetInstance().SetProbe(m_previous); }
    // Gives a duration of 0.0 rather than no value.
    std::optional<double> GetDuration(const UT_String&) override { return 0.0; }

private:
    MMX_SoundProbe* m_previous;
};

TEST_F(SoundWaveHostileTest, SoundsOfNoLengthDrawTheirCentreLinesOnly)
{
    // A sound of no length with samples, and one without any.
    std::filesystem::copy_file(folder + "tone.wav", folder + "zero.wav");
    std::ofstream(folder + "nothing.wav") << "no sound here";
    {
        SoundWaveZeroProbe probe;
        // Placed on no frame at all: the level says so, and keeps them.
        EXPECT_EQ(level->ImportSound(UT_String((folder + "zero.wav").c_str()), 100), 0);
        EXPECT_EQ(level->ImportSound(UT_String((folder + "nothing.wav").c_str()), 200), 0);
    }
    ASSERT_EQ(level->GetElements().size(), 3u);
    const struct {
        int32_t frame;
        std::vector<SoundTestTrace> lines;
    } cases[] = {
        {100, {{{25, 0}, {25, 22}}, {{75, 0}, {75, 22}}}},
        {200, {{{50, 0}, {50, 22}}}},
    };
    for (const auto& c : cases) {
        // Each sound is drawn once as a whole (-1) and once over a one-frame span.
        for (double time : {-1.0, 0.0}) {
            SCOPED_TRACE(c.frame);
            SCOPED_TRACE(time);
            _SoundCellData data = cell;
            // Elements 1 and 2 are the zero-length copy and the file with no sound, in import
            // order.
            data.wave.soundId = level->GetElements().at(c.frame == 100 ? 1 : 2).GetSoundId();
            data.wave.startTime = time;
            data.wave.endTime = data.wave.clippedEndTime = time == -1.0 ? -1.0 : 1 / 24.0;
            SoundTestPicture picture(110, 30);
            picture.Draw(data, 100, 22, 0, 0);
            ExpectPictureShows(picture, c.lines, "no length");
            EXPECT_GE(picture.DarkCount(), 22 * int(c.lines.size()));
        }
    }
}

} // namespace
