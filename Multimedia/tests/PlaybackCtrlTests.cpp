// The document's playback object: which sounds a handled frame starts and
// stops (also when the main thread handles frames late and several reach it
// as one), and one whole playback: the frame cache file, the window run
// over it, the clock's range, the movie's scenes.

#include "support/FakePlaybackWindow.h"
#include "support/FrameCacheScene.h"
#include "support/WaveTestSupport.h"

#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SynchEngine.h"
#include "Playback/MMX_PlaybackCtrl.h"
#include "TestMainLoop.h"
#include "TestProgressPanel.h"

#include "FileManager/NSTemporaryDirectory.h"
#include "FileUtils/FileUtils.h"
#include "FileUtils/UT_FileUtils.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kCtrlRate = MMX_Mixer::kRate;
constexpr uint16_t kCtrlFps = 24;
constexpr double kCtrlNotPlaying = -1.0;

PR_PlaybackPref& CtrlPlaybackPref()
{
    return *dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref"));
}

// One sound occurrence of a table row; `sound` -1 has no buffer.
struct CtrlItem {
    int sound;
    uint32_t base, first, end, offset;
};

// A frame as the main thread handles it, and where each item's sound is
// then (seconds into it, kCtrlNotPlaying when silent).
struct CtrlStep {
    uint32_t frame;
    std::vector<double> expected;
};

struct CtrlRow {
    const char* name;
    std::vector<CtrlItem> items;
    std::vector<CtrlStep> steps;
};

class PlaybackCtrlTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousLoop = MainLoop_current();
        MainLoop_install(&loop);
        TestProgressPanel_reset();
        CtrlPlaybackPref().GetSettings(&m_saved);
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        CtrlPlaybackPref().SetTemporaryFolder(folder);
        CtrlPlaybackPref().SetWidth(16);
        CtrlPlaybackPref().SetHeight(12);
        CtrlPlaybackPref().SetColourDepth(32);
        CtrlPlaybackPref().SetNoDiskStreaming(1);
    }
    void TearDown() override
    {
        for (int32_t id : soundIds)
            MMX_SoundEngine::GetInstance().RemoveSound(id);
        CtrlPlaybackPref().SetWidth(m_saved.width);
        CtrlPlaybackPref().SetHeight(m_saved.height);
        CtrlPlaybackPref().SetColourDepth(m_saved.colourDepth);
        CtrlPlaybackPref().SetNoDiskStreaming(m_saved.noDiskStreaming);
        CtrlPlaybackPref().SetTemporaryFolder(m_saved.temporaryFolder.c_str());
        TestProgressPanel_reset();
        loop.RunPending();
        MainLoop_install(m_previousLoop);
    }

    // Two seconds whose frame i holds i: where a sound starts shows in its
    // first sample.
    MMX_SoundBuffer* AddCountingSound()
    {
        const UT_String path = FxWriteWave(FxCountingFrames(2 * kCtrlRate), kCtrlRate, 2);
        const int32_t id = MMX_SoundEngine::GetInstance().AddSound(
            UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), kCtrlFps, nullptr, 0);
        EXPECT_GT(id, 0);
        soundIds.push_back(id);
        MMX_SoundBuffer* buffer = MMX_SoundEngine::GetInstance().FindSound(id);
        buffer->SetVolume(50);
        return buffer;
    }

    // The snapshot the clock gives when the main thread handles `frame`
    // after `previous` (-1: the first after a start): the frames between
    // were posted, their notifications coalesced into this one.
    static MMX_SynchStatus Snapshot(uint32_t frame, int64_t previous)
    {
        MMX_SynchStatus status;
        status.fps = kCtrlFps;
        status.currentFrame = frame;
        status.startFrame = 0;
        status.frameCount = 1000;
        status.shownFrame = previous < 0 ? 0 : frame - 1;
        return status;
    }

    TestMainLoop loop;
    FxAudioDevice device;
    UT_String folder;
    std::vector<int32_t> soundIds;

private:
    MainLoop* m_previousLoop = nullptr;
    PR_PlaybackSettings m_saved;
};

