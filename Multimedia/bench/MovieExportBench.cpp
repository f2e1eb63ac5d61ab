// The movie export of 240 frames at 640 x 480 and at 1920 x 1080, 24 fps, of
// 8 vector levels whose drawings hold 400 strokes each, with four sounds, as
// a QuickTime movie (H.264 and AAC). Counters: milliseconds a frame, and that
// as a ratio to the 41.7 ms a frame lasts at 24 fps (below 1 is faster than
// real time). The parts of it: rendering alone, encoding alone (the same
// frames copied into the encoder), and mixing alone. The peer: the ffmpeg
// command line encoding the same rendered frames, read raw from a file, with
// the same encoder settings and colour conversion; its ratio is the peer's
// time over our whole export's, which renders the frames as well.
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
#include "Memory/UT_AllocatorPolicy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace {

// The export runs under the program's allocator policy, as main sets it.
const bool kBenchAllocatorPolicy = (UT_KeepFreedMemory(), true);

constexpr int32_t kBenchFrames = 240;
constexpr double kBenchFrameBudgetMs = 1000.0 / 24.0;

struct BenchSize {
    int width;
    int height;
};
constexpr BenchSize kBenchSizes[] = {{640, 480}, {1920, 1080}};

BenchSize SizeOf(const benchmark::State& state) { return kBenchSizes[state.range(0)]; }

std::unique_ptr<MovieExportProject> BenchProject(BenchSize size)
{
    auto project = std::make_unique<MovieExportProject>(
        std::vector<int32_t>{kBenchFrames}, std::vector<MovieExportClick>{{0, 10}, {0, 70}, {0, 130}, {0, 190}}, 24,
        size.width, size.height);
    project->AddBands(8, 400);
    return project;
}

// The frames of the export as its renderer draws them, each as ARGB rows.
std::vector<std::vector<uint8_t>> RenderedPictures(MovieExportProject& project, BenchSize size)
{
    std::vector<std::vector<uint8_t>> pictures;
    MMX_BitmapExporter renderer;
    renderer.SetMode(kMMX_ExportVisibleScenes);
    renderer.SetFrameSize(size.width, size.height);
    renderer.BeginIncremental(&project.set);
    while (VS_Canvas* canvas = renderer.RenderNextFrame()) {
        const BM_Bitmap* bitmap = dynamic_cast<VS_BitmapCanvas*>(canvas)->GetBitmap();
        pictures.emplace_back(bitmap->GetPixels(), bitmap->GetPixels() + bitmap->GetRowBytes() * size.height);
    }
    renderer.EndIncremental();
    return pictures;
}

MMX_FFmpegWriter::Video BenchVideo(BenchSize size)
{
    MMX_FFmpegWriter::Video video;
    video.codec = "libx264";
    video.pixelFormat = AV_PIX_FMT_YUV420P;
    video.width = size.width;
    video.height = size.height;
    video.crf = 23;
    video.preset = "veryfast";
    return video;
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
    std::unique_ptr<MovieExportProject> project = BenchProject(SizeOf(state));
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
    const BenchSize size = SizeOf(state);
    std::unique_ptr<MovieExportProject> project = BenchProject(size);
    int64_t frames = 0;
    for (auto _ : state) {
        MMX_BitmapExporter renderer;
        renderer.SetMode(kMMX_ExportVisibleScenes);
        renderer.SetFrameSize(size.width, size.height);
        renderer.BeginIncremental(&project->set);
        while (renderer.RenderNextFrame())
            ++frames;
        renderer.EndIncremental();
    }
    Report(state, frames);
}

void MovieExportEncodeBench(benchmark::State& state)
{
    const BenchSize size = SizeOf(state);
    std::unique_ptr<MovieExportProject> project = BenchProject(size);
    const std::vector<std::vector<uint8_t>> pictures = RenderedPictures(*project, size);
    const std::string file = std::string(UT_AddTrailingSlash(UT_MakeTempFolder()).str()) + "encode.mov";
    const MMX_FFmpegWriter::Video video = BenchVideo(size);
    int64_t frames = 0;
    for (auto _ : state) {
        MMX_FFmpegWriter writer;
        writer.Open(file, "mov", &video, nullptr);
        for (const std::vector<uint8_t>& picture : pictures) {
            writer.WriteFrame(picture.data(), size.width * 4, size.width, size.height, 32);
            ++frames;
        }
        writer.Finish();
    }
    Report(state, frames);
}

// The ffmpeg command line encoding the rendered frames with the writer's
// settings (the same colour conversion flags, encoder, preset and quality),
// beside our whole export of the same frames, timed in the same run. The
// peer's process start counts for it, and the reading of its raw input.
void MovieExportFfmpegPeerBench(benchmark::State& state)
{
    const BenchSize size = SizeOf(state);
    std::unique_ptr<MovieExportProject> project = BenchProject(size);
    const std::string folder = std::string(UT_AddTrailingSlash(UT_MakeTempFolder()).str());
    {
        std::ofstream raw(folder + "frames.argb", std::ios::binary);
        for (const std::vector<uint8_t>& picture : RenderedPictures(*project, size))
            raw.write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
    }
    const std::string command =
        "ffmpeg -loglevel error -y -f rawvideo -pixel_format argb -video_size " + std::to_string(size.width) + "x" +
        std::to_string(size.height) + " -framerate 24 -i '" + folder + "frames.argb' -sws_flags " +
        "bicubic+accurate_rnd+full_chroma_int -pix_fmt yuv420p -c:v libx264 -preset veryfast -crf 23 -f mov '" +
        folder + "peer.mov'";
    const std::string ours = folder + "ours.mov";
    double peerSeconds = 0, ourSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto peerStart = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        peerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - peerStart).count();
        const auto ourStart = std::chrono::steady_clock::now();
        MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(QT_FourCC("MooV"), 1, nullptr, nullptr, 1);
        const bool written = MMX_MovieBuilder_writeMovie(builder, ours.c_str()) == 1;
        MMX_MovieBuilder_delete(builder);
        ourSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - ourStart).count();
        if (!written) {
            state.SkipWithError("the export failed");
            return;
        }
        frames += kBenchFrames;
    }
    state.counters["peer_ms_per_frame"] = peerSeconds * 1000 / double(frames);
    state.counters["our_ms_per_frame"] = ourSeconds * 1000 / double(frames);
    state.counters["peer_over_ours"] = peerSeconds / ourSeconds;
}

void MovieExportMixBench(benchmark::State& state)
{
    std::unique_ptr<MovieExportProject> project = BenchProject(kBenchSizes[0]);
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

// Argument: 0 for 640 x 480, 1 for 1920 x 1080.
BENCHMARK(MovieExportWholeBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->DenseRange(0, 1);
BENCHMARK(MovieExportRenderBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->DenseRange(0, 1);
BENCHMARK(MovieExportEncodeBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->DenseRange(0, 1);
BENCHMARK(MovieExportFfmpegPeerBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->DenseRange(0, 1);
BENCHMARK(MovieExportMixBench)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
