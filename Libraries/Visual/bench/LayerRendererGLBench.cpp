// Frames of seeded scenes drawn by the layer renderers off screen at
// 1920 x 1080, on Mesa (OpenGL) and on Cairo: 8 elements of 400 strokes each
// (curves with and without width, some translucent, and filled regions),
// and one drawing of 10,000 strokes; 24 frames each. "Cold" frames record
// every layer's display list again (the cache is emptied first); "cached"
// frames are those of a settled view, which draw the recorded lists through
// their pictures. Each reports milliseconds per frame and the
// ratio to the 41.7 ms budget of a frame at 24 frames per second; the Cairo
// runs also report their time over the OpenGL run's on the same frames
// (above 1, OpenGL is faster). The raster-share runs draw the OpenGL frames
// again with a one-pixel scissor.

#include "Cache/VS_CanvasObjManager.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Geometry/GR_Bezier2d.h"
#include "Bitmap/BM_PixelMap.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kBenchWidth = 1920;
constexpr int kBenchHeight = 1080;
constexpr int kBenchFrames = 24;
constexpr double kBenchBudgetMs = 41.7;

enum class BenchBackEnd { kOpenGL, kCairo };

struct BenchScene
{
    CM_PaletteList palettes;
    std::vector<uint64_t> colours;
    std::vector<std::unique_ptr<GR_Layer>> layers;
    std::unique_ptr<VS_Canvas> canvas;
    CGraphicOps ops;
    bool ready = false;

    BenchScene(int elements, int strokes, BenchBackEnd backEnd)
    {
        CM_Palette* palette = palettes.AddPalette("P", "A");
        std::mt19937 rng(20261214);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < 16; ++i) {
            auto* c = new CM_Color("c", CM_Color::kSolid, -1, 0);
            const uint8_t alpha = i % 4 == 0 ? 128 : 255;
            c->AddMarker(CM_GradientData(0.0, CM_RGBA(uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), alpha)));
            palette->AddColor(c);
            colours.push_back(uint64_t(c->GetId()));
        }
        std::uniform_real_distribution<double> x(0.0, kBenchWidth), y(0.0, kBenchHeight), step(-60.0, 60.0);
        std::uniform_int_distribution<int> pick(0, 15), kind(0, 9);
        for (int e = 0; e < elements; ++e) {
            auto layer = std::make_unique<GR_Layer>();
            for (int s = 0; s < strokes; ++s) {
                GR_BezierPath2d path;
                GR_Point2d p(x(rng), y(rng));
                for (int seg = 0; seg < 3; ++seg) {
                    const GR_Point2d c1(p.x + step(rng), p.y + step(rng)), c2(p.x + step(rng), p.y + step(rng));
                    const GR_Point2d q(p.x + step(rng), p.y + step(rng));
                    GR_Bezier2d curve;
                    curve.points[0] = p, curve.points[1] = c1, curve.points[2] = c2, curve.points[3] = q;
                    path.AddSegment(curve);
                    p = q;
                }
                auto* stroke = new GR_VectorStroke(path);
                const int k = kind(rng);
                stroke->data.lineStyle = GR_LineStyle(k < 3 ? 3 : 4, colours[size_t(pick(rng))], 1.0 + k * 0.4);
                layer->AddStroke(stroke);
            }
            // Squares of four strokes make regions to fill.
            for (int r = 0; r < 10; ++r) {
                const double x0 = x(rng), y0 = y(rng), d = 40.0 + r * 8.0;
                const GR_Point2d a(x0, y0), b(x0 + d, y0), c(x0 + d, y0 + d), dd(x0, y0 + d);
                for (const auto& [from, to] : {std::pair{a, b}, {b, c}, {c, dd}, {dd, a}}) {
                    GR_BezierPath2d side;
                    side.AddLine(from, to);
                    auto* stroke = new GR_VectorStroke(side);
                    stroke->data.lineStyle = GR_LineStyle(3, colours[0], 1.0);
                    layer->AddStroke(stroke);
                }
            }
            for (GR_Contour* contour : layer->Contours())
                if (!contour->IsOuter())
                    contour->SetFillColor(GR_ColorRef(new GR_Color(colours[size_t(pick(rng))])));
            layers.push_back(std::move(layer));
        }
        if (backEnd == BenchBackEnd::kOpenGL) {
            auto gl = std::make_unique<VS_CanvasGL>();
            ready = gl->AttachToBitmap(kBenchWidth, kBenchHeight, 32);
            canvas = std::move(gl);
        } else {
            auto cairo = std::make_unique<VS_CoreBitmapCanvas>();
            cairo->SetBitmap(new BM_PixelMap<BM_PixelRgba32>(kBenchWidth, kBenchHeight), true);
            cairo->SetViewport(0, 0, kBenchWidth, kBenchHeight);
            canvas = std::move(cairo);
            ready = true;
        }
        ops.SetPaletteList(&palettes);
        ops.SetFieldSize(kBenchWidth);
        ops.SetCenter(kBenchWidth / 2.0, kBenchHeight / 2.0);
        ops.SetViewRect(RECT{0, 0, kBenchWidth, kBenchHeight});
        ops.SetPixelScale(1.0, double(kBenchWidth) / kBenchHeight);
        ops.UpdateViewMatrices();
        ops.SetCanvas(canvas.get());
        canvas->SetBlending(1);
    }

    // scissored: every draw clipped to one pixel, so that Mesa does all
    // but the rasterising of fragments.
    void Frame(bool scissored = false)
    {
        canvas->BeginDrawing(nullptr, 1);
        if (scissored) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        GR_LayerRenderer* renderer = canvas->GetLayerRenderer(ops);
        for (auto& layer : layers)
            renderer->DrawLayer(layer.get());
        if (scissored)
            glDisable(GL_SCISSOR_TEST);
        canvas->EndDrawing(1);
    }
};

