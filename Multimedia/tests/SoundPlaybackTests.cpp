#include "support/WaveTestSupport.h"

#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

constexpr int32_t kRate = MMX_Mixer::kRate;

// The file frames [first, end) one after the other, as the mixer should
// hand them out.
std::vector<int16_t> Spans(const std::vector<int16_t>& file, std::vector<std::pair<int32_t, int32_t>> spans)
{
    std::vector<int16_t> out;
    for (auto [first, end] : spans)
        out.insert(out.end(), file.begin() + 2 * first, file.begin() + 2 * end);
    return out;
}

class SoundPlaybackTests : public ::testing::Test {
public:
    void SetUp() override
    {
        file = FxCountingFrames(kRate);
        path = FxWriteWave(file, kRate, 2);
        id = MMX_SoundEngine::GetInstance().AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 24,
                                                     nullptr, 0);
        ASSERT_GT(id, 0);
        sound = MMX_SoundEngine::GetInstance().FindSound(id);
        // The file's own level: the default volume is twice it.
        sound->SetVolume(50);
    }
    void TearDown() override
    {
        MMX_SoundEngine::GetInstance().RemoveSound(id);
        UT_DeleteFile(path);
    }

    // What the device gets until the sound ends (and a block more), with
    // the silence after the end cut off.
    std::vector<int16_t> PlayedFrames()
    {
        std::vector<int16_t> played;
        for (int guard = 0; guard < 20 && sound->IsPlaying(); ++guard) {
            std::vector<int16_t> block = device.Pull(kRate / 4);
            played.insert(played.end(), block.begin(), block.end());
        }
        EXPECT_FALSE(sound->IsPlaying());
        std::vector<int16_t> tail = device.Pull(100);
        EXPECT_EQ(tail, std::vector<int16_t>(200, 0)) << "sound after the end";
        // The counting file's frame 0 is silent; every other frame is not.
        while (played.size() >= 2 && played[played.size() - 1] == 0 && played[played.size() - 2] == 0)
            played.resize(played.size() - 2);
        return played;
    }

    FxAudioDevice device;
    std::vector<int16_t> file;
    UT_String path;
    int32_t id = -1;
    MMX_SoundBuffer* sound = nullptr;
};

TEST_F(SoundPlaybackTests, PlaysTheAskedSpanOfTheFile)
{
    sound->Play(0.5, 0.25);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_EQ(PlayedFrames(), Spans(file, {{kRate / 2, kRate * 3 / 4}}));
}

struct RepeatCase {
    const char* name;
    double time;
    double duration;
    std::vector<std::pair<int32_t, int32_t>> spans;
};

// A region of [0.25 s, 0.75 s) repeated three times.
TEST_F(SoundPlaybackTests, RepeatedRegionsPlayFromTheRightPassAndStopByThemselves)
{
    const int32_t q = kRate / 4;
    const RepeatCase cases[] = {
        {"whole", 0, 0, {{q, 3 * q}, {q, 3 * q}, {q, 3 * q}}},
        {"from inside the second pass", 0.75, 0, {{2 * q, 3 * q}, {q, 3 * q}}},
        {"across a pass boundary", 0.25, 0.5, {{2 * q, 3 * q}, {q, 2 * q}}},
        {"longer than all passes", 0, 5, {{q, 3 * q}, {q, 3 * q}, {q, 3 * q}}},
    };
    MMX_SoundDescription description;
    sound->GetFormat(description);
    description.startTime = 0.25;
    description.endTime = 0.75;
    description.repeatCount = 3;
    ASSERT_EQ(sound->SetFormat(description), 0);
    for (const RepeatCase& c : cases) {
        sound->Play(c.time, c.duration);
        EXPECT_EQ(PlayedFrames(), Spans(file, c.spans)) << c.name;
    }
}

TEST_F(SoundPlaybackTests, APlayingSoundIgnoresPlayAndFormatChangesUntilStopped)
{
    sound->Play(0, 0);
    device.Pull(100);
    sound->Play(0.5, 0);
    MMX_SoundDescription description;
    sound->GetFormat(description);
    EXPECT_EQ(sound->SetFormat(description), -1);
    EXPECT_EQ(device.Pull(100), Spans(file, {{100, 200}}));
    sound->Stop();
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(device.Pull(100), std::vector<int16_t>(200, 0));
    EXPECT_EQ(sound->SetFormat(description), 0);
}

TEST_F(SoundPlaybackTests, NothingPlaysWithoutADeviceOrADecodableFile)
{
    device.SetWorks(false);
    sound->Play(0, 0);
    EXPECT_FALSE(sound->IsPlaying());
    device.SetWorks(true);

    const UT_String text = UT_AddTrailingSlash(UT_MakeTempFolder()) + "x.wav";
    std::ofstream(text.str()) << "not a sound";
    MMX_SoundBuffer broken(99, UT_CountedPtr<MMX_SoundSource>(new FxPathSource(text)), 1);
    MMX_SoundDescription description;
    description.endTime = 1;
    broken.SetFormat(description);
    EXPECT_EQ(broken.Play(0, 0), 0);
    EXPECT_FALSE(broken.IsPlaying());
    UT_DeleteFile(text);
}