// s = base + first and e = base + end; 24 fps.
TEST_F(PlaybackCtrlTests, HandledFramesStartAndStopTheSoundsTheyCross)
{
    const double f = 1.0 / kCtrlFps;
    const CtrlRow rows[] = {
        {"starts on its first frame", {{0, 4, 6, 16, 0}}, {{9, {kCtrlNotPlaying}}, {10, {0.0}}, {11, {0.0}}}},
        {"a first frame passed over starts it late at the right point",
         {{0, 4, 6, 16, 0}},
         {{8, {kCtrlNotPlaying}}, {12, {2 * f}}}},
        {"an end passed over stops it at the next frame handled",
         {{0, 4, 6, 16, 0}},
         {{12, {2 * f}}, {18, {2 * f}}, {22, {kCtrlNotPlaying}}}},
        {"a playback started inside it starts it (cur - s + offset) / fps in",
         {{0, 4, 6, 16, 3}},
         {{15, {8 * f}}}},
        {"an end at or before the start never plays",
         {{0, 0, 10, 10, 0}, {1, 0, 12, 10, 0}},
         {{9, {kCtrlNotPlaying, kCtrlNotPlaying}}, {10, {kCtrlNotPlaying, kCtrlNotPlaying}}, {12, {kCtrlNotPlaying, kCtrlNotPlaying}}}},
        {"an item without a sound is passed over", {{-1, 0, 10, 20, 0}, {0, 0, 10, 20, 0}}, {{10, {kCtrlNotPlaying, 0.0}}}},
        {"three frames held up: a start among them starts late, an end among them stops",
         {{0, 0, 7, 30, 0}, {1, 0, 1, 7, 0}},
         {{5, {kCtrlNotPlaying, 4 * f}}, {9, {2 * f, kCtrlNotPlaying}}}},
    };
    MMX_SoundBuffer* sounds[] = {AddCountingSound(), AddCountingSound()};
    for (const CtrlRow& row : rows) {
        SCOPED_TRACE(row.name);
        FakePlaybackWindow window;
        MMX_PlaybackCtrl ctrl;
        ctrl.CreateEngines(UT_Matrix4::Identity());
        for (const CtrlItem& item : row.items) {
            MMX_ScheduledSound sound;
            sound.buffer = item.sound < 0 ? nullptr : sounds[item.sound];
            sound.baseFrame = item.base;
            sound.firstFrame = item.first;
            sound.endFrame = item.end;
            sound.offsetFrames = item.offset;
            ctrl.GetSoundList().push_back(sound);
        }
        int64_t previous = -1;
        for (const CtrlStep& step : row.steps) {
            SCOPED_TRACE(testing::Message() << "frame " << step.frame);
            ctrl.OnFrame(Snapshot(step.frame, previous));
            previous = step.frame;
            ASSERT_FALSE(window.shown.empty());
            EXPECT_EQ(window.shown.back().currentFrame, step.frame);
            for (size_t i = 0; i < step.expected.size(); ++i) {
                const CtrlItem& item = row.items[i];
                if (item.sound < 0)
                    continue;
                EXPECT_NEAR(sounds[item.sound]->GetPlayTime(), step.expected[i], 1e-9) << "item " << i;
            }
        }
        // What the output gets is the sound from that point on.
        if (row.items.size() == 1 && row.steps.back().expected[0] >= 0.0) {
            const std::vector<int16_t> heard = device.Pull(2);
            EXPECT_EQ(heard[0], int16_t(std::lround(row.steps.back().expected[0] * kCtrlRate)));
        }
        ctrl.Stop();
        for (MMX_SoundBuffer* sound : sounds)
            EXPECT_FALSE(sound->IsPlaying());
    }
}

// Runs the loop until the clock has ended and everything posted was
// delivered.
void RunClockOut(TestMainLoop& loop, MMX_PlaybackCtrlRef handle)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const bool playing = MMX_PlaybackCtrl_isPlaying(handle);
        loop.WaitForPostFromThread(std::chrono::milliseconds(2));
        if (loop.RunPending() == 0 && !playing)
            return;
    }
    ADD_FAILURE() << "the clock did not end";
}

