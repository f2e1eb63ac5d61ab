// Saving a project folder of 1,000 drawings against copying the same bytes
// with `cp -r` and flushing them (the price of the journal, the ".new"
// files, the flushes and the renames), and opening it against reading every
// file of the folder (the price of parsing and building the objects). Each
// ratio is the peer's time over ours, the copy's without its processes' start.

#include "Archive/CPersistentObjBase.h"
#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Storage/CGraphicObjFileIO.h"
#include "Storage/DB_ProjectFiles.h"
#include "Storage/DB_ProjectSet.h"
#include "Storage/DB_ProjectStorage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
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
            contents.emplace_back(kDrawingBytes, static_cast<char>('a' + i % 26));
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

// What the copy's time holds beyond copying: starting the shell, `cp` and
// `sync`, measured on an empty folder (without its flush, which would wait
// for whatever else the machine has written). The least of a few tries, so
// that a busy moment is not taken off the copy.
double ProcessStartTime(const std::string& scratch)
{
    const std::string empty = scratch + "/Empty", copy = scratch + "/EmptyCopy";
    std::filesystem::create_directories(empty);
    const std::string command = "cp -r '" + empty + "' '" + copy + "' && sync --version >/dev/null";
    double least = 1e9;
    for (int i = 0; i < 3; ++i) {
        std::filesystem::remove_all(copy);
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0)
            std::abort();
        least = std::min(least, Seconds(start));
    }
    std::filesystem::remove_all(copy);
    return least;
}

// What reading the folder found: its files, the drawings' among them, and
// the drawings that were at least as long as their contents.
struct FolderRead {
    int files = 0;
    int drawings = 0;
    int wholeDrawings = 0;
    size_t bytes = 0;
};

// Reads every file of the folder whole, as the open must at the least; the
// time it took.
double ReadTime(const std::string& folder, FolderRead& read)
{
    read = FolderRead();
    std::vector<char> buffer(1 << 16);
    const auto start = Clock::now();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            std::abort();
        size_t length = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) != 0;) {
            if (n < 0)
                std::abort();
            length += size_t(n);
        }
        ::close(fd);
        ++read.files;
        read.bytes += length;
        if (entry.path().extension() == ".zvd") {
            ++read.drawings;
            read.wholeDrawings += length >= kDrawingBytes ? 1 : 0;
        }
    }
    return Seconds(start);
}

// The ratio is the peer's time over ours: above 1, ours is faster.
void Report(benchmark::State& state, const char* ratioName, double total, double reference, int64_t runs)
{
    state.counters["us_per_drawing"] = total / static_cast<double>(runs) / kDrawings * 1e6;
    state.counters[ratioName] = reference / total;
}

void SaveProjectOf1000Drawings(benchmark::State& state)
{
    const std::string scratch = NewScratch();
    double total = 0, copy = 0, starting = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const std::string folder = scratch + "/Bench.zvpd";
        BenchProject project;
        project.folder = folder;
        const auto start = Clock::now();
        if (!DB_SaveProject(UT_String(std::string_view(folder)), project)) {
            state.SkipWithError("save failed");
            break;
        }
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        const double processStart = ProcessStartTime(scratch);
        copy += CopyTime(folder, scratch + "/Copy.zvpd") - processStart;
        starting += processStart;
        ++runs;
        // The copy holds what the save wrote: every drawing, whole.
        FolderRead saved, copied;
        ReadTime(folder, saved);
        ReadTime(scratch + "/Copy.zvpd", copied);
        if (saved.drawings != kDrawings || saved.wholeDrawings != kDrawings || copied.files != saved.files ||
            copied.bytes != saved.bytes) {
            state.SkipWithError("the save and its copy differ");
            break;
        }
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(scratch + "/Copy.zvpd");
    }
    if (runs > 0) {
        // The copy's time without its processes' start.
        Report(state, "cp_r_over_save", total, copy, runs);
        state.counters["process_start_ms"] = starting / static_cast<double>(runs) * 1e3;
    }
    std::filesystem::remove_all(scratch);
}
BENCHMARK(SaveProjectOf1000Drawings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenProjectOf1000Drawings(benchmark::State& state)
{
    const std::string scratch = NewScratch();
    const std::string folder = scratch + "/Bench.zvpd";
    const BenchProject saved;
    {
        BenchProject project;
        project.folder = folder;
        if (!DB_SaveProject(UT_String(std::string_view(folder)), project))
            state.SkipWithError("save failed");
    }
    double total = 0, reading = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        BenchProject opened;
        const auto start = Clock::now();
        const bool loaded = DB_LoadProject(UT_String(std::string_view(folder)), opened);
        const double elapsed = Seconds(start);
        state.SetIterationTime(elapsed);
        total += elapsed;
        FolderRead read;
        reading += ReadTime(folder, read);
        ++runs;
        // Both sides must have met every drawing whole.
        if (!loaded || opened.contents != saved.contents) {
            state.SkipWithError("the open did not answer the saved drawings");
            break;
        }
        if (read.drawings != kDrawings || read.wholeDrawings != kDrawings) {
            state.SkipWithError("reading the folder did not find every drawing whole");
            break;
        }
        state.counters["files_read"] = read.files;
    }
    if (runs > 0)
        Report(state, "reading_over_open", total, reading, runs);
    std::filesystem::remove_all(scratch);
}
BENCHMARK(OpenProjectOf1000Drawings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
