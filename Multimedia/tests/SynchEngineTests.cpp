#include "MMX_Synch.h"
#include "MMX_SynchEngine.h"
#include "MMX_SynchEntryPoints.h"
#include "MMX_SynchTimeSource.h"

#include "TestMainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Virtual time that runs in step with the test: every reading of the clock
// waits until the test has delivered what the clock posted before it, so
// each frame notification reaches its observer with the status of its own
// moment, and the test can let time pass between a post and the next
// reading (a busy machine) or stretch a sleep.
class SynchTestTime final : public MMX_SynchTimeSource {
public:
    double Now() override
    {
        std::unique_lock lock(m_mutex);
        const uint64_t ticket = ++m_requested;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released >= ticket || m_free; });
        return m_now;
    }
    void Sleep(double seconds) override
    {
        const std::lock_guard lock(m_mutex);
        m_now += seconds + std::exchange(m_oversleep, 0.0);
    }

    // The test's side.
    bool WaitForReading(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_requested > m_released; });
    }
    void Release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = m_requested;
        m_changed.notify_all();
    }
    // From now on readings no longer wait (a test that failed half-way).
    void RunFree()
    {
        const std::lock_guard lock(m_mutex);
        m_free = true;
        m_changed.notify_all();
    }
    void Advance(double seconds)
    {
        const std::lock_guard lock(m_mutex);
        m_now += seconds;
    }
    void OversleepNext(double seconds)
    {
        const std::lock_guard lock(m_mutex);
        m_oversleep = seconds;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    double m_now = 1000.0;
    double m_oversleep = 0.0;
    uint64_t m_requested = 0;
    uint64_t m_released = 0;
    bool m_free = false;
};

// A main loop whose posting threads may linger a moment after handing a
// task over, as a thread that is preempted right after its post would.
class SynchTestLoop final : public TestMainLoop {
public:
    void PostFromAnyThread(std::function<void()> task) override
    {
        TestMainLoop::PostFromAnyThread(std::move(task));
        if (const int pause = lingerMicroseconds.load())
            std::this_thread::sleep_for(std::chrono::microseconds(pause));
    }
    std::atomic<int> lingerMicroseconds {0};
};

// One notification as its observer saw it; frame -1 is the finish.
struct SynchTestPost {
    int64_t frame;
    double elapsed;
};

class SynchEngineTests : public ::testing::Test {
protected:
    static constexpr int64_t kFinish = -1;

    SynchEngineTests()
    {
        m_previousLoop = MainLoop_current();
        MainLoop_install(&loop);
        NSNotificationCenterRef& center = synch.notificationCenter();
        center.addObserver(this, [this](const NSNotification&) {
            MMX_SynchStatus status;
            EXPECT_TRUE(engine.GetStatus(&status));
            posts.push_back({status.currentFrame, status.elapsed});
            if (onFrame)
                onFrame(posts.back());
        }, synch.frameNotification().name);
        center.addObserver(this, [this](const NSNotification&) {
            posts.push_back({kFinish, 0.0});
            if (onFinish)
                onFinish();
        }, synch.finishNotification().name);
    }
    ~SynchEngineTests() override
    {
        time.RunFree();
        engine.Stop();
        loop.RunPending();
        MainLoop_install(m_previousLoop);
    }

    void Play(uint32_t fps, uint32_t startFrame, uint32_t frameCount)
    {
        info.m_fps = fps;
        info.m_StartFrame = startFrame;
        info.m_FrameCount = frameCount;
        info.m_pNotification = &synch;
        engine.SetTimeSource(&time);
        engine.Run(&info);
        Drive();
    }

    // Delivers what the clock posts and lets its time go on, until it has
    // ended and nothing is left to deliver (observers may start it again).
    void Drive()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            const bool wasRunning = engine.IsRunning();
            const bool reading = time.WaitForReading(std::chrono::milliseconds(1));
            const int delivered = loop.RunPending();
            if (reading)
                time.Release();
            else if (!wasRunning && delivered == 0)
                return;
        }
        ADD_FAILURE() << "the clock did not end";
    }

    std::vector<int64_t> Frames() const
    {
        std::vector<int64_t> frames;
        for (const SynchTestPost& post : posts)
            frames.push_back(post.frame);
        return frames;
    }

    static std::vector<int64_t> Range(int64_t first, int64_t last)
    {
        std::vector<int64_t> frames;
        for (int64_t f = first; f <= last; ++f)
            frames.push_back(f);
        return frames;
    }

    MMX_SynchStatus Status()
    {
        MMX_SynchStatus status;
        EXPECT_TRUE(engine.GetStatus(&status));
        return status;
    }

    SynchTestLoop loop;
    SynchTestTime time;
    MMX_Synch synch;
    MMX_SynchEngine engine;
    MMX_SynchInfo info;
    std::vector<SynchTestPost> posts;
    std::function<void(const SynchTestPost&)> onFrame;
    std::function<void()> onFinish;

