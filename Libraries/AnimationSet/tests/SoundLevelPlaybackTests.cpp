#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "support/LevelTestSupport.h"
#include "support/WaveTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kSoundLevelPlaybackRate = MMX_Mixer::kRate;

class SoundLevelPlaybackTests : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtures();
        m_level.reset(AS_CreateSoundLevel(UT_String("Voice"), 2001, 12));
    }

    // Everything the device gets until the level's sounds stop.
    std::vector<int16_t> Played()
    {
        std::vector<int16_t> played;
        for (int guard = 0; guard < 20 && Playing(); ++guard) {
            std::vector<int16_t> block = m_device.Pull(kSoundLevelPlaybackRate / 4);
            played.insert(played.end(), block.begin(), block.end());
        }
        EXPECT_FALSE(Playing());
        while (played.size() >= 2 && played[played.size() - 1] == 0 && played[played.size() - 2] == 0)
            played.resize(played.size() - 2);
        return played;
    }

    bool Playing() const
    {
        for (const AS_SoundElement& element : m_level->GetElements())
            if (element.GetSound() && element.GetSound()->IsPlaying())
                return true;
        return false;
    }

    FxAudioDevice m_device;
    std::unique_ptr<AS_SoundLevel> m_level;
};

// The counting file's frames [first, end) came out, each edge within a frame
// of where the times put it.
void ExpectFileSpan(const std::vector<int16_t>& played, int32_t first, int32_t end, const char* what)
{
    ASSERT_GE(played.size(), 2u) << what;
    const int32_t start = static_cast<uint16_t>(played[0]); // the file counts past 32767
    EXPECT_NEAR(start, first, 1) << what;
    EXPECT_NEAR(start + int32_t(played.size() / 2), end, 1) << what;
    for (std::size_t i = 0; i < played.size() / 2; ++i)
        if (played[2 * i] != static_cast<int16_t>(start + int32_t(i)) ||
            played[2 * i + 1] != static_cast<int16_t>(-(start + int32_t(i)))) {
            ADD_FAILURE() << what << ": frame " << i << " is not the file's next one";
            return;
        }
}

TEST_F(SoundLevelPlaybackTests, PlayingAnElementPlaysItsFramesOfTheFile)
{
    const UT_String path = FxWriteWave(FxCountingFrames(kSoundLevelPlaybackRate), kSoundLevelPlaybackRate, 2);
    ASSERT_EQ(m_level->ImportSound(path, 10), 12);
    const int32_t twelfth = kSoundLevelPlaybackRate / 12;
    struct {
        const char* what;
        int32_t frame;
        int32_t last;
        int32_t first;
        int32_t end;
    } const cases[] = {
        {"three frames", 13, 15, 3 * twelfth, 6 * twelfth},
        {"to the element's end", 13, -1, 3 * twelfth, 12 * twelfth},
        {"the last frame", 21, 21, 11 * twelfth, 12 * twelfth},
    };
    // The file's own level: sounds play at twice it unless told otherwise.
    MMX_SoundEngine::GetInstance().SetAllVolumes(50);
    for (const auto& c : cases) {
        m_level->PlayElementAt(c.frame, c.last);
        ExpectFileSpan(Played(), c.first, c.end, c.what);
    }

    // After a split the second part plays from its own in time.
    m_level->InsertCells(16, true, 2, false);
    MMX_SoundEngine::GetInstance().SetAllVolumes(50);
    m_level->PlayElementAt(19, 19);
    ExpectFileSpan(Played(), 7 * twelfth, 8 * twelfth, "split");
    m_level->PlayElementAt(16, 17);
    EXPECT_FALSE(Playing()) << "no element there";
    UT_DeleteFile(path);
}

TEST_F(SoundLevelPlaybackTests, WaveformPeaksFollowTheElementsOverTheFrames)
{
    // 11,200 samples at 11,025 Hz: loud up to 0.508 s, then quiet; at 12
    // frames a second the element covers [10, 23), loud through frame 16.
    const UT_String path = FxWriteWave(FxLoudThenQuiet(5600, 11200), 11025, 1);
    ASSERT_EQ(m_level->ImportSound(path, 10), 13);
    // With three columns a frame, only the first third of frame 16 still
    // holds loud samples.
    const std::vector<uint8_t> whole = {0, 0, 64, 64, 64, 64, 64, 64, 64, 16, 16, 16, 16, 16, 16, 0, 0};
    std::vector<uint8_t> thirds;
    for (std::size_t frame = 0; frame < whole.size(); ++frame)
        for (int k = 0; k < 3; ++k)
            thirds.push_back(frame == 8 && k > 0 ? 16 : whole[frame]);
    for (const std::vector<uint8_t>& expected : {whole, thirds}) {
        const std::size_t share = expected.size() / whole.size();
        std::vector<uint8_t> peaks(expected.size(), 0);
        m_level->GetWaveformPeaks(8, 24, static_cast<int32_t>(peaks.size()), peaks.data());
        EXPECT_EQ(peaks, expected) << share << " columns a frame";
    }
    UT_DeleteFile(path);
}

} // namespace
