// Picture and sound on one time line, in virtual time: the mixer feeds a
// simulated output that plays a little fast, a little slow, or stalls once;
// the clock, the main thread (held up once) and the output take turns, so
// every run is the same. A click marks every second of a 10,000-frame
// playback at 24 fps; the picture must follow what is heard, and every
// sound must leave the mixer on the sample of its frame.

#include "support/FakePlaybackWindow.h"
#include "support/FrameCacheScene.h"
#include "support/WaveTestSupport.h"

#include "MMX_AudioDevice.h"
#include "MMX_Mixer.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SynchTimeSource.h"
#include "Playback/MMX_PlaybackCtrl.h"
#include "TestMainLoop.h"

#include "Drawings/AS_DrawingLevelObj.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Scene/CDopeSheetObj.h"
#include "Preferences/PR_Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kSyncRate = MMX_Mixer::kRate;
constexpr uint16_t kSyncFps = 24;
constexpr double kSyncPeriod = double(kSyncRate) / kSyncFps; // output frames per picture
constexpr int64_t kSyncOneMs = kSyncRate / 1000;
constexpr int16_t kSyncClickLevel = 20000;

// A main loop that says when the clock has posted something.
class SyncTestLoop final : public TestMainLoop {
public:
    void PostFromAnyThread(std::function<void()> task) override
    {
        pending.store(true);
        TestMainLoop::PostFromAnyThread(std::move(task));
    }
    std::atomic<bool> pending{false};
};

// The simulated output and the virtual time it runs in. The output plays
// `speed` times the nominal rate, keeps up to `buffered` blocks of `block`
// frames, asks the mixer for a block whenever one is free, and stops asking
// for `stallFor` seconds from `stallAt` (what it held plays out, then
// silence). Time passes only while the clock sleeps; before it passes, the
// main thread gets its turn when the clock has posted and the main thread is
// not held up.
class SyncWorld final : public MMX_SynchTimeSource, public MMX_AudioDevice {
public:
    SyncWorld(SyncTestLoop& loop, double speed, double stallAt, double stallFor)
        : m_loop(loop), m_framesPerSecond(speed * kSyncRate), m_stallAt(stallAt), m_stallFor(stallFor)
    {
    }

    // The device.
    bool Start(MMX_Mixer& mixer) override
    {
        m_mixer = &mixer;
        return true;
    }
    void Stop() override {}
    int64_t GetLatencyFrames() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_mixedHere - int64_t(std::floor(m_heard));
    }

    // The clock's waiting.
    double Now() override
    {
        const std::lock_guard lock(m_mutex);
        return m_wall;
    }
    void Sleep(double seconds) override
    {
        bool turn = false;
        {
            const std::lock_guard lock(m_mutex);
            turn = m_loop.pending.load() && m_wall >= m_holdUntil;
        }
        if (turn) {
            // The turns go back and forth some 10,000 times a run: the
            // threads spin for them rather than sleep and wake.
            m_mainTurn.store(true);
            while (m_mainTurn.load())
                std::this_thread::yield();
        }
        const std::lock_guard lock(m_mutex);
        AdvanceTo(m_wall + seconds);
    }

    // The main thread: delivers what the clock posts, on its turns, until
    // the clock has ended and nothing is left.
    void Drive(MMX_PlaybackCtrlRef handle)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (std::chrono::steady_clock::now() < deadline) {
            if (m_mainTurn.load()) {
                m_loop.pending.store(false);
                m_loop.RunPending();
                m_mainTurn.store(false);
                continue;
            }
            std::this_thread::yield();
            // Between turns the clock runs: the main thread only delivers
            // once it has ended.
            if (MMX_PlaybackCtrl_isPlaying(handle))
                continue;
            if (m_loop.RunPending() == 0)
                return;
        }
        ADD_FAILURE() << "the playback did not end";
    }
    // From a handler: the main thread is busy for `seconds`.
    void HoldMainThread(double seconds)
    {
        const std::lock_guard lock(m_mutex);
        m_holdUntil = m_wall + seconds;
    }

    // Output frames (the mixer's count) where a click began on the left,
    // and where the right channel went from silence to a value.
    std::vector<int64_t> clicks;
    struct Onset {
        int64_t at;
        int16_t value;
    };
    std::vector<Onset> rightOnsets;

