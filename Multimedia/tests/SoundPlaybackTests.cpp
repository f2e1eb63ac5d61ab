#include "support/WaveTestSupport.h"

#include "MMX_FramePlacement.h"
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

namespace {

// A region of [0.25 s, 0.75 s) played three times.
void UseThreePasses(MMX_SoundBuffer* sound)
{
    MMX_SoundDescription description;
    sound->GetFormat(description);
    description.startTime = 0.25;
    description.endTime = 0.75;
    description.repeatCount = 3;
    ASSERT_EQ(sound->SetFormat(description), 0);
}

struct RefreshCase {
    const char* name;
    double time;
    std::vector<std::pair<int32_t, int32_t>> rest; // after a quarter second heard
};

// Refreshing a playing sound goes on where the output was, in the same
// pass, although its region does not start at the file's start.
TEST_F(SoundPlaybackTests, RefreshGoesOnWhereTheOutputWas)
{
    const int32_t q = kRate / 4;
    const RefreshCase cases[] = {
        {"from the start", 0, {{2 * q, 3 * q}, {q, 3 * q}, {q, 3 * q}}},
        {"into the second pass", 0.25, {{q, 3 * q}, {q, 3 * q}}},
    };
    UseThreePasses(sound);
    for (const RefreshCase& c : cases) {
        sound->Play(c.time, 0);
        device.Pull(q);
        EXPECT_DOUBLE_EQ(sound->GetPlayTime(), 0.25 + c.time + 0.25) << c.name;
        EXPECT_EQ(sound->Refresh(), 0) << c.name;
        EXPECT_EQ(PlayedFrames(), Spans(file, c.rest)) << c.name;
    }
}

// The play time is what the output has let be heard: the device's latency
// is not heard yet, and a sound that no longer plays has none.
TEST_F(SoundPlaybackTests, PlayTimeFollowsTheOutputLatencyIncluded)
{
    UseThreePasses(sound);
    device.SetLatency(1000);
    sound->Play(0.5, 0);
    EXPECT_DOUBLE_EQ(sound->GetPlayTime(), 0.75) << "nothing heard yet";
    device.Pull(500);
    EXPECT_DOUBLE_EQ(sound->GetPlayTime(), 0.75) << "all still in the device";
    device.Pull(4410);
    EXPECT_DOUBLE_EQ(sound->GetPlayTime(), 0.75 + 3910.0 / kRate);
    device.SetLatency(0);
    sound->Stop();
    EXPECT_EQ(sound->GetPlayTime(), -1.0);
}

struct FrameCase {
    const char* name;
    int32_t frame;
    int32_t limit;
    int answer;
    int32_t from; // first frame heard, -1 for silence
};

// A sound on animation frames [24, 48) at 24 fps.
TEST_F(SoundPlaybackTests, PlayAtFrameStartsInsideTheSoundsFrames)
{
    const FrameCase cases[] = {
        {"before", 23, 0, 1, -1},
        {"at its first frame", 24, 0, 1, 0},
        {"at its first frame, shown later", 24, 30, 1, 0},
        {"inside", 36, 0, 1, kRate / 2},
        {"inside, shown past its start", 36, 30, 1, -1},
        {"at its end", 48, 0, 1, -1},
    };
    MMX_SoundDescription description;
    sound->GetFormat(description);
    description.firstFrame = 24;
    description.endFrame = 48;
    ASSERT_EQ(sound->SetFormat(description), 0);
    for (const FrameCase& c : cases) {
        EXPECT_EQ(sound->PlayAtFrame(c.frame, 24, c.limit), c.answer) << c.name;
        const std::vector<int16_t> heard = device.Pull(10);
        EXPECT_EQ(heard, c.from < 0 ? std::vector<int16_t>(20, 0) : Spans(file, {{c.from, c.from + 10}})) << c.name;
        sound->Stop();
    }
    sound->PlayAtFrame(24, 24, 0);
    EXPECT_EQ(sound->PlayAtFrame(47, 24, 0), 1);
    EXPECT_EQ(sound->PlayAtFrame(48, 24, 0), 0);
    EXPECT_FALSE(sound->IsPlaying());
    sound->SetEnabled(false);
    EXPECT_EQ(sound->PlayAtFrame(24, 24, 0), 0);
    EXPECT_FALSE(sound->IsPlaying());
    sound->SetEnabled(true);
}

struct OutputPlacementCase {
    const char* name;
    uint32_t start; // the playback's frames [start, end)
    uint32_t end;
    int64_t at;     // output frames after the start frame's sample where it
                    // sounds, -1 when it is not handed over yet
    int32_t from;   // first file frame heard
    int32_t length; // file frames heard
};

// A sound on animation frames [24, 48) at 24 fps, placed on the output's
// time line from the playback's first frame: the look-ahead reaches three
// frames past it.
TEST_F(SoundPlaybackTests, PlayAtFrameWithAPlacementPutsTheSoundOnItsFramesSample)
{
    const int32_t frame = kRate / 24 + 1; // 1837.5 rounded up
    const OutputPlacementCase cases[] = {
        {"ahead of its frame", 22, 60, 3675, 0, 24 * frame},
        {"beyond the look-ahead", 10, 60, -1, 0, 0},
        {"the playback starts inside it", 30, 60, 0, kRate / 4, 18 * frame},
        {"the playback ends inside it", 22, 26, 3675, 0, 3675},
    };
    MMX_SoundDescription description;
    sound->GetFormat(description);
    description.firstFrame = 24;
    description.endFrame = 48;
    ASSERT_EQ(sound->SetFormat(description), 0);
    for (const OutputPlacementCase& c : cases) {
        MMX_FramePlacement placement;
        ASSERT_TRUE(placement.Open(c.start, c.end, 24)) << c.name;
        placement.Advance(c.start);
        EXPECT_EQ(sound->PlayAtFrame(int32_t(c.start), 24, 0, &placement), 1) << c.name;
        placement.Commit();
        EXPECT_EQ(sound->IsPlaying(), c.at >= 0) << c.name;
        if (c.at < 0)
            continue;
        const int64_t silent = placement.GetOriginSample() + c.at - MMX_Mixer::GetInstance().GetMixedFrames();
        EXPECT_EQ(device.Pull(int32_t(silent)), std::vector<int16_t>(std::size_t(2 * silent), 0)) << c.name;
        const std::vector<int16_t> heard = device.Pull(std::min(c.length, 4000) + 10);
        std::vector<int16_t> expected = Spans(file, {{c.from, c.from + std::min(c.length, 4000)}});
        if (c.length <= 4000)
            expected.resize(expected.size() + 20, 0);
        else
            expected = Spans(file, {{c.from, c.from + 4010}});
        EXPECT_EQ(heard, expected) << c.name;
        // Its frames were placed: a frame inside them does not start it again.
        sound->Stop();
        placement.Advance(c.start + 1);
        sound->PlayAtFrame(int32_t(c.start + 1), 24, 0, &placement);
        EXPECT_FALSE(sound->IsPlaying()) << c.name;
    }
}

// The engine starts sounds by frame only while they are preloaded for a
// playback; disabled ones stay silent.
TEST_F(SoundPlaybackTests, TheEnginePlaysByFrameOnlyWhilePreloaded)
{
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    engine.PlayAllAtFrame(0, 24, 0);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(engine.SetPreloaded(true), 0);
    EXPECT_TRUE(sound->IsPreloaded());
    engine.SetAllEnabled(false);
    engine.PlayAllAtFrame(0, 24, 0);
    EXPECT_FALSE(sound->IsPlaying());
    engine.SetAllEnabled(true);
    engine.PlayAllAtFrame(0, 24, 0);
    EXPECT_TRUE(sound->IsPlaying());
    engine.SetAllVolumes(100);
    std::vector<int16_t> doubled = Spans(file, {{0, 10}});
    for (int16_t& sample : doubled)
        sample = static_cast<int16_t>(2 * sample);
    EXPECT_EQ(device.Pull(10), doubled);
    engine.StopAll();
    EXPECT_FALSE(sound->IsPlaying());
    engine.SetPreloaded(false);
    EXPECT_FALSE(sound->IsPreloaded());
}

struct FadeCase {
    const char* name;
    double in;
    double out;
    int segments;
    double readIn;
    double readOut;
};

TEST_F(SoundPlaybackTests, FadesAreKeptAsPointsOfTheDescription)
{
    const FadeCase cases[] = {
        {"in and out", 0.35, 1.65, 3, 0.35, 1.65},
        {"in only", 0.35, -1, 1, 0.35, -1},
        {"out only", -1, 1.65, 1, -1, 1.65},
        {"meeting", 1, 1, 2, 1, 1},
        {"none", 0, -1, 0, -1, -1},
    };
    UseThreePasses(sound);
    for (const FadeCase& c : cases) {
        ASSERT_EQ(sound->SetFades(c.in, c.out), 0) << c.name;
        MMX_SoundDescription description;
        sound->GetFormat(description);
        EXPECT_EQ(description.extra, c.segments) << c.name;
        double in = 0, out = 0;
        sound->GetFades(in, out);
        EXPECT_NEAR(in, c.readIn, 1.0 / kRate) << c.name;
        EXPECT_NEAR(out, c.readOut, 1.0 / kRate) << c.name;
    }
    // The fade-out ends with the last pass.
    sound->SetFades(-1, 1.65);
    MMX_SoundDescription description;
    sound->GetFormat(description);
    EXPECT_EQ(description.entries[1].value, uint32_t(1.75 * kRate));
    // Into a caller's description, leaving the sound's own alone.
    MMX_SoundDescription other = description;
    EXPECT_EQ(sound->SetFades(0.5, -1, &other), 0);
    EXPECT_EQ(other.extra, 1);
    sound->GetFormat(description);
    EXPECT_EQ(description.entries[0].first, 1) << "still the fade-out";
    sound->Play(0, 0);
    EXPECT_EQ(sound->SetFades(0.5, -1), 1);
    sound->Stop();
}

// Lip-sync reads a sound a second at a time: every chunk has exactly 8,000
// samples of the channels mixed to one, and the chunks are the whole sound.
TEST(SoundSampleTests, ReadsAt8kHzGiveEverySampleOfEveryChunk)
{
    std::vector<int16_t> samples;
    for (int32_t i = 0; i < 3 * 8000; ++i)
        samples.insert(samples.end(), {static_cast<int16_t>(i), static_cast<int16_t>(i + 2)});
    const UT_String path = FxWriteWave(samples, 8000, 2);
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    const int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 24, nullptr, 0);
    MMX_SoundBuffer* sound = engine.FindSound(id);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(MMX_SoundBuffer::CountSampleBlocksAt8kHz(0, 3, 8000), 4);
    EXPECT_EQ(MMX_SoundBuffer::CountSampleBlocksAt8kHz(2, 1, 8000), 0);

