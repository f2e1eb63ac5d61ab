// Frames a second into the playback frame cache, in memory at depth 32, for
// a scene of 8 vector levels whose drawings hold 400 strokes each (a drawing
// of its own on every frame), seen through the camera at 320 x 240 and at
// 640 x 480. Counters: frames a second, and that as a ratio to the 24 a
// playback shows.
#include "support/FrameCacheScene.h"

#include "Playback/MMX_VideoEngine.h"

#include "FileUtils/UT_FileUtils.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t kFrameCacheBenchLevels = 8;
constexpr int32_t kFrameCacheBenchStrokes = 400;
constexpr int32_t kFrameCacheBenchSceneLength = 23; // 24 frames

void FrameCacheBench(benchmark::State& state)
{
    const auto width = int32_t(state.range(0));
    const auto height = int32_t(state.range(1));
    FrameCacheScene project({kFrameCacheBenchSceneLength}, -1, kFrameCacheBenchLevels, kFrameCacheBenchStrokes);
    auto* pref = dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref"));
    pref->SetWidth(width);
    pref->SetHeight(height);
    pref->SetColourDepth(32);
    pref->SetNoDiskStreaming(1);
    const UT_String path = UT_AddTrailingSlash(UT_MakeTempFolder()) + "bench.kPB";
    // The strokes' outlines are made on their first drawing: the playback
    // that counts is one of a project already drawn once.
    {
        MMX_VideoEngine warmUp;
        warmUp.Render(path, &project.set, kMMX_ExportVisibleScenes);
    }
    int64_t frames = 0;
    for (auto _ : state) {
        MMX_VideoEngine engine;
        engine.Render(path, &project.set, kMMX_ExportVisibleScenes);
        frames += engine.GetLastStoredFrame() + 1;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["x24fps"] = benchmark::Counter(double(frames) / 24.0, benchmark::Counter::kIsRate);
}

BENCHMARK(FrameCacheBench)->Args({320, 240})->Args({640, 480})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
