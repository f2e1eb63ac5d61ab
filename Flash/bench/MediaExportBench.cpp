// Exporting a scene of 4 vector elements, a bitmap level and 3 sound levels:
// pictures and sounds are defined once, so the cost per frame should stay
// flat as the scene grows from 100 to 1,000 frames.

#include "support/FlashExportTestProject.h"

#include "Bitmap/BM_PixelMap.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Export/FL_ExportContext.h"
#include "Levels/AS_SoundLevel.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Scene/CDopeSheetObj.h"

#include <filesystem>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Passed both to the sound levels and to the export context.
constexpr int kFps = 12;

// A mono 16-bit wave of a sine, `seconds` long at 22,050 Hz.
std::string WriteTone(const std::string& name, double seconds, double hz)
{
    // The tone name goes into the file name, so the three tones write separate files.
    const std::string path = std::filesystem::temp_directory_path().string() +
                       "/quenlo-media-bench-" + name + ".wav";
    // For example, 2.0 seconds gives 44,100 samples and 88,200 data bytes.
    const uint32_t samples = uint32_t(seconds * 22050);
    std::vector<int16_t> pcm(samples);
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = int16_t(8000 * std::sin(2 * M_PI * hz * i / 22050.0));
    auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // 36 counts the "WAVE" tag, the 24-byte fmt chunk and the 8-byte data chunk header; the data
    // bytes follow.
    u32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(out, 16);
    // PCM format, one channel, 22,050 Hz, 44,100 bytes per second, 2-byte blocks, 16 bits per
    // sample.
    u16(out, 1);
    u16(out, 1);
    u32(out, 22050);
    u32(out, 22050 * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, samples * 2);
    out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
    return path;
}

void AddPictureLevel(CDopeSheetObj* scene, int frames)
{
    auto* map = new BM_PixelMap<BM_PixelBgra32>(160, 120);
    for (uint32_t y = 0; y < 120; ++y)
        for (uint32_t x = 0; x < 160; ++x) {
            uint8_t* p = map->GetPixelAddress(x, y);
            // The first two channels vary with x and 2y (at most 238, so they fit a byte); the
            // left half, x below 80, gets 255 in the last byte and the right half 128.
            p[0] = uint8_t(x), p[1] = uint8_t(2 * y), p[2] = 90, p[3] = uint8_t(x < 80 ? 255 : 128);
        }
    AS_BitmapLevelObj* level = AS_CreateBitmapLevel("Backdrop", scene->NewLevelId());
    scene->AddLevel(level);
    // Every frame shows the "backdrop" cell, but only frame 0 is given the bitmap drawing.
    for (int f = 0; f < frames; ++f) {
        level->SetCellDrawing("backdrop", f);
        if (f == 0) {
            auto* drawing = new GR_BitmapDrawingObj(new BM_ZVXBitmap(map));
            drawing->SetModified();
            level->GetDrawingAt(f)->SetDrawing(drawing);
        }
    }
}

void AddSoundLevels(CDopeSheetObj* scene, int frames)
{
    // Tones last 2, 0.5 and 4 seconds at 440, 880 and 220 Hz.
    const std::string tones[3] = {WriteTone("voice", 2.0, 440), WriteTone("bell", 0.5, 880),
                                  WriteTone("music", 4.0, 220)};
    for (int i = 0; i < 3; ++i) {
        AS_SoundLevel* level =
            AS_CreateSoundLevel(UT_String(("Sound" + std::to_string(i)).c_str()), scene->NewLevelId(), kFps);
        scene->AddLevel(level);
        // A sound started every 60 frames, as a soundtrack's cues are.
        for (int f = i * 7; f < frames; f += 60)
            if (level->ImportSound(UT_String(tones[i].c_str()), f) <= 0)
                std::fprintf(stderr, "sound %d not imported at frame %d\n", i, f);
    }
}

struct BenchProject {
    FlashExportTestProject project;
    std::map<int, CDopeSheetObj*> scenes;

    // Scenes are cached by frame count and built on first use, before the timed loop starts.
    CDopeSheetObj* SceneOf(int frames)
    {
        CDopeSheetObj*& scene = scenes[frames];
        if (!scene) {
            // Four elements, 12 drawings, 100 strokes each, then the picture and sound levels.
            scene = project.AddBenchScene(frames, 4, 12, 100);
            AddPictureLevel(scene, frames);
            AddSoundLevels(scene, frames);
        }
        return scene;
    }
};

BenchProject& Project()
{
    static BenchProject bench;
    return bench;
}

double ExportMilliseconds(CDopeSheetObj* scene)
{
    // The scene id is part of the name, so the two scenes write separate files.
    const std::string path = std::filesystem::temp_directory_path().string() +
                       "/quenlo-media-export-bench-" + std::to_string(scene->GetSceneId()) + ".swf";
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block ends before the second timestamp, so the context's destruction is timed
        // as well.
        FL_ExportContext context(false, kFps, 500, 375, 80, Project().project.set.GetPaletteList(), nullptr);
        context.ExportScene(scene, nullptr, UT_Matrix4::Identity());
        std::string error;
        if (!context.WriteMovie(UT_String(path.c_str()), error))
            std::fprintf(stderr, "export failed: %s\n", error.c_str());
    }
    const auto end = std::chrono::steady_clock::now();
    // The scratch file is removed after the clock stops.
    std::remove(path.c_str());
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Cost per frame at 100 and at 1,000 frames, and their ratio (near 1 when
// the export is linear in the frame count).
void BM_MediaExportLinearity(benchmark::State& state)
{
    // Both scenes are built here, before timing, on the first call.
    CDopeSheetObj* shortScene = Project().SceneOf(100);
    CDopeSheetObj* longScene = Project().SceneOf(1000);
    double shortMs = 0, longMs = 0;
    for (auto _ : state) {
        shortMs += ExportMilliseconds(shortScene);
        longMs += ExportMilliseconds(longScene);
    }
    state.counters["ms_per_frame_100"] = shortMs / double(state.iterations()) / 100;
    state.counters["ms_per_frame_1000"] = longMs / double(state.iterations()) / 1000;
    // The iteration counts cancel in the ratio, so it needs no division by them.
    state.counters["ratio_1000_to_100"] = (longMs / 1000) / (shortMs / 100);
}
BENCHMARK(BM_MediaExportLinearity)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
