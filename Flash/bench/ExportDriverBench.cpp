// Exporting a scene of 8 vector elements whose cells cycle over 24 drawings
// of 400 strokes: each drawing becomes a shape once, so the cost per frame
// should not grow with the frame count (1,000 frames about ten times 100).

#include "support/FlashExportTestProject.h"

#include "Export/FL_ExportContext.h"
#include "Scene/CDopeSheetObj.h"

#include <filesystem>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kElements = 8;
constexpr int kDrawings = 24;
constexpr int kStrokes = 400;

struct BenchProject {
    FlashExportTestProject project;
    std::map<int, CDopeSheetObj*> scenes;

    CDopeSheetObj* SceneOf(int frames)
    {
        CDopeSheetObj*& scene = scenes[frames];
        if (!scene)
            scene = project.AddBenchScene(frames, kElements, kDrawings, kStrokes);
        return scene;
    }
};

BenchProject& Project()
{
    static BenchProject bench;
    return bench;
}

// Milliseconds for one export of the scene, written to a scratch file.
double ExportMilliseconds(CDopeSheetObj* scene)
{
    const std::string path = std::filesystem::temp_directory_path().string() +
                       "/quenlo-flash-export-bench-" + std::to_string(scene->GetSceneId()) + ".swf";
    const auto start = std::chrono::steady_clock::now();
    {
        FL_ExportContext context(false, 12, 500, 375, 80, Project().project.set.GetPaletteList(), nullptr);
        context.ExportScene(scene, nullptr, UT_Matrix4::Identity());
        std::string error;
        if (!context.WriteMovie(UT_String(path.c_str()), error))
            std::fprintf(stderr, "export failed: %s\n", error.c_str());
    }
    const auto end = std::chrono::steady_clock::now();
    std::remove(path.c_str());
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_ExportScene(benchmark::State& state)
{
    const int frames = int(state.range(0));
    CDopeSheetObj* scene = Project().SceneOf(frames);
    double total = 0;
    for (auto _ : state)
        total += ExportMilliseconds(scene);
    state.counters["ms_per_frame"] = total / double(state.iterations()) / frames;
}
BENCHMARK(BM_ExportScene)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cost per frame of 1,000 frames over that of 100: near 1 when linear.
void BM_ExportLinearity(benchmark::State& state)
{
    CDopeSheetObj* shortScene = Project().SceneOf(100);
    CDopeSheetObj* longScene = Project().SceneOf(1000);
    double shortMs = 0, longMs = 0;
    for (auto _ : state) {
        shortMs += ExportMilliseconds(shortScene);
        longMs += ExportMilliseconds(longScene);
    }
    state.counters["ms_per_frame_100"] = shortMs / double(state.iterations()) / 100;
    state.counters["ms_per_frame_1000"] = longMs / double(state.iterations()) / 1000;
    state.counters["ratio_1000_to_100"] = (longMs / 1000) / (shortMs / 100);
    // What a frame beyond the first hundred costs: the shapes are made by
    // then, and a frame is its control tags.
    state.counters["ms_per_added_frame"] = (longMs - shortMs) / double(state.iterations()) / 900;
}
BENCHMARK(BM_ExportLinearity)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
