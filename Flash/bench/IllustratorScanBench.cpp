// Reading an Illustrator layer section: a megabyte of paths against a
// megabyte of raster starts that never end. Scanning is linear in the input,
// so both take about as long per megabyte (the ratio stays within 2).

#include "Illustrator/IM_PageActions.h"
#include "Illustrator/IM_PageParser.h"
#include "Illustrator/IM_PageScanner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// Ignores everything but points and path ends; summing x and counting paths gives the parse a
// result that DoNotOptimize can hold on to.
class IllustratorBenchActions : public IM_PageActions
{
public:
    void ClearPath() override {}
    void AddPoint(double x, double, bool) override { sum += x; }
    void AddCurrentPoint(bool) override {}
    void FinishPath(bool) override { ++paths; }
    void SetPenType(int) override {}
    void SetColor(int, const IM_CMYK&, const CM_RGBA*) override {}
    void SetLineWidth(double) override {}
    void SetInGroup(int) override {}
    void ApplyGradient(const std::string&, double, double, double, double) override {}
    void AddNotImported(const std::string&) override {}
    double sum = 0.0;
    long paths = 0;
};

const size_t kMegabyte = 1u << 20;

std::string IllustratorBenchPaths()
{
    // A layer opener with colour and width settings, then closed path blocks repeated after it.
    std::string s = "%AI5_BeginLayer\n0 1 0 1 0 0 0 0 -1 -1 -1 Lb\n(Layer 1) Ln\n0 0 0 1 K\n0.2 0.4 0 0 k\n1.5 w\n";
    // Whole blocks are appended until the string reaches at least a megabyte, so it ends slightly
    // over kMegabyte before the layer and page closers are added.
    for (int i = 0; s.size() < kMegabyte; ++i)
        s += "308.5 394.5 m\n318.25 394.5 l\n320 400 325 410 330 394.5 c\n308.5 394.5 l\nb\n";
    return s + "LB\n%AI5_EndLayer--\n%%PageTrailer\n";
}

std::string IllustratorBenchRaster()
{
    std::string s;
    // Only raster openers, never an end marker, repeated to just past a megabyte.
    while (s.size() < kMegabyte)
        s += "%AI5_BeginRaster\n";
    return s;
}

// Milliseconds per megabyte of one scan and parse.
double IllustratorBenchMsPerMB(const std::string& text)
{
    // The clock starts before the actions, scanner and parser are built, so their setup is timed
    // too.
    const auto start = std::chrono::steady_clock::now();
    IllustratorBenchActions actions;
    IM_PageScanner scanner(text, &actions);
    IM_PageParser parser(scanner, actions);
    benchmark::DoNotOptimize(parser.Parse());
    benchmark::DoNotOptimize(actions.sum);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Divides by the real size: a 1.05 MB input taking 21 ms gives 20 ms per MB.
    return ms / (double(text.size()) / double(kMegabyte));
}

void BM_IllustratorScanPathsAndUnendedRaster(benchmark::State& state)
{
    const std::string paths = IllustratorBenchPaths();
    const std::string raster = IllustratorBenchRaster();
    double pathMs = 0.0, rasterMs = 0.0;
    for (auto _ : state) {
        pathMs += IllustratorBenchMsPerMB(paths);
        rasterMs += IllustratorBenchMsPerMB(raster);
    }
    const double n = double(state.iterations());
    state.counters["paths_ms_per_MB"] = pathMs / n;
    state.counters["raster_ms_per_MB"] = rasterMs / n;
    // Both sums run over the same iterations, so their ratio equals the ratio of the means.
    state.counters["raster_to_paths"] = rasterMs / pathMs;
}
BENCHMARK(BM_IllustratorScanPathsAndUnendedRaster)->Unit(benchmark::kMillisecond);

} // namespace
