// A document playback of 100 s at 24 fps, in real time, through SDL's disk
// audio driver (the sound goes to a file at the device's own pace), with a
// click at every second. At every shown frame the output's play position is
// compared with the frame's moment on the time line. Counters, each as a
// ratio to the one-frame bound (41.7 ms): the worst offset, and the drift
// per minute (the offset's slope). Below 1 is in step.
#include "support/DiskAudioPlayback.h"
#include "support/FakePlaybackWindow.h"
#include "support/FrameCacheScene.h"
#include "support/WaveTestSupport.h"

#include "MMX_Mixer.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Playback/MMX_PlaybackCtrl.h"
#include "TestMainLoop.h"

#include "Drawings/AS_DrawingLevelObj.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Scene/CDopeSheetObj.h"
#include "Preferences/PR_Preferences.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kSyncBenchRate = MMX_Mixer::kRate;
constexpr uint16_t kSyncBenchFps = 24;
constexpr int32_t kSyncBenchFrames = 100 * kSyncBenchFps;
constexpr double kSyncBenchPeriod = double(kSyncBenchRate) / kSyncBenchFps;

// 20 s with a 10 ms click at the start of each second.
std::vector<int16_t> SyncBenchClicks()
{
    std::vector<int16_t> frames(size_t(2) * 20 * kSyncBenchRate, 0);
    for (int32_t second = 0; second < 20; ++second)
        for (int32_t i = 0; i < 441; ++i)
            frames[2 * (size_t(second) * kSyncBenchRate + i)] = 20000;
    return frames;
}

// The clicks of what the device played (16-bit stereo at the mixer's
// rate): how many, and the worst distance in ms of one from whole seconds
// after the first.
std::pair<int, double> SyncBenchClicksInCapture(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {0, 0.0};
    std::vector<int16_t> frame(2);
    int16_t last = 0;
    int64_t index = 0;
    int64_t first = -1;
    int clicks = 0;
    double worstMs = 0.0;
    while (std::fread(frame.data(), sizeof(int16_t), 2, file) == 2) {
        if (frame[0] >= 10000 && last < 10000) {
            if (first < 0)
                first = index;
            const int64_t since = index - first;
            const int64_t nearest = (since + kSyncBenchRate / 2) / kSyncBenchRate * kSyncBenchRate;
            worstMs = std::max(worstMs, 1000.0 * double(std::llabs(since - nearest)) / kSyncBenchRate);
            ++clicks;
        }
        last = frame[0];
        ++index;
    }
    std::fclose(file);
    return {clicks, worstMs};
}

void BM_PlaybackInStepWithTheOutput(benchmark::State& state)
{
    DiskAudioPlayback playback(4, 3, SyncBenchClicks(), kSyncBenchFps);
    // One drawing, exposed again on the last frame.
    FrameCacheScene project({9}, -1, 1, 0);
    CDopeSheetObj* scene = project.visibleScenes.front();
    for (int32_t i = 0; i < scene->GetLevelCount(); ++i)
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelAtEntry(i)))
            level->SetCellDrawing("d0", kSyncBenchFrames - 1);

    double worst = 0.0;
    double driftPerMinute = 0.0;
    for (auto _ : state) {
        std::vector<std::pair<double, double>> offsets; // seconds, offset in frames
        FakePlaybackWindow window;
        window.onRun = [&] {
            MMX_PlaybackCtrl& ctrl = *MMX_PlaybackCtrl::FromHandle(window.handle);
            for (uint32_t base = 0; base < uint32_t(kSyncBenchFrames); base += 480)
                playback.Schedule(ctrl, base, 480);
            window.onUpdate = [&](const MMX_SynchStatus& status) {
                const int64_t played = MMX_Mixer::GetInstance().GetPlayedFrames();
                const int64_t sample = ctrl.GetOutputSampleOfFrame(status.currentFrame);
                offsets.emplace_back(double(status.currentFrame) / kSyncBenchFps,
                                     double(played - sample) / kSyncBenchPeriod);
            };
            playback.PlayToEnd(window.handle, kSyncBenchFps);
        };
        MMX_PlaybackCtrl ctrl;
        ctrl.Prepare(&project.set, true, true, UT_Matrix4::Identity());

        worst = 0.0;
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& [t, offset] : offsets) {
            worst = std::max(worst, std::abs(offset));
            sx += t, sy += offset, sxx += t * t, sxy += t * offset;
        }
        const double n = double(offsets.size());
        driftPerMinute = n > 1 ? 60.0 * (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0.0;
        std::printf("frames shown %zu, worst offset %.3f frame, drift %.4f frame per minute\n", offsets.size(), worst,
                    driftPerMinute);
        const auto [clicks, clickError] = SyncBenchClicksInCapture(playback.capture);
        std::printf("clicks in the capture %d, worst %.2f ms off a second from the first\n", clicks, clickError);
    }
    state.counters["worst_offset_per_frame"] = worst;
    state.counters["drift_per_minute_per_frame"] = std::abs(driftPerMinute);
}

BENCHMARK(BM_PlaybackInStepWithTheOutput)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
