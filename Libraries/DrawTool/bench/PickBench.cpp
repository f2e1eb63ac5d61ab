// Picking under the pointer runs on every cursor move: it must look only at
// the strokes near the pointer. Picks with a 5-pixel reach (0.5 drawing
// units) on drawings of 100 and of 10,000 short strokes spread over the
// drawing's index area; prints the time per pick and the ratio between the
// two drawing sizes after the benchmark table.

#include "Access/DT_CurrentDrawingAccess.h"
#include "Query/DT_StrokePick.h"

#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr double kPickBenchArea = 6000.0;
constexpr double kPickBenchReach = 0.5;

std::map<int, double> g_PickBenchMicroseconds;

// side x side short horizontal strokes over the same area, whatever their
// number.
std::unique_ptr<GR_VectorDrawingObj> PickBenchDrawing(int side, DT_CurrentDrawingAccess& access)
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    access.SetDrawing(drawing.get());
    const double step = kPickBenchArea / side;
    std::vector<GR_StrokeData*> strokes;
    for (int i = 0; i < side; ++i) {
        for (int j = 0; j < side; ++j) {
            auto* data = new GR_StrokeData();
            data->path.AddLine(GR_Point2d(j * step, i * step), GR_Point2d(j * step + 0.6 * step, i * step));
            data->lineStyle = GR_LineStyle(3, 5, 1.0);
            strokes.push_back(data);
        }
    }
    access.AddStrokesAsNewLayer(strokes, nullptr);
    return drawing;
}

// Pointer positions walking over the drawing, half of them on a stroke.
std::vector<GR_Point2d> PickBenchPointer(int side)
{
    const double step = kPickBenchArea / side;
    std::vector<GR_Point2d> pointer;
    for (int k = 0; k < 256; ++k) {
        const int i = (k * 37) % side, j = (k * 61) % side;
        pointer.emplace_back(j * step + 0.3 * step, i * step + (k % 2 ? 0.2 : 0.4 * step));
    }
    return pointer;
}

void PickBench(benchmark::State& state)
{
    const int side = int(state.range(0));
    DT_CurrentDrawingAccess access;
    auto drawing = PickBenchDrawing(side, access);
    const std::vector<GR_Point2d> pointer = PickBenchPointer(side);
    DT_StrokePick pick;
    access.PickStroke(pointer[0], kPickBenchReach * kPickBenchReach, pick); // builds the index
    size_t k = 0;
    for (auto _ : state) {
        const bool found = access.PickStroke(pointer[k++ % pointer.size()], kPickBenchReach * kPickBenchReach, pick);
        benchmark::DoNotOptimize(found);
    }
    const auto started = std::chrono::steady_clock::now();
    const int rounds = 20000;
    for (int r = 0; r < rounds; ++r)
        benchmark::DoNotOptimize(access.PickStroke(pointer[size_t(r) % pointer.size()],
                                                   kPickBenchReach * kPickBenchReach, pick));
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - started;
    g_PickBenchMicroseconds[side * side] = spent.count() / rounds;
    state.counters["strokes"] = double(side) * side;
}

} // namespace

BENCHMARK(PickBench)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_PickBenchMicroseconds.count(100) && g_PickBenchMicroseconds.count(10000)) {
        const double small = g_PickBenchMicroseconds[100];
        const double large = g_PickBenchMicroseconds[10000];
        std::printf("\nPickStroke %.3f us per pick on 100 strokes, %.3f us on 10,000 strokes; ratio %.2f "
                    "(%.5f of a 16.7 ms frame)\n",
                    small, large, large / small, large / 16700.0);
    }
    benchmark::Shutdown();
    return 0;
}
