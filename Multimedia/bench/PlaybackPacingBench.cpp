// The clock's pacing in a document playback with sound: a scene of 240
// frames at 24 fps played in real time through SDL's disk audio driver (the
// sound goes to a file at the device's own pace), so the clock follows the
// output's play position as it does with a sound card. At every frame the
// window shows, the output's position is compared with the frame's period.
// Counters: frames shown after their own period had ended (late), frames of
// the scene never shown (skipped), and the mean and worst position of a
// shown frame inside its period (0 its start, 1 its end). Run pinned to two
// cores (taskset -c 0,1) to see it under contention.
#include "support/DiskAudioPlayback.h"
#include "support/FakePlaybackWindow.h"
#include "support/FrameCacheScene.h"
#include "support/WaveTestSupport.h"

#include "MMX_Mixer.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Playback/MMX_PlaybackCtrl.h"
#include "TestMainLoop.h"

#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"
#include "Scene/CDopeSheetObj.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kPacingFps = 24;
constexpr int32_t kPacingFrames = 240;
constexpr double kPacingPeriod = double(MMX_Mixer::kRate) / kPacingFps;

// A quiet tone as long as the scene.
std::vector<int16_t> PacingTone()
{
    std::vector<int16_t> frames(size_t(2) * (kPacingFrames / kPacingFps + 1) * MMX_Mixer::kRate);
    for (size_t i = 0; i < frames.size() / 2; ++i)
        frames[2 * i] = frames[2 * i + 1] = int16_t((i / 50) % 2 ? 2000 : -2000);
    return frames;
}

void BM_PlaybackPacingWithSound(benchmark::State& state)
{
    DiskAudioPlayback playback(64, 48, PacingTone(), kPacingFps);
    FrameCacheScene project({kPacingFrames - 1}, -1, 2, 3);

    int late = 0, skipped = 0;
    double mean = 0.0, worst = 0.0;
    for (auto _ : state) {
        std::vector<double> positions;
        std::set<uint32_t> seen;
        FakePlaybackWindow window;
        window.onRun = [&] {
            MMX_PlaybackCtrl& ctrl = *MMX_PlaybackCtrl::FromHandle(window.handle);
            playback.Schedule(ctrl, 0, kPacingFrames);
            window.onUpdate = [&](const MMX_SynchStatus& status) {
                const int64_t played = MMX_Mixer::GetInstance().GetPlayedFrames();
                const int64_t start = ctrl.GetOutputSampleOfFrame(status.currentFrame);
                positions.push_back(double(played - start) / kPacingPeriod);
                seen.insert(status.currentFrame);
            };
            playback.PlayToEnd(window.handle, kPacingFps);
        };
        MMX_PlaybackCtrl ctrl;
        ctrl.Prepare(&project.set, true, true, UT_Matrix4::Identity());

        late = int(std::count_if(positions.begin(), positions.end(), [](double p) { return p > 1.0; }));
        skipped = kPacingFrames - int(seen.size());
        mean = 0.0;
        worst = 0.0;
        for (const double p : positions) {
            mean += p / double(std::max<size_t>(positions.size(), 1));
            worst = std::max(worst, p);
        }
        std::printf("shown %zu, late %d, skipped %d, mean place in period %.3f, worst %.3f\n", positions.size(), late,
                    skipped, mean, worst);
    }
    state.counters["late"] = late;
    state.counters["skipped"] = skipped;
    state.counters["mean_place_in_period"] = mean;
    state.counters["worst_place_in_period"] = worst;
}

BENCHMARK(BM_PlaybackPacingWithSound)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