TEST_F(SoundPlaybackTests, ASoundDeletedWhilePlayingLeavesTheMixer)
{
    sound->Play(0, 0);
    MMX_SoundEngine::GetInstance().RemoveSound(id);
    EXPECT_EQ(device.Pull(50), std::vector<int16_t>(100, 0));
}

// SDL's dummy driver takes frames in real time: a tenth of a second ends
// by itself, not at once and not never.
TEST(SoundDeviceTests, PlaysThroughSDLInRealTime)
{
    // The test environment names the driver; a run by hand gets it too.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::vector<int16_t> file = FxCountingFrames(kRate);
    const UT_String path = FxWriteWave(file, kRate, 2);
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    const int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 24, nullptr, 0);
    MMX_SoundBuffer* sound = engine.FindSound(id);
    ASSERT_NE(sound, nullptr);
    const auto start = std::chrono::steady_clock::now();
    sound->Play(0, 0.1);
    if (!sound->IsPlaying())
        GTEST_SKIP() << "no audio device";
    while (sound->IsPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    engine.RemoveSound(id);
    UT_DeleteFile(path);
}

TEST(SoundWaveTests, PeaksFollowTheLevelsOfTheFile)
{
    // 11,200 samples at 11,025 Hz: 1,400 overview bytes, the first 700
    // loud (64) and the rest quiet (16).
    const UT_String path = FxWriteWave(FxLoudThenQuiet(5600, 11200), 11025, 1);
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    const int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 24, nullptr, 0);
    MMX_SoundBuffer* sound = engine.FindSound(id);
    ASSERT_NE(sound, nullptr);
    const double half = 5600.0 / 11025;

    std::vector<uint8_t> peaks(2, 0);
    sound->GetWavePeaks(-1, -1, 2, peaks.data());
    EXPECT_EQ(peaks, (std::vector<uint8_t>{64, 16}));
    peaks.assign(4, 0);
    sound->GetWavePeaks(half, -1, 4, peaks.data());
    EXPECT_EQ(peaks, std::vector<uint8_t>(4, 16));
    peaks.assign(3, 0);
    sound->GetWavePeaks(0, half, 3, peaks.data());
    EXPECT_EQ(peaks, std::vector<uint8_t>(3, 64));
    // The output only grows: the caller's values stay where they are higher.
    peaks.assign(2, 100);
    sound->GetWavePeaks(-1, -1, 2, peaks.data());
    EXPECT_EQ(peaks, (std::vector<uint8_t>{100, 100}));
    engine.RemoveSound(id);
    UT_DeleteFile(path);
}

// Sounds of one file share what decoding it gave, until one of them lets it
// go after the file changed.
TEST(SoundWaveTests, SoundsOfOneFileDecodeItOnceUntilReleased)
{
    const UT_String path = FxWriteWave(FxLoudThenQuiet(5600, 11200), 11025, 1);
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    const int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 24, nullptr, 0);
    const int32_t copy = engine.DuplicateSound(id);
    ASSERT_GT(copy, 0);
    auto peakOf = [&engine](int32_t sound) {
        uint8_t peak = 0;
        engine.FindSound(sound)->GetWavePeaks(-1, -1, 1, &peak);
        return peak;
    };
    EXPECT_EQ(peakOf(id), 64);
    const std::vector<int16_t> quiet = FxLoudThenQuiet(0, 11200);
    const UT_String rewritten = FxWriteWave(quiet, 11025, 1);
    std::filesystem::copy_file(rewritten.str(), path.str(), std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(peakOf(copy), 64) << "decoded once for both";
    engine.FindSound(id)->ReleaseData();
    EXPECT_EQ(peakOf(copy), 16);
    EXPECT_EQ(peakOf(id), 16);
    engine.RemoveSound(id);
    engine.RemoveSound(copy);
    UT_DeleteFile(path);
    UT_DeleteFile(rewritten);
}

TEST(SoundWaveTests, OverviewKeepsEveryEighthFrameAt11025HzPerChannel)
{
    const UT_String path = FxWriteWave(FxCountingFrames(kRate), kRate, 2);
    std::unique_ptr<MMX_SoundFile> sound = MMX_SoundFile::Open(path);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetSampleRate(), kRate);
    EXPECT_EQ(sound->GetChannelCount(), 2);
    const std::vector<int8_t> overview = sound->GetWaveData();
    EXPECT_NEAR(double(overview.size()), 2 * 11025 / 8.0, 4);
    UT_DeleteFile(path);
}

} // namespace
