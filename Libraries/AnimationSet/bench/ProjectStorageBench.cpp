// Saving and opening a project folder of 1,000 drawings, against copying
// the same bytes with `cp -r`: the price of the journal, the ".new" files,
// the flushes and the renames.

#include "Archive/CPersistentObjBase.h"
#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Storage/CGraphicObjFileIO.h"
#include "Storage/DB_ProjectFiles.h"
#include "Storage/DB_ProjectSet.h"
#include "Storage/DB_ProjectStorage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class BenchDrawing;
template <> struct DB_ClassId<BenchDrawing> { static constexpr uint16_t value = 990; };

namespace {

constexpr int kDrawings = 1000;
// About the size of a drawing of a few dozen strokes.
constexpr size_t kDrawingBytes = 6000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

} // namespace

class BenchDrawing final : public CPersistentObjBase {
public:
    std::string bytes;
    void Load(DB_Archive& archive) override { archive >> bytes; }
    void Save(DB_Archive& archive) const override { archive << bytes; }
};

namespace {

// Ten scenes of a hundred drawings; every drawing is its own file.
class BenchProject final : public CPersistentObjBase, public DB_ProjectSet {
public:
    std::string folder;
    std::vector<std::string> contents;

    BenchProject()
    {
        static const CPersistentType<BenchDrawing> registration("BenchDrawing");
        for (int i = 0; i < kDrawings; ++i)
            contents.push_back(std::string(kDrawingBytes, static_cast<char>('a' + i % 26)));
    }

    std::string PathOf(int i) const
    {
        char name[64];
        std::snprintf(name, sizeof name, "/Scene-%3.3i/Drawing/%d.zvd", 1 + i / 100, i);
        return folder + name;
    }

    UT_String GetName() const override { return "Bench"; }
    void SetName(const UT_String&) override {}
    void SetProjectPath(const UT_String& path) override { folder = path.str(); }
    CPersistentObjBase& GetStoredObject() override { return *this; }
    void MarkSaved(bool) override {}

    void Save(DB_Archive& archive) const override
    {
        archive << static_cast<int32_t>(contents.size());
        for (int i = 0; i < static_cast<int>(contents.size()); ++i) {
            std::filesystem::create_directories(std::filesystem::path(PathOf(i)).parent_path());
            BenchDrawing drawing;
            drawing.bytes = contents[i];
            DB_SaveDrawingFile(UT_String(std::string_view(PathOf(i))), drawing, nullptr);
        }
    }

    void Load(DB_Archive& archive) override
    {
        int32_t count = 0;
        archive >> count;
        contents.assign(static_cast<size_t>(count), std::string());
        for (int i = 0; i < count; ++i) {
            BenchDrawing drawing;
            CGraphicObjFileIO().Load(UT_String(std::string_view(PathOf(i))), &drawing, nullptr);
            contents[i] = std::move(drawing.bytes);
        }
    }
};

std::string NewScratch()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/quenlo-bench-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// The time of `cp -r` of the folder, flushed like the save is.
double CopyTime(const std::string& from, const std::string& to)
{
    const auto start = Clock::now();
    const std::string command = "cp -r '" + from + "' '" + to + "' && sync -f '" + to + "'";
    if (std::system(command.c_str()) != 0)
        std::abort();
    return Seconds(start);
}

void Report(benchmark::State& state, double total, double copy, int64_t runs)
{
    state.counters["us_per_drawing"] = total / static_cast<double>(runs) / kDrawings * 1e6;
    state.counters["ratio_to_cp_r"] = total / copy;
}

void SaveProjectOf1000Drawings(benchmark::State& state)
{
    const std::string scratch = NewScratch();
    double total = 0, copy = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const std::string folder = scratch + "/Bench.zvpd";
        BenchProject project;
        project.folder = folder;
        const auto start = Clock::now();
        if (!DB_SaveProject(UT_String(std::string_view(folder)), project))
            state.SkipWithError("save failed");
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        copy += CopyTime(folder, scratch + "/Copy.zvpd");
        ++runs;
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(scratch + "/Copy.zvpd");
    }
    Report(state, total, copy, runs);
    std::filesystem::remove_all(scratch);
}
BENCHMARK(SaveProjectOf1000Drawings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenProjectOf1000Drawings(benchmark::State& state)
{
    const std::string scratch = NewScratch();
    const std::string folder = scratch + "/Bench.zvpd";
    {
        BenchProject project;
        project.folder = folder;
        DB_SaveProject(UT_String(std::string_view(folder)), project);
    }
    double total = 0, copy = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        BenchProject opened;
        const auto start = Clock::now();
        if (!DB_LoadProject(UT_String(std::string_view(folder)), opened) || opened.contents.size() != kDrawings)
            state.SkipWithError("open failed");
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        copy += CopyTime(folder, scratch + "/Copy.zvpd");
        ++runs;
        std::filesystem::remove_all(scratch + "/Copy.zvpd");
    }
    Report(state, total, copy, runs);
    std::filesystem::remove_all(scratch);
}
BENCHMARK(OpenProjectOf1000Drawings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