private:
    static constexpr int32_t kBlock = 512;
    static constexpr int32_t kBuffered = 3;

    bool Stalled() const { return m_wall >= m_stallAt && m_wall < m_stallAt + m_stallFor; }

    void AdvanceTo(double target)
    {
        while (m_wall < target) {
            const bool stalled = Stalled();
            while (!stalled && m_mixer && m_mixedHere - m_heard <= (kBuffered - 1) * kBlock)
                MixBlock();
            double dt = target - m_wall;
            if (m_wall < m_stallAt)
                dt = std::min(dt, m_stallAt - m_wall);
            else if (stalled)
                dt = std::min(dt, m_stallAt + m_stallFor - m_wall);
            if (!stalled && m_mixer)
                dt = std::min(dt, (double(m_mixedHere) - m_heard - (kBuffered - 1) * kBlock) / m_framesPerSecond);
            dt = std::max(dt, 1e-9);
            // What the output held plays out; after that it plays silence,
            // which is no part of the mixer's stream.
            m_heard = std::min(m_heard + dt * m_framesPerSecond, double(m_mixedHere));
            m_wall += dt;
        }
    }

    void MixBlock()
    {
        int16_t out[2 * kBlock];
        const int64_t at = m_mixer->GetMixedFrames();
        m_mixer->Mix(out, kBlock);
        m_mixedHere += kBlock;
        for (int32_t i = 0; i < kBlock; ++i) {
            const int16_t left = out[2 * i];
            const int16_t right = out[2 * i + 1];
            if (left >= kSyncClickLevel / 2 && m_lastLeft < kSyncClickLevel / 2)
                clicks.push_back(at + i);
            if (right != 0 && m_lastRight == 0)
                rightOnsets.push_back({at + i, right});
            m_lastLeft = left;
            m_lastRight = right;
        }
    }

    SyncTestLoop& m_loop;
    const double m_framesPerSecond;
    const double m_stallAt;
    const double m_stallFor;
    MMX_Mixer* m_mixer = nullptr;
    mutable std::mutex m_mutex;
    std::atomic<bool> m_mainTurn{false};
    double m_wall = 0.0;
    double m_holdUntil = 0.0;
    double m_heard = 0.0;
    int64_t m_mixedHere = 0;
    int16_t m_lastLeft = 0;
    int16_t m_lastRight = 0;
};

// What the window saw of one shown frame.
struct SyncShown {
    uint32_t frame;
    int64_t played;  // the output's play position then
    int64_t sample;  // the output frame of the picture's time
    double wall;
};

PR_PlaybackPref& SyncPlaybackPref()
{
    return *dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref"));
}

int32_t SyncAddSound(const std::vector<int16_t>& frames)
{
    const UT_String path = FxWriteWave(frames, kSyncRate, 2);
    const int32_t id = MMX_SoundEngine::GetInstance().AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)),
                                                               kSyncFps, nullptr, 0);
    MMX_SoundEngine::GetInstance().FindSound(id)->SetVolume(50);
    return id;
}

// 20 s with a 10 ms click at the start of each second, on the left.
std::vector<int16_t> SyncClickTrack()
{
    std::vector<int16_t> frames(size_t(2) * 20 * kSyncRate, 0);
    for (int32_t second = 0; second < 20; ++second)
        for (int32_t i = 0; i < 441; ++i)
            frames[2 * (size_t(second) * kSyncRate + i)] = kSyncClickLevel;
    return frames;
}