private:
    MainLoop* m_previousLoop = nullptr;
};

TEST_F(SynchEngineTests, PostsEveryFrameOnItsBoundaryThenOneFinish)
{
    struct Case {
        uint32_t fps, start, count;
    };
    // From frame 0; from frame 48, where elapsed time starts at 2 s; one
    // frame; a slow rate.
    for (const Case c : {Case {24, 0, 48}, Case {24, 48, 24}, Case {30, 7, 1}, Case {2, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps from " << c.start << ", " << c.count << " frames");
        posts.clear();
        Play(c.fps, c.start, c.count);
        std::vector<int64_t> expected = Range(c.start, c.start + c.count - 1);
        expected.push_back(kFinish);
        ASSERT_EQ(Frames(), expected);
        for (size_t i = 0; i + 1 < posts.size(); ++i)
            EXPECT_NEAR(posts[i].elapsed, double(posts[i].frame) / c.fps, 1e-9) << "frame " << posts[i].frame;
        const MMX_SynchStatus status = Status();
        EXPECT_EQ(status.currentFrame, c.start + c.count);
        EXPECT_EQ(status.skippedFrames, 0u);
        EXPECT_EQ(status.stopped, 0);
        EXPECT_FALSE(engine.IsRunning());
    }
}

TEST_F(SynchEngineTests, AStallSkipsTheFramesItMissedAndKeepsTheSchedule)
{
    struct Case {
        const char* what;
        int64_t stallAfter; // the frame after whose post the clock is held up
        bool inSleep;       // while sleeping to the next frame, or before it measures
        int64_t resumesAt;  // the next frame posted
        uint32_t skipped;
        double resumeLateBy; // how far past its boundary that frame may go out
    };
    const Case cases[] = {
        // Woken half a second after the next frame (6) was due: 6 to 17 are gone.
        {"sleep", 5, true, 18, 12, 0.5 / 24},
        // Held up half a second after posting 5: frames 6 to 16 are gone.
        {"post", 5, false, 17, 11, 0.5 / 24},
        // Past the end: the last frame still shows, late, so that the
        // playback ends on it; then the finish.
        {"end", 44, true, 47, 2, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        posts.clear();
        onFrame = [&](const SynchTestPost& post) {
            if (post.frame != c.stallAfter)
                return;
            if (c.inSleep)
                time.OversleepNext(0.5);
            else
                time.Advance(0.5);
        };
        Play(24, 0, 48);
        std::vector<int64_t> expected = Range(0, c.stallAfter);
        for (const int64_t f : Range(c.resumesAt, 47))
            expected.push_back(f);
        expected.push_back(kFinish);
        ASSERT_EQ(Frames(), expected);
        // The frame after the stall goes out at once, the others on their
        // boundaries again.
        for (size_t i = size_t(c.stallAfter) + 1; i + 1 < posts.size(); ++i)
            EXPECT_NEAR(posts[i].elapsed, posts[i].frame / 24.0, posts[i].frame == c.resumesAt ? c.resumeLateBy : 1e-9);
        EXPECT_EQ(Status().skippedFrames, c.skipped);
    }
}

TEST_F(SynchEngineTests, EveryFrameIsPostedWithinHalfAPeriodWhenPostsAreHeldUpLessThanAPeriod)
{
    const double period = 1.0 / 24;
    std::mt19937 random(65);
    std::uniform_real_distribution<double> delay(0.0, 0.99 * period);
    // The first post goes through at once; every later one is held up.
    onFrame = [&](const SynchTestPost& post) {
        if (post.frame > 0)
            time.Advance(delay(random));
    };
    Play(24, 0, 10000);
    ASSERT_EQ(posts.size(), 10001u);
    for (int64_t f = 0; f < 10000; ++f) {
        const SynchTestPost& post = posts[size_t(f)];
        ASSERT_EQ(post.frame, f);
        const double late = post.elapsed - f * period;
        ASSERT_GE(late, -1e-9) << "frame " << f;
        ASSERT_LE(late, 0.5 * period) << "frame " << f;
    }
    EXPECT_EQ(posts.back().frame, kFinish);
    EXPECT_EQ(Status().skippedFrames, 0u);
}

TEST_F(SynchEngineTests, APlaybackRestartedFromItsOwnFinishPostsEveryFrameOfEveryRun)
{
    int runs = 1;
    // A looping playback starts again from the finish notification, while
    // the thread that posted it is still on its way out.
    loop.lingerMicroseconds = 200;
    onFinish = [&] {
        if (runs < 100) {
            ++runs;
            engine.Run(&info);
        }
    };
    Play(24, 0, 5);
    EXPECT_EQ(runs, 100);
    std::vector<int64_t> expected;
    for (int run = 0; run < 100; ++run) {
        for (const int64_t f : Range(0, 4))
            expected.push_back(f);
        expected.push_back(kFinish);
    }
    EXPECT_EQ(Frames(), expected);
}

TEST_F(SynchEngineTests, StopReturnsAfterTheThreadLeftItsLoopAndNothingFollows)
{
    struct Case {
        const char* what;
        bool deleteEngine;
    };
    for (const Case c : {Case {"Stop", false}, Case {"Delete", true}}) {
        SCOPED_TRACE(c.what);
        MMX_SynchEngineRef ref = MMX_SynchEngine_Create();
        MMX_SynchInfo run;
        run.m_fps = 200;
        run.m_FrameCount = 100000;
        run.m_pNotification = &synch;
        int seen = 0;
        NSNotificationCenterRef& center = synch.notificationCenter();
        const auto id = center.addObserver(nullptr, [&](const NSNotification&) { ++seen; });
        // The steady clock: the thread sleeps and posts in real time.
        MMX_SynchEngine_Run(ref, &run);
        while (seen < 3) {
            ASSERT_TRUE(loop.WaitForPostFromThread(std::chrono::seconds(10)));
            loop.RunPending();
        }
        // A post is pending when the clock stops: it must not arrive.
        ASSERT_TRUE(loop.WaitForPostFromThread(std::chrono::seconds(10)));
        if (c.deleteEngine) {
            MMX_SynchEngine_Delete(ref);
        } else {
            MMX_SynchEngine_Stop(ref, true);
            EXPECT_FALSE(MMX_SynchEngine_IsRunning(ref));
            MMX_SynchStatus status;
            ASSERT_TRUE(MMX_SynchEngine_GetStatus(ref, &status));
            EXPECT_EQ(status.stopped, 1);
        }
        const int atStop = seen;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        loop.RunPending();
        EXPECT_EQ(seen, atStop);
        center.removeObserver(id);
        if (!c.deleteEngine)
            MMX_SynchEngine_Delete(ref);
    }
    for (const SynchTestPost& post : posts)
        EXPECT_NE(post.frame, kFinish);
}

TEST_F(SynchEngineTests, IdleAndNullCases)
{
    const auto before = std::chrono::steady_clock::now();
    engine.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(100));
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_FALSE(engine.GetStatus(nullptr));

    EXPECT_FALSE(MMX_SynchEngine_IsRunning(nullptr));
    MMX_SynchStatus status;
    EXPECT_FALSE(MMX_SynchEngine_GetStatus(nullptr, &status));
    MMX_SynchEngine_Run(nullptr, &info);
    MMX_SynchEngine_Stop(nullptr, true);
    MMX_SynchEngine_Delete(nullptr);
    EXPECT_EQ(MMX_Synch_FrameNotification(nullptr), nullptr);
    EXPECT_EQ(MMX_Synch_NotificationCenter(nullptr), nullptr);
    MMX_ReleaseObject(nullptr);

    MMX_Synch* created = MMX_Synch_Create();
    EXPECT_EQ(MMX_Synch_FrameNotification(created)->name, "WM_USER_SYNCH_FRAME");
    EXPECT_EQ(MMX_Synch_FinishNotification(created)->name, "WM_USER_SYNCH_FINISHED");
    MMX_ReleaseObject(created);
}

} // namespace
