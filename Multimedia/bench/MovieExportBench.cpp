// The movie export of 240 frames at 640 x 480 and 24 fps, of 8 vector levels
// whose drawings hold 400 strokes each, with four sounds, as a QuickTime
// movie (H.264 and AAC). Counters: milliseconds a frame, and that as a ratio
// to the 41.7 ms a frame lasts at 24 fps (below 1 is faster than real time).
// The parts of it: rendering alone, encoding alone (the same frames copied
// into the encoder), and mixing alone; the copy into the frame world is what
// the whole export spends beyond them.
#include "support/MovieExportProject.h"

#include "MMX_SoundEngine.h"
#include "MMX_SoundMixer.h"
#include "MovieExport/MMX_FFmpegWriter.h"
#include "MovieExport/MMX_MovieBuilderEntryPoints.h"
#include "MovieExport/QT_Exception.h"
#include "Playback/MMX_BitmapExporter.h"

#include "Bitmap/BM_Bitmap.h"
#include "Canvas/VS_BitmapCanvas.h"
#include "FileUtils/UT_FileUtils.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

constexpr int32_t kBenchFrames = 240;
constexpr double kBenchFrameBudgetMs = 1000.0 / 24.0;

std::unique_ptr<MovieExportProject> BenchProject()
{
    auto project = std::make_unique<MovieExportProject>(
        std::vector<int32_t>{kBenchFrames}, std::vector<MovieExportClick>{{0, 10}, {0, 70}, {0, 130}, {0, 190}}, 24,
        640, 480);
    project->AddBands(8, 400);
    return project;
}

void Report(benchmark::State& state, int64_t frames)
{
    // Rates inverted: seconds over thousands of frames is milliseconds a frame.
    state.counters["msPerFrame"] = benchmark::Counter(double(frames) / 1000.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["xBudget"] = benchmark::Counter(double(frames) * kBenchFrameBudgetMs / 1000.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void MovieExportWholeBench(benchmark::State& state)
{
    std::unique_ptr<MovieExportProject> project = BenchProject();
    const std::string file = std::string(UT_AddTrailingSlash(UT_MakeTempFolder()).str()) + "bench.mov";
    int64_t frames = 0;
    for (auto _ : state) {
        MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(QT_FourCC("MooV"), 1, nullptr, nullptr, 1);
        if (MMX_MovieBuilder_writeMovie(builder, file.c_str()) == 1)
            frames += kBenchFrames;
        MMX_MovieBuilder_delete(builder);
    }
    Report(state, frames);
}

void MovieExportRenderBench(benchmark::State& state)
{
    std::unique_ptr<MovieExportProject> project = BenchProject();
    int64_t frames = 0;
    for (auto _ : state) {
        MMX_BitmapExporter renderer;
        renderer.SetMode(kMMX_ExportVisibleScenes);
        renderer.SetFrameSize(640, 480);
        renderer.BeginIncremental(&project->set);
        while (renderer.RenderNextFrame())
            ++frames;
        renderer.EndIncremental();
    }
    Report(state, frames);
}

void MovieExportEncodeBench(benchmark::State& state)
{
    std::unique_ptr<MovieExportProject> project = BenchProject();
    std::vector<std::vector<uint8_t>> pictures;
    {
        MMX_BitmapExporter renderer;
        renderer.SetMode(kMMX_ExportVisibleScenes);
        renderer.SetFrameSize(640, 480);
        renderer.BeginIncremental(&project->set);
        while (VS_Canvas* canvas = renderer.RenderNextFrame()) {
            const BM_Bitmap* bitmap = dynamic_cast<VS_BitmapCanvas*>(canvas)->GetBitmap();
            pictures.emplace_back(bitmap->GetPixels(), bitmap->GetPixels() + bitmap->GetRowBytes() * 480);
        }
        renderer.EndIncremental();
    }
    const std::string file = std::string(UT_AddTrailingSlash(UT_MakeTempFolder()).str()) + "encode.mov";
    MMX_FFmpegWriter::Video video;
    video.codec = "libx264";
    video.pixelFormat = AV_PIX_FMT_YUV420P;
    video.width = 640;
    video.height = 480;
    video.crf = 23;
    video.preset = "veryfast";
    int64_t frames = 0;
    for (auto _ : state) {
        MMX_FFmpegWriter writer;
        writer.Open(file, "mov", &video, nullptr);
        for (const std::vector<uint8_t>& picture : pictures) {
            writer.WriteFrame(picture.data(), 640 * 4, 640, 480, 32);
            ++frames;
        }
        writer.Finish();
    }
    Report(state, frames);
}

void MovieExportMixBench(benchmark::State& state)
{
    std::unique_ptr<MovieExportProject> project = BenchProject();
    std::vector<MMX_SoundBuffer*> sounds;
    for (int32_t id = 0; id < 64 && sounds.size() < 4; ++id)
        if (MMX_SoundBuffer* sound = MMX_SoundEngine::GetInstance().FindSound(id))
            sounds.push_back(sound);
    std::vector<uint8_t> block(1024);
    const int64_t blocks = int64_t(kBenchFrames) * 44100 / 24 / 256;
    int64_t frames = 0;
    for (auto _ : state) {
        MMX_SoundMixer mixer(MMX_SoundFormat{});
        for (size_t i = 0; i < sounds.size(); ++i)
            mixer.AddSource(sounds[i], 0.0, 0.0, int64_t(i) * 44100, -1);
        for (int64_t b = 0; b < blocks; ++b) {
            int32_t bytes = 1024;
            mixer.SetPosition(b * 256);
            mixer.Mix(block.data(), bytes);
        }
        frames += kBenchFrames;
    }
    Report(state, frames);
}

BENCHMARK(MovieExportWholeBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(MovieExportRenderBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(MovieExportEncodeBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(MovieExportMixBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