// 3 s on the right whose frame i holds 1 + i % 30000: its value tells where
// in the sound the output is.
std::vector<int16_t> SyncCountingRight()
{
    std::vector<int16_t> frames(size_t(2) * 3 * kSyncRate, 0);
    for (int32_t i = 0; i < 3 * kSyncRate; ++i)
        frames[2 * size_t(i) + 1] = int16_t(1 + i % 30000);
    return frames;
}

MMX_ScheduledSound SyncOccurrence(int32_t id, uint32_t base, uint32_t frames)
{
    MMX_ScheduledSound sound;
    sound.soundId = id;
    sound.buffer = MMX_SoundEngine::GetInstance().FindSound(id);
    sound.baseFrame = base;
    sound.endFrame = frames;
    return sound;
}

struct SyncCase {
    const char* name;
    double speed;
    double stallAt;
};

TEST(PlaybackSyncTests, PictureAndSoundKeepOneTimeLineOnAFastASlowAndAStallingOutput)
{
    constexpr uint32_t kFrames = 10000;
    constexpr uint32_t kHeldAt = 2000;
    constexpr uint32_t kLateStart = kHeldAt + 7;
    constexpr uint32_t kSecondSound = 5001;
    const SyncCase cases[] = {
        {"0.5 % fast", 1.005, 1e9},
        {"0.5 % slow", 0.995, 1e9},
        {"stalling 200 ms once", 1.0, 150.0},
    };

    PR_PlaybackSettings saved;
    SyncPlaybackPref().GetSettings(&saved);
    SyncPlaybackPref().SetWidth(4);
    SyncPlaybackPref().SetHeight(3);
    SyncPlaybackPref().SetNoDiskStreaming(1);
    SyncTestLoop loop;
    MainLoop* previousLoop = MainLoop_current();
    MainLoop_install(&loop);
    const int32_t click = SyncAddSound(SyncClickTrack());
    const int32_t counting = SyncAddSound(SyncCountingRight());
    ASSERT_GT(click, 0);
    ASSERT_GT(counting, 0);

    // A short scene whose one drawing is exposed again on the last frame:
    // 10,000 frames, quickly rendered.
    FrameCacheScene project({9}, -1, 1, 0);
    CDopeSheetObj* scene = project.visibleScenes.front();
    for (int32_t i = 0; i < scene->GetLevelCount(); ++i)
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelAtEntry(i)))
            level->SetCellDrawing("d0", int32_t(kFrames) - 1);
    FakePlaybackWindow window;
    window.onRun = [&] {
        MMX_PlaybackCtrl& ctrl = *MMX_PlaybackCtrl::FromHandle(window.handle);
        ASSERT_EQ(ctrl.GetFirstFrame(), 0);
        ASSERT_EQ(ctrl.GetLastFrame(), int32_t(kFrames) - 1);
        ASSERT_TRUE(window.hasSound);
        for (const SyncCase& c : cases) {
            SCOPED_TRACE(c.name);
            SyncWorld world(loop, c.speed, c.stallAt, 0.2);
            MMX_AudioDevice* previousDevice = MMX_Mixer::GetInstance().SetDevice(&world);
            std::vector<MMX_ScheduledSound>& sounds = ctrl.GetSoundList();
            sounds.clear();
            // The click track, placed again every 480 frames.
            for (uint32_t base = 0; base < kFrames; base += 480)
                sounds.push_back(SyncOccurrence(click, base, 480));
            sounds.push_back(SyncOccurrence(counting, kLateStart, 48));
            sounds.push_back(SyncOccurrence(counting, kSecondSound, 48));

            std::vector<SyncShown> shown;
            window.onUpdate = [&](const MMX_SynchStatus& status) {
                shown.push_back({status.currentFrame, MMX_Mixer::GetInstance().GetPlayedFrames(),
                                 ctrl.GetOutputSampleOfFrame(status.currentFrame), world.Now()});
                if (status.currentFrame == kHeldAt)
                    world.HoldMainThread(0.3);
            };
            ctrl.SetWaitTimeSource(&world);
            ASSERT_EQ(MMX_PlaybackCtrl_play(window.handle, 0, kSyncFps), 0);
            world.Drive(window.handle);
            const int64_t lateSample = ctrl.GetOutputSampleOfFrame(kLateStart);
            const int64_t secondSample = ctrl.GetOutputSampleOfFrame(kSecondSound);
            std::vector<int64_t> clickSamples;
            for (uint32_t frame = 0; frame < kFrames; frame += kSyncFps)
                clickSamples.push_back(ctrl.GetOutputSampleOfFrame(frame));
            MMX_PlaybackCtrl_stop(window.handle);
            MMX_Mixer::GetInstance().SetDevice(previousDevice);

            // At every shown frame the output plays that frame's moment.
            ASSERT_GT(shown.size(), 1000u);
            EXPECT_EQ(shown.back().frame, kFrames - 1);
            for (const SyncShown& s : shown) {
                const double offset = double(s.played - s.sample);
                ASSERT_GE(offset, 0.0) << "frame " << s.frame << " shown before it is heard";
                ASSERT_LT(offset, kSyncPeriod) << "frame " << s.frame << " shown late";
            }
            // The main thread came back from its hold on the frame due then.
            const auto held = std::find_if(shown.begin(), shown.end(),
                                           [&](const SyncShown& s) { return s.frame == kHeldAt; });
            ASSERT_NE(held, shown.end());
            ASSERT_NE(held + 1, shown.end());
            EXPECT_GE((held + 1)->frame, kHeldAt + 7);
            // After a stall, the next frame shown is within one frame again.
            const auto afterStall = std::find_if(shown.begin(), shown.end(),
                                                 [&](const SyncShown& s) { return s.wall > c.stallAt + 0.2; });
            if (c.stallAt < 1e8) {
                ASSERT_NE(afterStall, shown.end());
                EXPECT_LT(double(afterStall->played - afterStall->sample), kSyncPeriod);
            }
            // No trend: the offset's slope over the frames.
            double sx = 0, sy = 0, sxx = 0, sxy = 0;
            for (const SyncShown& s : shown) {
                const double x = s.frame, y = double(s.played - s.sample) / kSyncOneMs;
                sx += x, sy += y, sxx += x * x, sxy += x * y;
            }
            const double n = double(shown.size());
            const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
            EXPECT_LT(std::abs(slope) * 1000.0, 1.0) << "ms per 1,000 frames";

            // Every click leaves the mixer on the sample of its frame.
            ASSERT_EQ(world.clicks.size(), clickSamples.size());
            for (size_t i = 0; i < clickSamples.size(); ++i)
                ASSERT_LE(std::abs(world.clicks[i] - clickSamples[i]), kSyncOneMs) << "click " << i;
            // The sound that starts while the main thread is held starts
            // late, at the point of the output's moment; the second sound
            // starts on its sample.
            ASSERT_EQ(world.rightOnsets.size(), 2u);
            const SyncWorld::Onset late = world.rightOnsets[0];
            EXPECT_GT(late.at, lateSample) << "placed in time after all: not a late start";
            EXPECT_EQ(int64_t(late.value) - 1, (late.at - lateSample) % 30000);
            EXPECT_LE(std::abs(world.rightOnsets[1].at - secondSample), kSyncOneMs);
            EXPECT_EQ(world.rightOnsets[1].value, 1);
        }
    };
    MMX_PlaybackCtrl ctrl;
    EXPECT_EQ(ctrl.Prepare(&project.set, true, true, UT_Matrix4::Identity()), 0);
    EXPECT_EQ(window.runs, 1);

    MMX_SoundEngine::GetInstance().RemoveSound(click);
    MMX_SoundEngine::GetInstance().RemoveSound(counting);
    MainLoop_install(previousLoop);
    SyncPlaybackPref().SetWidth(saved.width);
    SyncPlaybackPref().SetHeight(saved.height);
    SyncPlaybackPref().SetNoDiskStreaming(saved.noDiskStreaming);
}

} // namespace
