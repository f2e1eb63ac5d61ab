// The bitmap tracer and the import pipeline (trace, smooth, fit) against
// potrace's library in-process on the same one-bit bitmaps. potrace always
// fits its curves, so the ratio is taken against our tracing with smoothing
// and fitting; the bare tracing is shown as our own step only. After the
// table it prints the ratio, the outline counts and the distance of our
// fitted outlines to potrace's, which must stay within a stated bound: a
// faster trace of a different picture would prove nothing.

#include "Bitmap/BM_PixelMap.h"
#include "Color/CColorList.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Fitting/GR_PathUtilities.h"
#include "Tracing/GR_Bitmap2Vector.h"
#include "Vector/GR_StrokeData.h"

#include "support/PotraceOutlineDistance.h"

#include <benchmark/benchmark.h>
#include <potracelib.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The farthest our fitted outlines may lie from potrace's, in pixels: both
// follow the same pixel staircase within about a pixel, and potrace rounds
// the sharp inner corners where discs overlap by up to another.
constexpr double kTracingBenchMaxDistance = 2.0;

struct TraceSample {
    std::string name;
    std::unique_ptr<BM_PixelMap<BM_Pixel1>> map;
    // The same pixels in potrace's form.
    std::vector<potrace_word> words;
    potrace_bitmap_t bitmap{};
};

void SetBit(BM_PixelMap<BM_Pixel1>& map, int x, int y)
{
    *map.GetPixelAddress(uint32_t(x), uint32_t(y)) |= uint8_t(0x80u >> (x & 7));
}

bool GetBit(const BM_PixelMap<BM_Pixel1>& map, int x, int y)
{
    return (*map.GetPixelAddress(uint32_t(x), uint32_t(y)) & uint8_t(0x80u >> (x & 7))) != 0;
}

// Filled discs and rings of many sizes, as scanned drawings give.
std::unique_ptr<BM_PixelMap<BM_Pixel1>> Discs(int size, int count, unsigned seed)
{
    auto map = std::make_unique<BM_PixelMap<BM_Pixel1>>(uint32_t(size), uint32_t(size));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> centre(8, size - 9), radius(2, size / 12);
    for (int k = 0; k < count; ++k) {
        const int cx = centre(rng), cy = centre(rng), r = radius(rng), hole = k % 3 == 0 ? r / 2 : -1;
        for (int y = std::max(4, cy - r); y <= std::min(size - 5, cy + r); ++y)
            for (int x = std::max(4, cx - r); x <= std::min(size - 5, cx + r); ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= r * r && d > hole * hole)
                    SetBit(*map, x, y);
            }
    }
    return map;
}

// Speckle: many small outlines.
std::unique_ptr<BM_PixelMap<BM_Pixel1>> Speckle(int size, unsigned seed)
{
    auto map = std::make_unique<BM_PixelMap<BM_Pixel1>>(uint32_t(size), uint32_t(size));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coin(0, 99);
    for (int y = 4; y < size - 4; ++y)
        for (int x = 4; x < size - 4; ++x)
            if (coin(rng) < 30)
                SetBit(*map, x, y);
    return map;
}