// The scenes: 8 elements of 400 strokes, or one drawing of 10,000.
BenchScene& TheBenchScene(bool big, BenchBackEnd backEnd)
{
    static std::map<std::pair<bool, BenchBackEnd>, std::unique_ptr<BenchScene>> scenes;
    std::unique_ptr<BenchScene>& scene = scenes[{big, backEnd}];
    if (!scene)
        scene = big ? std::make_unique<BenchScene>(1, 10000, backEnd) : std::make_unique<BenchScene>(8, 400, backEnd);
    return *scene;
}

// Milliseconds per OpenGL frame of each run, for the Cairo runs' ratio.
std::map<std::string, double>& BenchOpenGLTimes()
{
    static std::map<std::string, double> times;
    return times;
}

void BenchFrames(benchmark::State& state, bool big, bool cached, BenchBackEnd backEnd)
{
    BenchScene& scene = TheBenchScene(big, backEnd);
    if (!scene.ready) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    // Cached frames are those of a settled view: a list gets its picture the
    // second frame it is drawn, a run of pictures its own the frame after.
    if (cached)
        for (int f = 0; f < 3; ++f)
            scene.Frame();
    double totalMs = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < kBenchFrames; ++f) {
            if (!cached)
                VS_CanvasObjManager::Instance().RemoveCanvas(scene.canvas.get());
            const auto t0 = std::chrono::steady_clock::now();
            scene.Frame();
            totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
        }
    }
    const double perFrame = totalMs / double(frames);
    state.counters["ms_per_frame"] = perFrame;
    state.counters["budget_ratio"] = perFrame / kBenchBudgetMs;
    const std::string run = std::string(big ? "10000 strokes " : "8 x 400 strokes ") + (cached ? "cached" : "cold");
    const bool gl = backEnd == BenchBackEnd::kOpenGL;
    std::printf("%s %s: %.2f ms per frame, %.2f of the %.1f ms budget", gl ? "OpenGL" : "Cairo", run.c_str(), perFrame,
                perFrame / kBenchBudgetMs, kBenchBudgetMs);
    if (gl) {
        BenchOpenGLTimes()[run] = perFrame;
    } else if (const auto it = BenchOpenGLTimes().find(run); it != BenchOpenGLTimes().end()) {
        state.counters["cairo_over_opengl"] = perFrame / it->second;
        std::printf(", %.2f x OpenGL", perFrame / it->second);
    }
    std::printf("\n");
}

