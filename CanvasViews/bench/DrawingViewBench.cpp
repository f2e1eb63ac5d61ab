// 24 frames of the drawing view at 1920 x 1080 on Mesa off screen, over a
// scene of 8 levels whose drawings hold 400 strokes each, with the onion
// skin at three earlier and three later drawings and the automatic light
// table on: the current cell moves one frame a frame, as in-view playback
// of the drawing mode does with its aids shown. "cold:1" builds the scene
// anew for every run of 24 frames (nothing tessellated or recorded yet);
// "cold:0" plays the same 24 frames again. Counters: ms a frame, and the
// share of the 41.7 ms a frame may take at 24 frames per second.
#include "support/DrawingViewTestScene.h"

#include "Controls/CAutoLightTableControl.h"
#include "Controls/COnionSkinControl.h"
#include "View/CDrawingView.h"

#include "Canvas/VS_Canvas.h"
#include "OpenGL/VS_CanvasGL.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int32_t kDrawingViewBenchWidth = 1920;
constexpr int32_t kDrawingViewBenchHeight = 1080;
constexpr int32_t kDrawingViewBenchLevels = 8;
constexpr int32_t kDrawingViewBenchStrokes = 400;
constexpr int32_t kDrawingViewBenchFrames = 24;
// Drawings of two frames each, so that the onion skin has three on both
// sides of every frame played.
constexpr int32_t kDrawingViewBenchDrawings = 20;
constexpr double kDrawingViewBenchBudget = 1.0 / 24.0;

// A scene and a drawing view over it.
struct DrawingViewBenchScene {
    DrawingViewBenchScene()
    {
        scene.FillWithRandomBands(kDrawingViewBenchLevels, kDrawingViewBenchDrawings, kDrawingViewBenchStrokes);
        scene.SetCurrentCell(0, 0);
        view = std::make_unique<CDrawingView>(&scene.set, nullptr, &onion, &autoLight);
        view->Initialize();
        onion.OnPreviousDrawingThree();
        onion.OnNextDrawingThree();
        autoLight.OnAutoLightTable();
        DrawingViewTest_setUpView(ops, kDrawingViewBenchWidth, kDrawingViewBenchHeight);
        ops.SetPaletteList(scene.palettes);
    }
    ~DrawingViewBenchScene() { view->DetachView(); }

    // Frames 7 to 30: three drawings of the onion skin on both sides.
    void Play(VS_Canvas& canvas)
    {
        CCanvasObjList& list = *view->GetCanvasObjList();
        list.SetTarget(nullptr, &canvas);
        ops.SetCanvas(&canvas);
        for (int32_t frame = 7; frame < 7 + kDrawingViewBenchFrames; ++frame) {
            scene.SetCurrentCell(frame, frame % kDrawingViewBenchLevels);
            list.Draw(ops);
        }
        list.SetTarget(nullptr, nullptr);
        ops.SetCanvas(nullptr);
    }

    DrawingViewTestScene scene;
    COnionSkinControl onion;
    CAutoLightTableControl autoLight;
    std::unique_ptr<CDrawingView> view;
    CGraphicOps ops;
};

void BM_DrawingViewFrames(benchmark::State& state)
{
    VS_CanvasGL canvas;
    if (!canvas.AttachToBitmap(kDrawingViewBenchWidth, kDrawingViewBenchHeight, 32)) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    canvas.SetBackgroundColor(white);
    canvas.SetBlending(1);
    const bool cold = state.range(0) != 0;
    std::unique_ptr<DrawingViewBenchScene> scene;
    if (!cold) {
        scene = std::make_unique<DrawingViewBenchScene>();
        scene->Play(canvas);
    }
    double seconds = 0.0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<DrawingViewBenchScene>();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        scene->Play(canvas);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double frame = state.iterations() ? seconds / double(state.iterations() * kDrawingViewBenchFrames) : 0.0;
    state.counters["ms_per_frame"] = frame * 1e3;
    state.counters["budget_share"] = frame / kDrawingViewBenchBudget;
}

} // namespace

BENCHMARK(BM_DrawingViewFrames)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
