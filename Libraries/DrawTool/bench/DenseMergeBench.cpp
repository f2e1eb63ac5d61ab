// The merge of one edit whose crossings are packed close, beside stroke sets
// of the same counts whose crossings lie far apart: star polygons of 51, 101,
// 301 and 1,001 points (every edge runs nearly through the centre) against
// grids with about as many crossings; 50, 100 and 1,000 lines through nearly
// one point (0.3 units of jitter) against as many lines spread over a square;
// 100 nearly parallel lines against the same lines further apart; and the
// 100th of the lines through one point drawn one by one (only its edit is
// timed). Every other stroke set is added to an empty layer in one edit,
// timed from the first AddStroke to the end of EndEdit. Prints per case the
// crossings the merge cut at, the strokes left, the passes, and the growth
// of time against the growth of crossings from the 101-point star to the
// 1,001-point one (the time may grow at most 3 times as much as the
// crossings).

#include "Access/DT_CurrentDrawingAccess.h"

#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"

#include "../tests/support/MergeShapes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kDenseMergeBenchRadius = 200.0;
constexpr double kDenseMergeBenchLength = 400.0;
constexpr double kDenseMergeBenchJitter = 0.3;

struct DenseMergeBenchResult {
    double ms = 0.0; // mean of the timed edits
    int64_t crossings = 0;
    size_t strokes = 0;
    int passes = 0;
    bool stopped = false;
};

std::map<std::string, DenseMergeBenchResult> g_DenseMergeBenchResults;

// The strokes before `timedFrom` go into the layer first, each in an edit
// of its own as the pencil draws them; the rest go in one timed edit.
void DenseMergeBenchRun(benchmark::State& state, const std::string& name, const std::vector<GR_StrokeData>& strokes,
                        size_t timedFrom = 0)
{
    DenseMergeBenchResult result;
    double total = 0.0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        auto access = std::make_unique<DT_CurrentDrawingAccess>();
        access->SetDrawing(drawing.get());
        GR_Layer* layer = nullptr;
        const auto edit = [&](size_t first, size_t last) {
            access->BeginEdit(1);
            if (!layer)
                layer = access->InsertLayer(nullptr);
            for (size_t k = first; k < last; ++k)
                access->AddStroke(strokes[k], layer);
            access->EndEdit();
        };
        for (size_t k = 0; k < timedFrom; ++k)
            edit(k, k + 1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        edit(timedFrom, strokes.size());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        result.crossings = access->GetLastMergeCrossingCount();
        result.strokes = drawing->GetLayerCount() > 0 ? drawing->GetLayer(0)->GetStrokeCount() : 0;
        result.passes = access->GetLastMergePassCount();
        result.stopped = access->LastMergeWasStopped();
        access.reset();
        drawing.reset();
        state.ResumeTiming();
    }
    result.ms = runs > 0 ? total / double(runs) : 0.0;
    state.counters["crossings"] = double(result.crossings);
    state.counters["strokes"] = double(result.strokes);
    g_DenseMergeBenchResults[name] = result;
}

// A grid of about as many crossings as the star of n points has.
std::vector<GR_StrokeData> DenseMergeBenchGridLike(int n)
{
    const int side = int(std::lround(std::sqrt(double(n) * (n - 3) / 2.0)));
    return DT_MergeShapesGrid(side, side, 2.0 * kDenseMergeBenchRadius / side);
}

void DenseMergeBenchRegister(const std::string& name, std::function<std::vector<GR_StrokeData>()> make)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [name, make](benchmark::State& state) { DenseMergeBenchRun(state, name, make()); })
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (int n : {51, 101, 301, 1001}) {
        DenseMergeBenchRegister("DenseStar/" + std::to_string(n),
                                [n] { return DT_MergeShapesStar(n, kDenseMergeBenchRadius); });
        DenseMergeBenchRegister("SpreadGrid/" + std::to_string(n), [n] { return DenseMergeBenchGridLike(n); });
    }
    for (int n : {50, 100, 1000}) {
        DenseMergeBenchRegister("ThroughOnePoint/" + std::to_string(n), [n] {
            return DT_MergeShapesThroughOnePoint(n, kDenseMergeBenchLength, kDenseMergeBenchJitter, 17);
        });
        DenseMergeBenchRegister("SpreadLines/" + std::to_string(n), [n] {
            return DT_MergeShapesSpreadLines(n, kDenseMergeBenchLength, 4.0 * kDenseMergeBenchLength, 17);
        });
    }
    benchmark::RegisterBenchmark("ThroughOnePointLastOfOneByOne/100", [](benchmark::State& state) {
        DenseMergeBenchRun(state, "ThroughOnePointLastOfOneByOne/100",
                           DT_MergeShapesThroughOnePoint(100, kDenseMergeBenchLength, kDenseMergeBenchJitter, 17), 99);
    })->Unit(benchmark::kMillisecond);
    DenseMergeBenchRegister("NearlyParallel/100",
                            [] { return DT_MergeShapesNearlyParallel(100, kDenseMergeBenchLength, 0.05, 1.0, 23); });
    DenseMergeBenchRegister("ParallelApart/100",
                            [] { return DT_MergeShapesNearlyParallel(100, kDenseMergeBenchLength, 5.0, 1.0, 23); });
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\n%-22s %10s %10s %8s %7s %s\n", "case", "ms", "crossings", "strokes", "passes", "");
    for (const auto& [name, result] : g_DenseMergeBenchResults) {
        std::printf("%-22s %10.3f %10lld %8zu %7d %s\n", name.c_str(), result.ms,
                    static_cast<long long>(result.crossings), result.strokes, result.passes,
                    result.stopped ? "stopped at the pass bound" : "");
    }
    const auto small = g_DenseMergeBenchResults.find("DenseStar/101");
    const auto large = g_DenseMergeBenchResults.find("DenseStar/1001");
    if (small != g_DenseMergeBenchResults.end() && large != g_DenseMergeBenchResults.end() &&
        small->second.crossings > 0 && small->second.ms > 0) {
        const double time = large->second.ms / small->second.ms;
        const double crossings = double(large->second.crossings) / double(small->second.crossings);
        std::printf("\nDense star 101 -> 1,001 points: time x %.1f, crossings x %.1f; time growth / crossing growth "
                    "= %.2f (at most 3)\n",
                    time, crossings, time / crossings);
    }
    benchmark::Shutdown();
    return 0;
}