// How much of a frame is Mesa's rasterising: the same frames with every
// draw clipped to one pixel (the scissor), cold (recorded anew) and from
// recorded lists drawn straight (no pictures). What the scissor takes off is
// the rasteriser's fill of the fragments, which no change on our side saves.
void BenchRasterShare(benchmark::State& state, bool big)
{
    BenchScene& scene = TheBenchScene(big, BenchBackEnd::kOpenGL);
    auto* gl = dynamic_cast<VS_CanvasGL*>(scene.canvas.get());
    if (!scene.ready || !gl) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    gl->SetUsesLayerPictures(false);
    // [cold][scissored] milliseconds per frame.
    double ms[2][2] = {};
    for (auto _ : state) {
        for (int cold = 0; cold < 2; ++cold) {
            for (int scissored = 0; scissored < 2; ++scissored) {
                scene.Frame();
                for (int f = 0; f < kBenchFrames; ++f) {
                    if (cold)
                        VS_CanvasObjManager::Instance().RemoveCanvas(scene.canvas.get());
                    const auto t0 = std::chrono::steady_clock::now();
                    scene.Frame(scissored != 0);
                    gl->ReadPixel(0, 0);
                    ms[cold][scissored] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                }
            }
        }
    }
    gl->SetUsesLayerPictures(true);
    const double frames = double(state.iterations()) * kBenchFrames;
    const char* names[2] = {"straight", "cold"};
    for (int cold = 0; cold < 2; ++cold) {
        const double full = ms[cold][0] / frames, clipped = ms[cold][1] / frames;
        state.counters[std::string(names[cold]) + "_ms"] = full;
        state.counters[std::string(names[cold]) + "_scissored_ms"] = clipped;
        std::printf("OpenGL %s %s: %.2f ms per frame, %.2f with a 1 x 1 scissor: Mesa's fill %.2f ms\n",
                    big ? "10000 strokes" : "8 x 400 strokes", names[cold], full, clipped, full - clipped);
    }
}

void BM_LayerFramesRasterShare(benchmark::State& state) { BenchRasterShare(state, false); }
void BM_BigDrawingRasterShare(benchmark::State& state) { BenchRasterShare(state, true); }

void BM_LayerFramesCold(benchmark::State& state) { BenchFrames(state, false, false, BenchBackEnd::kOpenGL); }
void BM_LayerFramesCached(benchmark::State& state) { BenchFrames(state, false, true, BenchBackEnd::kOpenGL); }
void BM_BigDrawingCold(benchmark::State& state) { BenchFrames(state, true, false, BenchBackEnd::kOpenGL); }
void BM_BigDrawingCached(benchmark::State& state) { BenchFrames(state, true, true, BenchBackEnd::kOpenGL); }
void BM_CairoLayerFramesCold(benchmark::State& state) { BenchFrames(state, false, false, BenchBackEnd::kCairo); }
void BM_CairoLayerFramesCached(benchmark::State& state) { BenchFrames(state, false, true, BenchBackEnd::kCairo); }
void BM_CairoBigDrawingCold(benchmark::State& state) { BenchFrames(state, true, false, BenchBackEnd::kCairo); }
void BM_CairoBigDrawingCached(benchmark::State& state) { BenchFrames(state, true, true, BenchBackEnd::kCairo); }

} // namespace

// The OpenGL runs come first: the Cairo runs compare with them.
BENCHMARK(BM_LayerFramesCold)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayerFramesCached)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigDrawingCold)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigDrawingCached)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayerFramesRasterShare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BigDrawingRasterShare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CairoLayerFramesCold)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CairoLayerFramesCached)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CairoBigDrawingCold)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CairoBigDrawingCached)->Unit(benchmark::kMillisecond)->Iterations(1);