// Play Movie over two visible scenes with a hidden one between them: the
// window runs on a fresh "kPB" file in the playback folder (the private
// temporary folder when the setting is empty), the clock plays from the
// asked frame to the last, and the file is gone once the window closed.
TEST_F(PlaybackCtrlTests, APlaybackRunsItsWindowOnAFreshFrameCacheAndDeletesItAfter)
{
    FrameCacheScene project({10, 20}, -1, 1, 1);
    for (const bool privateFolder : {false, true}) {
        SCOPED_TRACE(privateFolder ? "empty folder setting" : "folder set");
        CtrlPlaybackPref().SetTemporaryFolder(privateFolder ? UT_String("") : folder);
        FakePlaybackWindow window;
        std::string path;
        window.onRun = [&] {
            auto* ctrl = MMX_PlaybackCtrl::FromHandle(window.handle);
            path = ctrl->GetTemporaryFilePath().str();
            EXPECT_TRUE(FileUtils_FileExists(path));
            EXPECT_EQ(FileUtils_GetPathExtension(path), "kPB");
            const std::string expectedFolder = privateFolder ? NSTemporaryDirectory() : folder.str();
            EXPECT_EQ(FileUtils_AddTrailingSlash(FileUtils_DeleteLastPathComponent(path)),
                      FileUtils_AddTrailingSlash(expectedFolder));
            EXPECT_FALSE(window.hasSound);
            EXPECT_FALSE(ctrl->HasSound());
            // 11 frames of the first scene, none of the hidden one, 21 of
            // the last.
            ASSERT_EQ(MMX_PlaybackCtrl_getFirstFrame(window.handle), 0);
            const int32_t last = MMX_PlaybackCtrl_getLastFrame(window.handle);
            ASSERT_EQ(last, 31);
            EXPECT_EQ(MMX_PlaybackCtrl_getFrameCount(window.handle), 32);
            EXPECT_NE(MMX_PlaybackCtrl_getFrameImage(window.handle, last), nullptr);
            EXPECT_EQ(MMX_PlaybackCtrl_getFrameImage(window.handle, last + 1), nullptr);
            const std::vector<int32_t> table = ctrl->GetFrameSceneTable();
            ASSERT_EQ(table.size(), 32u);
            EXPECT_EQ(ctrl->GetSceneAt(10), 0);
            EXPECT_EQ(ctrl->GetSceneAt(11), 2) << "the hidden scene takes no frames";
            EXPECT_EQ(ctrl->GetSceneAt(31), 2);
            EXPECT_EQ(ctrl->GetSceneAt(32), 0);
            for (const int32_t from : {last - 5, last}) {
                window.shown.clear();
                EXPECT_EQ(MMX_PlaybackCtrl_play(window.handle, from, kCtrlFps), 0);
                RunClockOut(loop, window.handle);
                MMX_SynchStatus status;
                ASSERT_TRUE(ctrl->GetClock()->GetStatus(&status));
                EXPECT_EQ(status.startFrame, uint32_t(from));
                EXPECT_EQ(status.frameCount, uint32_t(last - from + 1));
                ASSERT_FALSE(window.shown.empty());
                EXPECT_EQ(window.shown.back().currentFrame, uint32_t(last));
            }
        };
        MMX_PlaybackCtrl ctrl;
        EXPECT_EQ(ctrl.Prepare(&project.set, true, true, UT_Matrix4::Identity()), 0);
        EXPECT_EQ(window.runs, 1);
        EXPECT_EQ(window.finishes, 2);
        EXPECT_EQ(window.releases, 1);
        EXPECT_EQ(window.unregistrations, 1);
        EXPECT_FALSE(path.empty());
        EXPECT_FALSE(FileUtils_FileExists(path));
        EXPECT_EQ(ctrl.GetClock(), nullptr);
    }
}

