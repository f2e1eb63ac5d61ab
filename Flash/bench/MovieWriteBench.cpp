/*
 * Builds movies of 100 and of 1,000 frames in memory from 200 small filled polygons, times
 * flaMovie::Write on each, then times a plain fwrite of the bytes that were written, so that the
 * two speeds can be compared. BenchMovie owns the placements and builds the whole movie in its
 * constructor. MovieWriting pauses the benchmark's timer around building the movie and reading the
 * file back, and keeps its own steady_clock sums for the counters it reports. The counters are
 * worked out only after the loop.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Movie/flaMovie.h"
#include "Records/flaDump.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"

namespace {

// Frames cycle through this many distinct shapes (see the index in the constructor).
constexpr int kShapes = 200;
constexpr int kPlacementsPerFrame = 8;

// The shapes differ in radius (0.0001 more per index) and in colour, whose channels wrap in
// uint8_t. For i = 40 the colour is (40, 280 mod 256 = 24, 520 mod 256 = 8).
flaShape* BenchShape(int i)
{
    auto* shape = new flaShape;
    auto* fill = new flaStyle;
    fill->SetColor(uint8_t(i), uint8_t(i * 7), uint8_t(i * 13), 255);
    auto* path = new flaPath;
    const float r = 0.02f + 0.0001f * float(i);
    // k runs to 12 while the angle uses k % 12, so the 13th point repeats the first and closes the
    // polygon. The step is about pi/6, giving 12 sides around (0.5, 0.375).
    for (int k = 0; k <= 12; ++k) {
        const float a = float(k % 12) * 0.5235988f;
        path->AddPoint(0.5f + r * std::cos(a), 0.375f + r * std::sin(a));
    }
    auto* style = new flaPathStyle;
    style->SetKind(flaPathStyle::kPolyline);
    shape->AddStyle(fill);
    // The one fill is registered with the shape and also referenced as fill1 of the path's style.
    style->SetFill1(fill);
    shape->AddPath(path, style);
    return shape;
}

// A movie of the given length: each frame places eight of the 200 shapes,
// every placement moving a little from the frame before.
struct BenchMovie {
    flaDump dump;
    flaMovie movie{nullptr, &dump, nullptr};
    // unique_ptr keeps each placement at a fixed address while the vector grows, because
    // PlaceShapeAt receives raw pointers to them.
    std::vector<std::unique_ptr<flaPlacement>> placements;

    explicit BenchMovie(int frames)
    {
        std::vector<flaShape*> shapes;
        for (int i = 0; i < kShapes; ++i) {
            shapes.push_back(BenchShape(i));
            movie.AddShape(shapes.back());
        }
        for (int k = 0; k < frames; ++k) {
            for (int d = 0; d < kPlacementsPerFrame; ++d) {
                placements.push_back(std::make_unique<flaPlacement>());
                flaPlacement& p = *placements.back();
                p.SetDepth(d + 1);
                // X repeats every 50 frames (0 to 0.49), Y steps 0.1 per depth, and rotation grows
                // 0.01 per frame, so every placement moves from one frame to the next.
                p.SetX(0.01f * float(k % 50));
                p.SetY(0.1f * float(d));
                p.SetRotation(0.01f * float(k));
                // The shape changes every 10 frames and wraps at 200. For example, k = 25 and d =
                // 3 give (2*8 + 3) % 200 = 19, and k = 250 with d = 0 gives 200 % 200 = 0.
                movie.PlaceShapeAt(shapes[size_t((k / 10 * kPlacementsPerFrame + d) % kShapes)], &p, k);
            }
        }
    }
};

double BenchSeconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

std::string BenchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// Movies of 100 and of 1,000 frames: the cost per frame of each, their ratio
// (writing is linear in frames when it stays near 1) and the write speed
// against a plain sequential write of the same bytes.
void MovieWriting(benchmark::State& state)
{
    // The two file names are fixed, reused in every iteration, and removed after the loop.
    const std::string path = BenchPath("quenlo-bench-movie.swf");
    const std::string plainPath = BenchPath("quenlo-bench-plain.bin");
    double seconds[2] = {0, 0};
    double plainSeconds = 0;
    double bytes = 0;
    const int lengths[2] = {100, 1000};
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            // Only the movie's construction is left out of the benchmark's timer. The reported
            // counters come from the steady_clock sums, not from that timer.
            state.PauseTiming();
            BenchMovie movie(lengths[i]);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            if (!movie.movie.Write(path.c_str()))
                state.SkipWithError("the movie was not written");
            seconds[i] += BenchSeconds(std::chrono::steady_clock::now() - start);
            state.PauseTiming();
            // The written file is read back in full. If fread comes up short, the content is
            // cleared, and a missing file leaves it empty, so the plain write then writes zero
            // bytes.
            std::FILE* in = std::fopen(path.c_str(), "rb");
            std::vector<char> content;
            if (in) {
                std::fseek(in, 0, SEEK_END);
                content.resize(size_t(std::ftell(in)));
                std::fseek(in, 0, SEEK_SET);
                if (std::fread(content.data(), 1, content.size(), in) != content.size())
                    content.clear();
                std::fclose(in);
            }
            state.ResumeTiming();
            const auto plainStart = std::chrono::steady_clock::now();
            if (std::FILE* out = std::fopen(plainPath.c_str(), "wb")) {
                std::fwrite(content.data(), 1, content.size(), out);
                std::fclose(out);
            }
            plainSeconds += BenchSeconds(std::chrono::steady_clock::now() - plainStart);
            // Bytes are summed over both lengths and every iteration, the same span as seconds[0]
            // + seconds[1] and plainSeconds.
            bytes += double(content.size());
        }
    }
    const double n = double(state.iterations());
    // Seconds per iteration divided by the frames, times 1000, gives milliseconds. For example,
    // 0.6 s over 3 iterations of 100 frames is 0.6 / 3 / 100 * 1000 = 2 ms.
    const double perFrame100 = seconds[0] / n / 100 * 1000;
    const double perFrame1000 = seconds[1] / n / 1000 * 1000;
    state.counters["ms_per_frame_100"] = perFrame100;
    state.counters["ms_per_frame_1000"] = perFrame1000;
    state.counters["ratio_1000_to_100"] = perFrame1000 / perFrame100;
    // Both speeds divide the same byte total, each by its own summed time, in millions of bytes
    // per second.
    state.counters["movie_MBps"] = bytes / (seconds[0] + seconds[1]) / 1e6;
    state.counters["plain_MBps"] = bytes / plainSeconds / 1e6;
    // The plain write's time over the writer's: above 1, the writer is faster.
    state.counters["plain_over_movie"] = plainSeconds / (seconds[0] + seconds[1]);
    std::remove(path.c_str());
    std::remove(plainPath.c_str());
}

BENCHMARK(MovieWriting)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
