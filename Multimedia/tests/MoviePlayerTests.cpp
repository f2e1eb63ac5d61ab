// A movie's picture and sound stay together: the sound goes through the
// mixer to an output that the test drives (faster than real time, with a
// sound card's latency), and the picture shown when each click is heard must
// be its white frame, at the movie's own speed and at others.

#include "support/MovieTestSupport.h"
#include "support/WaveTestSupport.h"

#include "MMX_Movie.h"
#include "MMX_MoviePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

class MoviePlayerTests : public ::testing::Test {
public:
    void SetUp() override
    {
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        path = MvMake(folder, MvKind::kPictureAndSound);
        ASSERT_FALSE(path.IsEmpty()) << "the ffmpeg program is needed to make the movie";
    }
    void TearDown() override { UT_DeleteFile(folder); }

    std::unique_ptr<MMX_MoviePlayer> OpenPlayer(const UT_String& file)
    {
        int error = 0;
        std::unique_ptr<MMX_Movie> movie = MMX_Movie::Open(file, error);
        EXPECT_TRUE(movie) << "FFmpeg error " << error;
        return movie ? std::make_unique<MMX_MoviePlayer>(std::move(movie)) : nullptr;
    }

    UT_String folder;
    UT_String path;
};

// Output frames from the first frame of the sound to the first loud one at
// or after `from`, -1 when none.
int64_t MvLoudFrom(const std::vector<int16_t>& heard, int64_t from)
{
    for (size_t i = size_t(std::max<int64_t>(from, 0)) * 2; i < heard.size(); ++i)
        if (std::abs(heard[i]) > 8000)
            return static_cast<int64_t>(i / 2);
    return -1;
}

struct MvRateCase {
    float rate;
    int64_t latency; // frames the output holds before they are heard
};

void PrintTo(const MvRateCase& c, std::ostream* out) { *out << "rate " << c.rate << ", latency " << c.latency; }

class MovieSyncTests : public MoviePlayerTests, public ::testing::WithParamInterface<MvRateCase> {};