// A cancelled rendering opens no window and leaves no file; without a
// window nothing is rendered at all.
TEST_F(PlaybackCtrlTests, NoWindowRunsWhenTheRenderingIsCancelledOrNoWindowCanBeMade)
{
    FrameCacheScene project({10, 20}, -1, 1, 1);
    {
        FakePlaybackWindow window;
        TestProgressPanel_scriptPress(3, kProgressCancel);
        MMX_PlaybackCtrl ctrl;
        EXPECT_EQ(ctrl.Prepare(&project.set, true, true, UT_Matrix4::Identity()), -1);
        EXPECT_EQ(window.runs, 0);
        EXPECT_EQ(window.releases, 1);
        ASSERT_FALSE(ctrl.GetTemporaryFilePath().IsEmpty());
        EXPECT_FALSE(FileUtils_FileExists(ctrl.GetTemporaryFilePath().str()));
    }
    TestProgressPanel_reset();
    for (const bool hooks : {false, true}) {
        std::unique_ptr<FakePlaybackWindow> window;
        if (hooks) {
            window = std::make_unique<FakePlaybackWindow>();
            window->refuseCreate = true;
        }
        MMX_PlaybackCtrl ctrl;
        EXPECT_EQ(ctrl.Prepare(&project.set, true, true, UT_Matrix4::Identity()), -1);
        EXPECT_TRUE(ctrl.GetTemporaryFilePath().IsEmpty());
        EXPECT_TRUE(TestProgressPanel_all().empty()) << "nothing was rendered";
    }
}

// The movie's sounds, each in its own scene's frames, start in order as the
// frames pass, and the scene follows the frame.
TEST_F(PlaybackCtrlTests, AMovieWithAHiddenScenePlaysTheVisibleScenesSoundsInOrder)
{
    FrameCacheScene project({10, 20}, 2, 1, 1);
    FakePlaybackWindow window;
    window.onRun = [&] {
        auto* ctrl = MMX_PlaybackCtrl::FromHandle(window.handle);
        EXPECT_TRUE(window.hasSound);
        std::vector<MMX_ScheduledSound>& sounds = ctrl->GetSoundList();
        ASSERT_EQ(sounds.size(), 2u);
        EXPECT_EQ(sounds[0].baseFrame + sounds[0].firstFrame, 2u);
        EXPECT_EQ(sounds[1].baseFrame + sounds[1].firstFrame, 13u);
        std::vector<std::pair<uint32_t, int32_t>> started; // frame, scene
        int64_t previous = -1;
        for (uint32_t frame = 0; frame <= 31; ++frame) {
            ctrl->OnFrame(Snapshot(frame, previous));
            previous = frame;
            for (size_t i = 0; i < sounds.size(); ++i) {
                if (sounds[i].playing && std::find_if(started.begin(), started.end(), [&](const auto& s) {
                                             return s.first == sounds[i].baseFrame + sounds[i].firstFrame;
                                         }) == started.end())
                    started.emplace_back(frame, ctrl->GetCurrentScene());
            }
        }
        const std::vector<std::pair<uint32_t, int32_t>> expected = {{2, 0}, {13, 2}};
        EXPECT_EQ(started, expected);
        ctrl->Stop();
    };
    MMX_PlaybackCtrl ctrl;
    EXPECT_EQ(ctrl.Prepare(&project.set, true, true, UT_Matrix4::Identity()), 0);
    EXPECT_EQ(window.runs, 1);
}

TEST(PlaybackCtrlEntryPointTests, ANullHandleDoesNothing)
{
    EXPECT_EQ(MMX_PlaybackCtrl_getFirstFrame(nullptr), 0);
    EXPECT_EQ(MMX_PlaybackCtrl_getLastFrame(nullptr), 0);
    EXPECT_EQ(MMX_PlaybackCtrl_getFrameCount(nullptr), 0);
    EXPECT_EQ(MMX_PlaybackCtrl_getFrameRate(nullptr), 0);
    EXPECT_FALSE(MMX_PlaybackCtrl_isPlaying(nullptr));
    EXPECT_EQ(MMX_PlaybackCtrl_play(nullptr, 1, 24), 0);
    EXPECT_EQ(MMX_PlaybackCtrl_getFrameImage(nullptr, 1), nullptr);
    MMX_PlaybackCtrl_stop(nullptr);
    MMX_PlaybackCtrl_onFrame(nullptr);
    MMX_PlaybackCtrl_onFinish(nullptr);
    MMX_PlaybackCtrl_setVolume(nullptr, 50.0);
    float width = 0, height = 0;
    int32_t depth = 0;
    MMX_PlaybackCtrl_getMovieSize(nullptr, &width, &height, &depth);
    EXPECT_GT(width, 0.0f);
    EXPECT_GT(height, 0.0f);
    EXPECT_GT(depth, 0);
    MMX_PlaybackCtrl_getMovieSize(nullptr, nullptr, nullptr, nullptr);
}

} // namespace
