/*
 * Times cubic intersection and flattening on a fixed set of 10000 random grid-snapped cubics,
 * built once and shared by both benchmarks.
 */
#include "Geometry/GR_BezierFlattener.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kCurves = 10000;

// Grid-snapped cubics in a 100 × 100 square, as strokes store them.
const std::vector<GR_Bezier2d>& Curves()
{
    static const std::vector<GR_Bezier2d> curves = [] {
        // A fixed seed gives the same curves on every run, so timings compare across runs.
        std::mt19937 rng(12345);
        std::uniform_real_distribution<double> coord(0.0, 100.0);
        std::vector<GR_Bezier2d> out(kCurves);
        for (GR_Bezier2d& c : out)
            for (GR_Point2d& p : c.points)
                p = GR_SnapToGrid(GR_Point2d(coord(rng), coord(rng)));
        return out;
    }();
    return curves;
}

// Each curve against the next one.
void BM_IntersectCubics(benchmark::State& state)
{
    const std::vector<GR_Bezier2d>& curves = Curves();
    GR_CurveIntersectionList records;
    records.reserve(1024);
    for (auto _ : state) {
        records.clear();
        int found = 0;
        for (int i = 0; i < kCurves; ++i) {
            GR_Bezier2d a = curves[i];
            // The modulo pairs the last curve with the first.
            GR_Bezier2d b = curves[(i + 1) % kCurves];
            found += GR_Bezier2d::Intersect(a, b, records);
            // Clearing past 512 records keeps the list from growing without bound across the pass.
            if (records.size() > 512)
                records.clear();
        }
        benchmark::DoNotOptimize(found);
    }
    // Throughput is counted in curves per iteration.
    state.SetItemsProcessed(state.iterations() * kCurves);
}
BENCHMARK(BM_IntersectCubics)->Unit(benchmark::kMillisecond);

void BM_FlattenCubics(benchmark::State& state)
{
    const std::vector<GR_Bezier2d>& curves = Curves();
    // The benchmark argument, 1 or 4, is passed to the flattener's constructor as a double.
    const GR_BezierFlattener flattener(double(state.range(0)));
    std::vector<GR_Point2d> points;
    points.reserve(4096);
    for (auto _ : state) {
        size_t total = 0;
        for (const GR_Bezier2d& c : curves) {
            points.clear();
            total += flattener.AppendPoints(c, points);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
}
BENCHMARK(BM_FlattenCubics)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
