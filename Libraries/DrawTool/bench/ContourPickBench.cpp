// The contour editing tool picks anchors and handles on every cursor move.
// With 5,000 anchors selected (1,250 squares, every anchor showing its
// handles) a pick must stay far inside one frame. 1,000 picks at fixed
// pseudo-random points of the view; after the table it prints the time per
// pick and its ratio to a 16.7 ms frame.

#include "Access/DT_CurrentDrawingAccess.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_ContourEditingTool.h"

#include "Geometry/GR_BezierPath2d.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kContourPickBenchPicks = 1000;
constexpr double kContourPickBenchFrameMs = 16.7;

// A fixed-seed 64-bit linear congruential generator, so every run picks at the same points.
struct ContourPickBenchRandom {
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    double Next()
    {
        // Unsigned arithmetic wraps modulo 2^64, which the generator relies on.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the top 53 bits and divides by 2^53, which gives a double in [0, 1).
        return double(state >> 11) / double(1ULL << 53);
    }
};

struct ContourPickBenchScene {
    // The drawing is declared before access, so it is destroyed after the access that points at
    // it.
    std::unique_ptr<GR_VectorDrawingObj> drawing = std::make_unique<GR_VectorDrawingObj>();
    DT_CurrentDrawingAccess access;
    CGraphicOps ops;
    DT_ToolOptions options;
    std::unique_ptr<DT_VectorToolContext> context;
    DT_ContourEditingTool tool;
    std::vector<POINT> pointer;

    ContourPickBenchScene()
    {
        access.SetDrawing(drawing.get());
        std::vector<GR_StrokeData*> squares;
        // 50 columns by 25 rows of 40-unit squares, 100 units apart; for example, i = 51 gives x =
        // 100, y = 100.
        for (int i = 0; i < 1250; ++i) {
            const double x = (i % 50) * 100.0, y = (i / 50) * 100.0;
            auto* data = new GR_StrokeData();
            // The fifth corner repeats the first, so the four lines close the square.
            const GR_Point2d c[5] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}, {x, y}};
            for (int k = 0; k < 4; ++k)
                data->path.AddLine(c[k], c[k + 1]);
            data->lineStyle = GR_LineStyle(3, 5, 1.0);
            squares.push_back(data);
        }
        GR_Layer* layer = access.AddStrokesAsNewLayer(squares, nullptr);
        // Every component is selected first, and then every anchor it exposes, so each anchor
        // shows its handles during the pick.
        for (GR_Component* component : layer->Components())
            tool.SelectComponent(layer, component, false);
        for (const auto& entry : tool.GetAnchors())
            tool.SetAnchorSelected(entry, true);
        // The view is 1,200 × 1,000; the pick points below are drawn over the same range.
        ops.SetViewRect(RECT{0, 0, 1200, 1000});
        ops.UpdateViewMatrices();
        context = std::make_unique<DT_VectorToolContext>(nullptr, &options, nullptr);
        // Pick maps device points through the context's owner, so the context needs the graphic
        // ops set here.
        context->SetOwner(&ops);
        ContourPickBenchRandom random;
        for (int i = 0; i < kContourPickBenchPicks; ++i)
            pointer.push_back(POINT{int32_t(random.Next() * 1200), int32_t(random.Next() * 1000)});
    }
};

ContourPickBenchScene& ContourPickBenchTheScene()
{
    // A function-local static, so the costly scene is built once and shared by the benchmark and
    // the timing in main.
    static ContourPickBenchScene scene;
    return scene;
}

void ContourPickBench_Pick(benchmark::State& state)
{
    ContourPickBenchScene& scene = ContourPickBenchTheScene();
    size_t i = 0;
    for (auto _ : state) {
        // The index cycles through the 1,000 fixed points as often as the benchmark iterates.
        const auto hit = scene.tool.Pick(*scene.context, scene.pointer[i++ % scene.pointer.size()]);
        // Keeps the pick's result alive so the call is not optimised away.
        benchmark::DoNotOptimize(hit.kind);
    }
    state.counters["anchors"] = double(scene.tool.GetAnchors().size());
}
BENCHMARK(ContourPickBench_Pick);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ContourPickBenchScene& scene = ContourPickBenchTheScene();
    // The benchmark's own table is printed first; this pass then times each point exactly once to
    // print the time per pick.
    const auto start = std::chrono::steady_clock::now();
    int hits = 0;
    for (const POINT& p : scene.pointer)
        hits += scene.tool.Pick(*scene.context, p).kind != 0;
    // The total time is divided by the number of points, which gives milliseconds per pick.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(scene.pointer.size());
    std::printf("Pick with %zu selected anchors: %.4f ms per cursor update (%d hits), %.5f of a %.1f ms frame\n",
                scene.tool.GetAnchors().size(), ms, hits, ms / kContourPickBenchFrameMs, kContourPickBenchFrameMs);
    benchmark::Shutdown();
    return 0;
}
