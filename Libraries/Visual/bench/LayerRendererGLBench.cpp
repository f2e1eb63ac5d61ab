// Frames of a seeded scene drawn by the OpenGL layer renderer off screen on
// Mesa: 8 elements of 400 strokes each (curves with and without width, some
// translucent, and filled regions), 24 frames at 1920 x 1080. "Cold" frames
// record every layer's display list again (the cache is emptied first);
// "cached" frames replay the lists. Each reports milliseconds per frame and
// the ratio to the 41.7 ms budget of a frame at 24 frames per second.

#include "Cache/VS_CanvasObjManager.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Geometry/GR_Bezier2d.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kBenchWidth = 1920;
constexpr int kBenchHeight = 1080;
constexpr int kBenchElements = 8;
constexpr int kBenchStrokes = 400;
constexpr int kBenchFrames = 24;
constexpr double kBenchBudgetMs = 41.7;

struct BenchScene
{
    CM_PaletteList palettes;
    std::vector<uint64_t> colours;
    std::vector<std::unique_ptr<GR_Layer>> layers;
    std::unique_ptr<VS_CanvasGL> canvas;
    CGraphicOps ops;
    bool ready = false;

    BenchScene()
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
        for (int e = 0; e < kBenchElements; ++e) {
            auto layer = std::make_unique<GR_Layer>();
            for (int s = 0; s < kBenchStrokes; ++s) {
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
        canvas = std::make_unique<VS_CanvasGL>();
        ready = canvas->AttachToBitmap(kBenchWidth, kBenchHeight, 32);
        ops.SetPaletteList(&palettes);
        ops.SetFieldSize(kBenchWidth);
        ops.SetCenter(kBenchWidth / 2.0, kBenchHeight / 2.0);
        ops.SetViewRect(RECT{0, 0, kBenchWidth, kBenchHeight});
        ops.SetPixelScale(1.0, double(kBenchWidth) / kBenchHeight);
        ops.UpdateViewMatrices();
        ops.SetCanvas(canvas.get());
        canvas->SetBlending(1);
    }

    void Frame()
    {
        canvas->BeginDrawing(nullptr, 1);
        GR_LayerRenderer* renderer = canvas->GetLayerRenderer(ops);
        for (auto& layer : layers)
            renderer->DrawLayer(layer.get());
        canvas->EndDrawing(1);
    }
};

BenchScene& TheBenchScene()
{
    static BenchScene scene;
    return scene;
}

void BenchFrames(benchmark::State& state, bool cached)
{
    BenchScene& scene = TheBenchScene();
    if (!scene.ready) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    if (cached)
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
    std::printf("%s: %.2f ms per frame, %.2f of the %.1f ms budget\n", cached ? "cached" : "cold", perFrame,
                perFrame / kBenchBudgetMs, kBenchBudgetMs);
}

void BM_LayerFramesCold(benchmark::State& state) { BenchFrames(state, false); }
void BM_LayerFramesCached(benchmark::State& state) { BenchFrames(state, true); }

} // namespace

BENCHMARK(BM_LayerFramesCold)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LayerFramesCached)->Unit(benchmark::kMillisecond)->Iterations(2);