void ToPotraceBitmap(TraceSample& s)
{
    const int w = int(s.map->GetWidth()), h = int(s.map->GetHeight());
    const int bits = int(8 * sizeof(potrace_word));
    const int dy = (w + bits - 1) / bits;
    s.words.assign(size_t(dy) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (GetBit(*s.map, x, y))
                s.words[size_t(y) * size_t(dy) + size_t(x / bits)] |= potrace_word(1) << (bits - 1 - x % bits);
    s.bitmap = potrace_bitmap_t{w, h, dy, s.words.data()};
}

std::vector<TraceSample>& Samples()
{
    static std::vector<TraceSample> samples = [] {
        std::vector<TraceSample> all;
        all.push_back({"discs-2048", Discs(2048, 400, 1), {}, {}});
        all.push_back({"speckle-512", Speckle(512, 2), {}, {}});
        for (TraceSample& s : all)
            ToPotraceBitmap(s);
        return all;
    }();
    return samples;
}

// Every outline kept, as our tracer keeps them, and set pixels that meet
// only at a corner joined into one outline, as ours joins them: both sides
// then trace the same outlines (the same count on every sample).
potrace_param_t* PotraceParams()
{
    potrace_param_t* param = potrace_param_default();
    param->turdsize = 0;
    param->turnpolicy = POTRACE_TURNPOLICY_BLACK;
    return param;
}

struct Outcome {
    size_t traced = 0;
    size_t fitted = 0;
    size_t outlines = 0;
    size_t potraceOutlines = 0;
    double distance = -1.0;
};
std::map<std::string, Outcome>& Outcomes()
{
    static std::map<std::string, Outcome> outcomes;
    return outcomes;
}

// Traces (and smooths and fits) a copy of the sample; answers the strokes,
// which the caller frees.
std::vector<GR_StrokeData*> TraceOnce(const TraceSample& sample, bool fit)
{
    // The tracer clears its frame in the source: trace a copy.
    BM_PixelMap<BM_Pixel1> copy(*sample.map);
    CColorList colours;
    std::vector<GR_StrokeData*> strokes;
    GR_Bitmap2Vector<BM_Pixel1> tracer(&copy);
    tracer.Vectorize(strokes, colours);
    if (fit) {
        for (GR_StrokeData* s : strokes) {
            GR_SmoothPath(s->path, 1);
            GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
            fitter.Fit(s->path, s->path, 0);
        }
    }
    return strokes;
}

size_t PointCount(const std::vector<GR_StrokeData*>& strokes)
{
    size_t points = 0;
    for (const GR_StrokeData* s : strokes)
        points += s->path.points.size();
    return points;
}

void Free(std::vector<GR_StrokeData*>& strokes)
{
    for (GR_StrokeData* s : strokes)
        delete s;
    strokes.clear();
}

void BM_Trace(benchmark::State& state, size_t index, bool fit)
{
    const TraceSample& sample = Samples()[index];
    std::vector<GR_StrokeData*> strokes;
    size_t points = 0;
    for (auto _ : state) {
        strokes = TraceOnce(sample, fit);
        points = PointCount(strokes);
        // Freed within the timing, as potrace's side frees its answer.
        Free(strokes);
    }
    (fit ? Outcomes()[sample.name].fitted : Outcomes()[sample.name].traced) = points;
    state.counters["points"] = double(points);
}

// Both sides' answers on the sample, outside the timing: our fitted
// outlines against potrace's.
void CompareOutlines(const TraceSample& sample)
{
    Outcome& outcome = Outcomes()[sample.name];
    std::vector<GR_StrokeData*> ours = TraceOnce(sample, true);
    std::vector<bench_outline::Sample> ourSamples;
    for (const GR_StrokeData* s : ours)
        bench_outline::AddPath(ourSamples, s->path, [](const UT_Point2f& p) {
            // Our tracer puts pixel centres on whole numbers, potrace pixel
            // corners.
            return bench_outline::Sample{p.x + 0.5, p.y + 0.5};
        });
    outcome.outlines = ours.size();
    Free(ours);
    potrace_param_t* param = PotraceParams();
    potrace_state_t* traced = potrace_trace(param, &sample.bitmap);
    if (traced && traced->status == POTRACE_STATUS_OK) {
        outcome.potraceOutlines = bench_outline::PotraceCurveCount(traced->plist);
        outcome.distance = bench_outline::HausdorffDistance(ourSamples, bench_outline::PotraceSamples(traced->plist));
    }
    potrace_state_free(traced);
    potrace_param_free(param);
}

void BM_Potrace(benchmark::State& state, size_t index)
{
    const TraceSample& sample = Samples()[index];
    Outcome& outcome = Outcomes()[sample.name];
    if (outcome.distance < 0.0)
        CompareOutlines(sample);
    if (!(outcome.distance >= 0.0 && outcome.distance <= kTracingBenchMaxDistance)) {
        state.SkipWithError("our fitted outlines and potrace's differ by more than the bound");
        return;
    }
    potrace_param_t* param = PotraceParams();
    for (auto _ : state) {
        potrace_state_t* traced = potrace_trace(param, &sample.bitmap);
        const bool ok = traced && traced->status == POTRACE_STATUS_OK;
        potrace_state_free(traced);
        if (!ok) {
            state.SkipWithError("potrace_trace failed");
            break;
        }
    }
    potrace_param_free(param);
}

// Keeps each run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (size_t i = 0; i < Samples().size(); ++i) {
        const std::string& name = Samples()[i].name;
        benchmark::RegisterBenchmark(("Trace/" + name).c_str(), BM_Trace, i, false)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TraceSmoothFit/" + name).c_str(), BM_Trace, i, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Potrace/" + name).c_str(), BM_Potrace, i)->Unit(benchmark::kMillisecond);
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\npotrace's library in-process against our trace, smooth and fit (ratio above 1: we are faster);\n"
                "distance: farthest point of either outline set from the other, at most %.1f pixels\n",
                kTracingBenchMaxDistance);
    std::printf("%-14s %12s %12s %12s %10s %10s %10s %10s\n", "bitmap", "potrace/fit", "trace share", "fitted pts",
                "outlines", "potrace", "distance", "");
    bool allAgree = true;
    for (const TraceSample& s : Samples()) {
        const double trace = reporter.seconds["Trace/" + s.name];
        const double fit = reporter.seconds["TraceSmoothFit/" + s.name];
        const double potrace = reporter.seconds["Potrace/" + s.name];
        const Outcome& o = Outcomes()[s.name];
        if (o.distance < 0.0)
            continue; // filtered out
        const bool agree = o.distance >= 0.0 && o.distance <= kTracingBenchMaxDistance;
        allAgree = allAgree && agree;
        std::printf("%-14s %12.2f %12.2f %12zu %10zu %10zu %10.2f %10s\n", s.name.c_str(),
                    agree && fit > 0 && potrace > 0 ? potrace / fit : 0.0,
                    trace > 0 ? trace / fit : 0.0, o.fitted, o.outlines, o.potraceOutlines, o.distance,
                    agree ? "same" : "DIFFERENT");
    }
    if (!allAgree)
        std::printf("our outlines and potrace's differ by more than %.1f pixels (see DIFFERENT above)\n",
                    kTracingBenchMaxDistance);
    benchmark::Shutdown();
    // The other benchmarks of scripts/bench still run.
    return 0;
}