    std::vector<int16_t> whole;
    for (int second = 0; second < 3; ++second) {
        std::vector<int16_t> chunk(9000, 7);
        int32_t count = static_cast<int32_t>(chunk.size());
        EXPECT_EQ(sound->ReadSamplesAt8kHz(second, second + 1, chunk.data(), count), -1.0);
        EXPECT_EQ(count, 8000) << "second " << second;
        whole.insert(whole.end(), chunk.begin(), chunk.begin() + count);
    }
    std::vector<int16_t> mixed;
    for (std::size_t i = 0; i < samples.size(); i += 2)
        mixed.push_back(static_cast<int16_t>(samples[i] + 1));
    EXPECT_EQ(whole, mixed);

    // Too little room: as much as fits, and where it stopped.
    std::vector<int16_t> small(5000);
    int32_t count = 5000;
    EXPECT_DOUBLE_EQ(sound->ReadSamplesAt8kHz(1, 3, small.data(), count), 1.625);
    EXPECT_EQ(count, 5000);
    EXPECT_EQ(small.front(), 8001);
    // Past the end only what the sound has.
    count = 8000;
    EXPECT_EQ(sound->ReadSamplesAt8kHz(2.5, 3.5, small.data(), count), -1.0);
    EXPECT_EQ(count, 4000);
    bool failed = true;
    count = 8000;
    EXPECT_EQ(sound->ReadSamplesAt8kHz(2.5, 3.5, small.data(), count, &failed), -1.0);
    EXPECT_FALSE(failed) << "the end is no failure";
    count = 10;
    EXPECT_EQ(sound->ReadSamplesAt8kHz(2, 1, small.data(), count, &failed), -1.0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(failed) << "a start after the end";
    engine.RemoveSound(id);
    UT_DeleteFile(path);
}

// A sound whose file went away cannot be read: that is a failure, not the
// end of the sound, and nothing is delivered.
TEST(SoundSampleTests, AnUnreadableSoundIsAFailedRead)
{
    const UT_String path = FxWriteWave(std::vector<int16_t>(8000, 100), 8000, 1);
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    const int32_t id = engine.AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 24, nullptr, 0);
    MMX_SoundBuffer* sound = engine.FindSound(id);
    ASSERT_NE(sound, nullptr);
    UT_DeleteFile(path);
    std::vector<int16_t> chunk(100, 7);
    int32_t count = 100;
    bool failed = false;
    EXPECT_EQ(sound->ReadSamplesAt8kHz(0, 1, chunk.data(), count, &failed), -1.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(count, 0);
    engine.RemoveSound(id);
}

} // namespace
