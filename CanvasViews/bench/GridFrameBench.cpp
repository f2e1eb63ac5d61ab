// One 1920 x 1080 frame of the labelled 12-field guide (zoom 1: compass
// letters, edge and diagonal numbers) on each canvas kind, built from
// scratch ("cold:1": the display list or the bitmap made again), from the
// grid's cache ("cold:0"), and the same frame without the grid ("cold:2"). Counters: ms a frame, and the share of the 41.7 ms that a
// frame may take at 24 frames per second.
#include "Controls/CGridControl.h"

#include "Bitmap/BM_PixelMap.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "Types/WinRect.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int32_t kGridBenchWidth = 1920;
constexpr int32_t kGridBenchHeight = 1080;
constexpr double kGridBenchFrameBudget = 1.0 / 24.0;

void GridBenchSetUp(CGraphicOps& ops, const CGridControl& grid, VS_Canvas& canvas)
{
    const RECT bounds{0, 0, kGridBenchWidth, kGridBenchHeight};
    double h = 1.0, v = 1.0;
    grid.GetFieldScale(bounds, &h, &v);
    ops.SetViewRect(bounds);
    ops.SetFieldSize(5000);
    ops.SetPixelScale(h, v);
    ops.SetZoom(1.0);
    ops.UpdateViewMatrices();
    ops.SetCanvas(&canvas);
    const uint8_t white[4] = {255, 255, 255, 255};
    canvas.SetBackgroundColor(white);
    canvas.SetBlending(1);
}

void GridBenchCounters(benchmark::State& state, double seconds)
{
    const double frame = state.iterations() ? seconds / double(state.iterations()) : 0.0;
    state.counters["ms_per_frame"] = frame * 1e3;
    state.counters["budget_share"] = frame / kGridBenchFrameBudget;
}

// Throws the grid's recorded list or bitmap away without changing it.
void GridBenchMakeCold(CGridControl& grid)
{
    grid.OnInsetLines();
    grid.OnInsetLines();
}

// Mode 0: from the cache; 1: cold; 2: the frame without the grid (clearing
// and, off screen, reading the pixels back), for comparison.
void GridBenchFrame(benchmark::State& state, VS_Canvas& canvas, int64_t mode)
{
    CGridControl grid;
    CGraphicOps ops;
    GridBenchSetUp(ops, grid, canvas);
    if (!canvas.BeginDrawing(nullptr, 1)) {
        state.SkipWithError("the canvas cannot draw here");
        return;
    }
    grid.Draw(ops);
    canvas.EndDrawing(1);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (mode == 1)
            GridBenchMakeCold(grid);
        canvas.BeginDrawing(nullptr, 1);
        if (mode != 2)
            grid.Draw(ops);
        canvas.EndDrawing(1);
    }
    GridBenchCounters(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void BM_GridFrameOpenGL(benchmark::State& state)
{
    VS_CanvasGL canvas;
    if (!canvas.AttachToBitmap(kGridBenchWidth, kGridBenchHeight, 32)) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    GridBenchFrame(state, canvas, state.range(0));
}

void BM_GridFrameCairo(benchmark::State& state)
{
    VS_CoreBitmapCanvas canvas;
    auto* map = new BM_PixelMap<BM_PixelRgba32>(kGridBenchWidth, kGridBenchHeight);
    map->SetOpaque(true);
    canvas.SetBitmap(map, true);
    canvas.SetViewport(0, 0, kGridBenchWidth, kGridBenchHeight);
    GridBenchFrame(state, canvas, state.range(0));
}

} // namespace

BENCHMARK(BM_GridFrameOpenGL)->ArgName("cold")->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GridFrameCairo)->ArgName("cold")->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