// Each click is heard within one frame (at the playing speed) of the time
// its white frame is shown, and no sooner than its frame's time allows.
TEST_P(MovieSyncTests, EachClickIsHeardWithItsWhiteFrame)
{
    const MvRateCase& param = GetParam();
    FxAudioDevice device;
    std::unique_ptr<MMX_MoviePlayer> player = OpenPlayer(path);
    ASSERT_TRUE(player);
    // What the output has mixed before, counted while it has no latency.
    const int64_t start = MMX_Mixer::GetInstance().GetPlayedFrames();
    device.SetLatency(param.latency);
    player->SetRate(param.rate);
    // The sound at another speed is decoded on its own thread: played from
    // the start, the movie is paced by it once it is there.
    for (int wait = 0; wait < 2000 && !player->IsSoundReady(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(player->IsSoundReady());
    player->Start();
    ASSERT_TRUE(player->IsPacedBySound());

    // The output pulls 5 ms blocks about five times faster than real time:
    // a clock of its own would leave the picture behind the sound.
    constexpr int32_t kBlock = 220;
    std::vector<int16_t> mixed;
    // Frames heard (mixed and out of the latency) and whether the picture
    // shown then was white.
    std::vector<std::pair<int64_t, bool>> shown;
    while (player->IsPlaying() && mixed.size() < size_t(MMX_Mixer::kRate) * 20) {
        const std::vector<int16_t> block = device.Pull(kBlock);
        mixed.insert(mixed.end(), block.begin(), block.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const MMX_MoviePlayer::Picture picture = player->GetPicture();
        shown.emplace_back(MMX_Mixer::GetInstance().GetPlayedFrames() - start, MvIsWhite(picture.get()));
    }
    ASSERT_FALSE(player->IsPlaying()) << "the movie did not end";
    EXPECT_EQ(player->GetTime(), kMvFrames);

    const double frame = double(MMX_Mixer::kRate) / kMvRate / param.rate; // output frames a picture lasts
    int64_t from = 0;
    for (int32_t mark : kMvMarks) {
        const int64_t click = MvLoudFrom(mixed, from);
        ASSERT_GE(click, 0) << "no click for frame " << mark;
        EXPECT_NEAR(double(click), mark * frame, 8.0) << "the click of frame " << mark << " is not at its time";
        int64_t white = -1;
        for (const auto& [heard, isWhite] : shown)
            if (isWhite && heard + frame > click) {
                white = heard;
                break;
            }
        ASSERT_GE(white, 0) << "frame " << mark << " was never shown white";
        EXPECT_LE(std::abs(double(white - click)), frame + kBlock)
            << "frame " << mark << " shown " << (white - click) << " output frames from its click";
        from = click + int64_t(frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, MovieSyncTests,
                         ::testing::Values(MvRateCase{1.0f, 0}, MvRateCase{1.0f, 4096}, MvRateCase{0.5f, 2048},
                                           MvRateCase{2.0f, 1024}));

// Play at another speed never waits for that speed's sound to be decoded:
// the pictures start at once by the steady clock, and the sound joins them
// where they are, the time never going back.
TEST_F(MoviePlayerTests, PlayAtAnotherSpeedStartsAtOnceAndTheSoundJoinsWhereThePicturesAre)
{
    FxAudioDevice device;
    std::unique_ptr<MMX_MoviePlayer> player = OpenPlayer(path);
    ASSERT_TRUE(player);
    player->SetRate(0.5f);
    player->Start();
    EXPECT_TRUE(player->IsPlaying());
    int32_t last = player->GetTime();
    for (int wait = 0; wait < 2000 && !player->IsPacedBySound(); ++wait) {
        device.Pull(220);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const int32_t now = player->GetTime();
        EXPECT_GE(now, last);
        last = now;
    }
    ASSERT_TRUE(player->IsPacedBySound()) << "the sound never joined";
    const int32_t joined = player->GetTime();
    EXPECT_GE(joined, last) << "the time went back when the sound joined";
    // Out of the sound's range the movie plays by the clock, without sound.
    EXPECT_FALSE(MMX_MoviePlayer::PlaysSoundAt(1.0f / 24));
    EXPECT_TRUE(MMX_MoviePlayer::PlaysSoundAt(1.0f / 16));
    player->SetRate(1.0f / 24);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->IsSoundReady());
    EXPECT_FALSE(player->IsPacedBySound());
}

// A window move or a slow repaint holds the main thread: the sound goes on,
// the decoder goes on, and the first picture after the hold is the one of
// the moment.
TEST_F(MoviePlayerTests, AHeldMainThreadFindsThePictureOfTheMomentAfterIt)
{
    FxAudioDevice device;
    std::unique_ptr<MMX_MoviePlayer> player = OpenPlayer(path);
    ASSERT_TRUE(player);
    player->Start();
    ASSERT_TRUE(player->IsPacedBySound());
    // The output pulls in real time on a thread of its own, as a sound
    // card's does: what the clock says has passed, not a fixed amount per
    // wake-up, so a loaded machine's late wake-ups do not slow it down.
    std::atomic<bool> running{true};
    std::thread output([&] {
        const auto start = std::chrono::steady_clock::now();
        int64_t pulled = 0;
        while (running.load()) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const auto due = int64_t(elapsed * MMX_Mixer::kRate);
            if (due > pulled) {
                device.Pull(int32_t(due - pulled));
                pulled = due;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(player->GetPicture());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double frame = 1.0 / kMvRate;
    const double before = player->GetTime() / double(kMvRate);
    const MMX_MoviePlayer::Picture picture = player->GetPicture();
    const double after = player->GetTime() / double(kMvRate);
    running.store(false);
    output.join();
    ASSERT_TRUE(picture);
    EXPECT_GT(before, 0.3);
    EXPECT_GE(picture->seconds, before - 1.5 * frame);
    EXPECT_LE(picture->seconds, after + 0.5 * frame);
}

// Still pictures after jumps in any order are those of the time asked for:
// the decoder seeks back and forth.
TEST_F(MoviePlayerTests, AStoppedMovieShowsThePictureOfItsTime)
{
    std::unique_ptr<MMX_MoviePlayer> player = OpenPlayer(path);
    ASSERT_TRUE(player);
    const struct {
        int32_t time;
        bool white;
    } cases[] = {{30, true}, {10, true}, {47, false}, {9, false}, {48, false}, {0, false}, {31, false}, {29, false},
                 {30, true}};
    for (const auto& c : cases) {
        player->SetTime(c.time);
        const MMX_MoviePlayer::Picture picture = player->GetPicture();
        ASSERT_TRUE(picture) << "time " << c.time;
        EXPECT_EQ(MvIsWhite(picture.get()), c.white) << "time " << c.time;
        EXPECT_EQ(picture->width, kMvWidth);
        EXPECT_EQ(picture->height, kMvHeight);
        EXPECT_NEAR(picture->seconds, std::min(c.time, kMvFrames - 1) / double(kMvRate), 1e-3) << "time " << c.time;
    }
}

TEST_F(MoviePlayerTests, StepsGoOnePictureAndStayWithinTheMovie)
{
    std::unique_ptr<MMX_MoviePlayer> player = OpenPlayer(path);
    ASSERT_TRUE(player);
    player->GotoEnd();
    EXPECT_EQ(player->GetTime(), kMvFrames);
    player->StepForward();
    EXPECT_EQ(player->GetTime(), kMvFrames);
    player->StepBack();
    EXPECT_EQ(player->GetTime(), kMvFrames - 1);
    player->GotoBeginning();
    player->StepBack();
    EXPECT_EQ(player->GetTime(), 0);
    player->SetTime(9);
    player->StepForward();
    EXPECT_EQ(player->GetTime(), 10);
    const MMX_MoviePlayer::Picture picture = player->GetPicture();
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->seconds, 10.0 / kMvRate, 1e-3);
    EXPECT_TRUE(MvIsWhite(picture.get()));
}

// Looping, the sound loops with the picture: the time wraps and the clicks
// come again a whole movie later.
TEST_F(MoviePlayerTests, ALoopingMovieGoesOnFromItsStart)
{
    FxAudioDevice device;
    std::unique_ptr<MMX_MoviePlayer> player = OpenPlayer(path);
    ASSERT_TRUE(player);
    player->SetLooping(true);
    player->SetTime(kMvFrames - 6);
    player->Start();
    const std::vector<int16_t> heard = device.Pull(MMX_Mixer::kRate);
    EXPECT_TRUE(player->IsPlaying());
    // Six frames to the end, then eighteen from the start.
    EXPECT_EQ(player->GetTime(), 18);
    EXPECT_NEAR(double(MvLoudFrom(heard, 0)), (6 + kMvMarks[0]) * double(MMX_Mixer::kRate) / kMvRate, 2.0);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(MoviePlayerTests, PlayAtTheEndWithoutLoopingDoesNotPlay)
{
    FxAudioDevice device;
    std::unique_ptr<MMX_MoviePlayer> player = OpenPlayer(path);
    ASSERT_TRUE(player);
    player->GotoEnd();
    player->Start();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetTime(), kMvFrames);
}

// Muting keeps the sound running silently: it still keeps the time.
TEST_F(MoviePlayerTests, VolumeAndMuteScaleTheSoundThatStillKeepsTheTime)
{
    FxAudioDevice device;
    std::unique_ptr<MMX_MoviePlayer> player = OpenPlayer(path);
    ASSERT_TRUE(player);
    player->SetTime(kMvMarks[0] - 1);
    player->SetVolume(0.5f);
    player->Start();
    std::vector<int16_t> heard = device.Pull(MMX_Mixer::kRate / 12);
    int16_t loudest = 0;
    for (int16_t sample : heard)
        loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(sample)));
    EXPECT_NEAR(loudest, 0.8 * 32767 * 0.5, 400);
    player->SetMuted(true);
    EXPECT_TRUE(player->IsMuted());
    heard = device.Pull(MMX_Mixer::kRate);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(player->IsPacedBySound());
    EXPECT_EQ(player->GetTime(), kMvMarks[0] - 1 + 2 + kMvRate);
}

struct MvTracksCase {
    const char* name;
    MvKind kind;
    bool video;
    bool sound;
    int32_t width;
    int32_t height;
    int32_t timeScale;
    int32_t duration;
};

void PrintTo(const MvTracksCase& c, std::ostream* out) { *out << c.name; }

class MovieTracksTests : public ::testing::TestWithParam<MvTracksCase> {};

TEST_P(MovieTracksTests, TheFileSaysWhatItHolds)
{
    const MvTracksCase& c = GetParam();
    const UT_String folder = UT_AddTrailingSlash(UT_MakeTempFolder());
    const UT_String path = MvMake(folder, c.kind);
    ASSERT_FALSE(path.IsEmpty());
    int error = 0;
    std::unique_ptr<MMX_Movie> movie = MMX_Movie::Open(path, error);
    ASSERT_TRUE(movie) << error;
    EXPECT_EQ(movie->HasVideo(), c.video);
    EXPECT_EQ(movie->HasSound(), c.sound);
    EXPECT_EQ(movie->GetWidth(), c.width);
    EXPECT_EQ(movie->GetHeight(), c.height);
    EXPECT_EQ(movie->GetTimeScale(), c.timeScale);
    EXPECT_EQ(movie->GetDuration(), c.duration);
    UT_DeleteFile(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MovieTracksTests,
    ::testing::Values(MvTracksCase{"picture and sound", MvKind::kPictureAndSound, true, true, kMvWidth, kMvHeight,
                                   kMvRate, kMvFrames},
                      MvTracksCase{"picture only", MvKind::kPictureOnly, true, false, kMvWidth, kMvHeight, kMvRate,
                                   kMvFrames},
                      MvTracksCase{"sound only", MvKind::kSoundOnly, false, true, 0, 0, 600,
                                   600 * kMvFrames / kMvRate}));

// Without sound the steady clock keeps the time.
TEST_F(MoviePlayerTests, AMovieWithoutSoundPlaysByTheSteadyClock)
{
    const UT_String silent = MvMake(folder, MvKind::kPictureOnly, "silent.mov");
    std::unique_ptr<MMX_MoviePlayer> player = OpenPlayer(silent);
    ASSERT_TRUE(player);
    const auto start = std::chrono::steady_clock::now();
    player->Start();
    EXPECT_FALSE(player->IsPacedBySound());
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NEAR(player->GetTime(), seconds * kMvRate, 1.5);
}

} // namespace
