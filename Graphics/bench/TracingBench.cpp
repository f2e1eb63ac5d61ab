// The bitmap tracer and the import pipeline (trace, smooth, fit) against
// potrace on the same one-bit bitmaps, written as PBM files. Prints the time
// ratio and the outline point counts of both after the benchmark table.

#include "Bitmap/BM_PixelMap.h"
#include "Color/CColorList.h"
#include "FileUtils/FileUtils.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Fitting/GR_PathUtilities.h"
#include "Tracing/GR_Bitmap2Vector.h"
#include "Vector/GR_StrokeData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct TraceSample {
    std::string name;
    std::unique_ptr<BM_PixelMap<BM_Pixel1>> map;
    std::string pbm;
};

void SetBit(BM_PixelMap<BM_Pixel1>& map, int x, int y)
{
    *map.GetPixelAddress(uint32_t(x), uint32_t(y)) |= uint8_t(0x80u >> (x & 7));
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

bool WritePbm(const BM_PixelMap<BM_Pixel1>& map, const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    std::string data = "P4\n" + std::to_string(map.GetWidth()) + " " + std::to_string(map.GetHeight()) + "\n";
    const size_t rowBytes = (map.GetWidth() + 7) / 8;
    for (uint32_t y = 0; y < map.GetHeight(); ++y)
        data.append(reinterpret_cast<const char*>(map.GetPixelAddress(0, y)), rowBytes);
    const bool ok = ::write(fd, data.data(), data.size()) == ssize_t(data.size());
    ::close(fd);
    return ok;
}

std::string& Folder()
{
    static std::string folder = FileUtils_MakeTempFolder();
    return folder;
}

std::vector<TraceSample>& Samples()
{
    static std::vector<TraceSample> samples = [] {
        std::vector<TraceSample> all;
        all.push_back({"discs-2048", Discs(2048, 400, 1), ""});
        all.push_back({"speckle-512", Speckle(512, 2), ""});
        for (TraceSample& s : all) {
            s.pbm = Folder() + "/" + s.name + ".pbm";
            if (Folder().empty() || !WritePbm(*s.map, s.pbm))
                s.pbm.clear();
        }
        return all;
    }();
    return samples;
}

struct Counts {
    size_t traced = 0;
    size_t fitted = 0;
    size_t potrace = 0;
};
std::map<std::string, Counts>& PointCounts()
{
    static std::map<std::string, Counts> counts;
    return counts;
}

void TraceOnce(const TraceSample& sample, bool fit, size_t& points)
{
    // The tracer clears its frame in the source: trace a copy.
    BM_PixelMap<BM_Pixel1> copy(*sample.map);
    CColorList colours;
    std::vector<GR_StrokeData*> strokes;
    GR_Bitmap2Vector<BM_Pixel1> tracer(&copy);
    tracer.Vectorize(strokes, colours);
    points = 0;
    for (GR_StrokeData* s : strokes) {
        if (fit) {
            GR_SmoothPath(s->path, 1);
            GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
            fitter.Fit(s->path, s->path, 0);
        }
        points += s->path.points.size();
        delete s;
    }
}

void BM_Trace(benchmark::State& state, size_t index, bool fit)
{
    const TraceSample& sample = Samples()[index];
    size_t points = 0;
    for (auto _ : state)
        TraceOnce(sample, fit, points);
    (fit ? PointCounts()[sample.name].fitted : PointCounts()[sample.name].traced) = points;
    state.counters["points"] = double(points);
}

// Runs potrace with its GeoJSON back end into a file of ours; answers the
// output or "" on failure. The arguments are fixed; only our paths vary.
std::string RunPotrace(const TraceSample& sample, const std::string& out)
{
    ::unlink(out.c_str());
    std::vector<std::string> args = {"potrace", "-b", "geojson", "-t", "0", "-z", "black", "-o", out, sample.pbm};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "potrace", nullptr, nullptr, argv.data(), environ) != 0)
        return "";
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "";
    std::string text;
    if (FILE* f = std::fopen(out.c_str(), "rb")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// Coordinate pairs of the GeoJSON polygons: each "[x, y]".
size_t CountGeoJsonPoints(const std::string& text)
{
    size_t count = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '[' && (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '-'))
            ++count;
    return count;
}

void BM_Potrace(benchmark::State& state, size_t index)
{
    const TraceSample& sample = Samples()[index];
    if (sample.pbm.empty()) {
        state.SkipWithError("no private temporary folder for the PBM files");
        return;
    }
    const std::string out = Folder() + "/" + sample.name + ".json";
    std::string text;
    for (auto _ : state) {
        text = RunPotrace(sample, out);
        if (text.empty()) {
            state.SkipWithError("potrace did not run (scripts/setup installs it)");
            break;
        }
    }
    ::unlink(out.c_str());
    PointCounts()[sample.name].potrace = CountGeoJsonPoints(text);
    state.counters["points"] = double(PointCounts()[sample.name].potrace);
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
    std::printf("\n%-14s %14s %14s %14s %14s %14s\n", "bitmap", "potrace/trace", "potrace/fit", "traced points",
                "fitted points", "potrace points");
    for (const TraceSample& s : Samples()) {
        const double trace = reporter.seconds["Trace/" + s.name];
        const double fit = reporter.seconds["TraceSmoothFit/" + s.name];
        const double potrace = reporter.seconds["Potrace/" + s.name];
        if (trace == 0 && fit == 0 && potrace == 0)
            continue; // filtered out
        const Counts& c = PointCounts()[s.name];
        std::printf("%-14s %14.2f %14.2f %14zu %14zu %14zu\n", s.name.c_str(), trace > 0 ? potrace / trace : 0.0,
                    fit > 0 ? potrace / fit : 0.0, c.traced, c.fitted, c.potrace);
    }
    for (const TraceSample& s : Samples())
        if (!s.pbm.empty())
            ::unlink(s.pbm.c_str());
    if (!Folder().empty())
        ::rmdir(Folder().c_str());
    benchmark::Shutdown();
    return 0;
}
