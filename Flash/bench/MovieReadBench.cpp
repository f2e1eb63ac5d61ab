// Reading our exports of a scene of 8 moving vector elements: a tag changes
// the frames after it through one running display list, so the cost per
// frame should not grow with the frame count (1,000 frames about ten times
// 100).

#include "support/FlashExportTestProject.h"

#include "Export/FL_ExportContext.h"
#include "Movie/flaMovie.h"
#include "Records/flaReader.h"
#include "Scene/CDopeSheetObj.h"

#include <filesystem>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Every movie length gets the same element, drawing and stroke counts, so the 100- and 1,000-frame
// exports differ only in their number of frames.
constexpr int kElements = 8;
constexpr int kDrawings = 24;
constexpr int kStrokes = 40;

// The exports, written once.
struct ReadBenchMovies {
    FlashExportTestProject project;
    std::map<int, std::string> paths;

    // operator[] inserts an empty string the first time a length is asked for, and an empty path
    // marks a length not yet exported, so each length is exported once per process. The reference
    // stays valid because std::map nodes do not move when others are inserted, which lets
    // BM_ReadLinearity hold two such references at once.
    const std::string& PathOf(int frames)
    {
        std::string& path = paths[frames];
        if (path.empty()) {
            CDopeSheetObj* scene = project.AddBenchScene(frames, kElements, kDrawings, kStrokes);
            // The frame count is part of the name, so the two exports get separate files.
            path = std::filesystem::temp_directory_path().string() +
                               "/quenlo-flash-read-bench-" + std::to_string(frames) + ".swf";
            FL_ExportContext context(false, 12, 500, 375, 80, project.set.GetPaletteList(), nullptr);
            context.ExportScene(scene, nullptr, UT_Matrix4::Identity());
            std::string error;
            // A failed export is only reported. The path stays set, so the export is not tried
            // again, and the later read reports its own failure.
            if (!context.WriteMovie(UT_String(path.c_str()), error))
                std::fprintf(stderr, "export failed: %s\n", error.c_str());
        }
        return path;
    }
    // Runs at static destruction, because Movies() keeps its instance in a function-local static,
    // and removes every file that PathOf named.
    ~ReadBenchMovies()
    {
        for (const auto& entry : paths)
            std::remove(entry.second.c_str());
    }
};

ReadBenchMovies& Movies()
{
    // Built on first use, so the project and the exports are made on the first call to PathOf.
    // Each benchmark makes that call before its timed loop.
    static ReadBenchMovies movies;
    return movies;
}

// The time covers constructing the reader and the movie as well as Read itself. DoNotOptimize
// makes the frame count observable, so the read cannot be dropped.
double ReadMilliseconds(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    flaReader reader;
    flaMovie movie(&reader, nullptr, nullptr);
    if (!movie.Read(path.c_str(), false, false))
        std::fprintf(stderr, "read failed: %d\n", int(movie.GetReadResult()));
    benchmark::DoNotOptimize(movie.GetFrameCount());
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_ReadExport(benchmark::State& state)
{
    const int frames = int(state.range(0));
    const std::string& path = Movies().PathOf(frames);
    double total = 0;
    for (auto _ : state)
        total += ReadMilliseconds(path);
    // With 5 iterations totalling 50 ms on 100 frames, the counter is 50 / 5 / 100 = 0.1 ms per
    // frame.
    state.counters["ms_per_frame"] = total / double(state.iterations()) / frames;
}
BENCHMARK(BM_ReadExport)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The cost per frame of 1,000 frames over that of 100: near 1 when linear.
void BM_ReadLinearity(benchmark::State& state)
{
    const std::string& shortPath = Movies().PathOf(100);
    const std::string& longPath = Movies().PathOf(1000);
    double shortMs = 0, longMs = 0;
    for (auto _ : state) {
        shortMs += ReadMilliseconds(shortPath);
        longMs += ReadMilliseconds(longPath);
    }
    state.counters["ms_per_frame_100"] = shortMs / double(state.iterations()) / 100;
    state.counters["ms_per_frame_1000"] = longMs / double(state.iterations()) / 1000;
    // The iteration count cancels out of the ratio: 10 ms for 100 frames and 100 ms for 1,000
    // frames give (100/1000)/(10/100) = 1.
    state.counters["ratio_1000_to_100"] = (longMs / 1000) / (shortMs / 100);
}
BENCHMARK(BM_ReadLinearity)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
