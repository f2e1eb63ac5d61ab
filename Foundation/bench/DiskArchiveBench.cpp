/*
 * Benchmarks reading a disk archive. A project-like archive is written once to a temporary file.
 * Each timed iteration opens it and reads every value back in write order, calling CheckCount
 * before each list, and the file is removed after the loop. Times are reported in milliseconds.
 */
#include "Archive/DB_Archive.h"
#include "String/UT_String.h"

#include <filesystem>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

// Opening a project reads its drawings' archives one small value at a time,
// with a count check before every list. This archive has the same shape: a
// thousand drawings of a few strokes, each a list of points.
namespace {

constexpr int kDrawings = 1000;
constexpr uint32_t kStrokes = 10;
constexpr uint32_t kPoints = 20;

std::string WriteProjectLikeArchive()
{
    // mkstemp replaces the trailing XXXXXX in place in path's buffer, so path ends up holding the
    // unique name it created.
    std::string path = std::filesystem::temp_directory_path().string() + "/quenlo-bench-archive-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd == -1)
        return std::string();
    ::close(fd);
    DB_Archive archive;
    archive.OpenDiskFile(UT_String(std::string_view(path)), true);
    archive << static_cast<uint32_t>(kDrawings);
    // Each drawing writes a name and a stroke count; each stroke writes an int32, the double 1.5,
    // a point count and float pairs. That is 1000 × 10 × 20 = 200,000 pairs in all.
    for (int d = 0; d < kDrawings; ++d) {
        archive << UT_String(std::string_view("Drawing " + std::to_string(d))) << kStrokes;
        for (uint32_t s = 0; s < kStrokes; ++s) {
            archive << static_cast<int32_t>(s) << 1.5 << kPoints;
            for (uint32_t p = 0; p < kPoints; ++p)
                archive << float(p) << float(s);
        }
    }
    archive.CloseFile();
    return path;
}

} // namespace

static void ReadProjectLikeArchive(benchmark::State& state)
{
    const std::string path = WriteProjectLikeArchive();
    if (path.empty()) {
        state.SkipWithError("no temporary file");
        return;
    }
    // Each iteration opens a fresh archive, so no read position or state carries over between
    // iterations.
    for (auto _ : state) {
        DB_Archive archive;
        archive.OpenDiskFile(UT_String(std::string_view(path)), false);
        uint32_t drawings = 0;
        // Reads must mirror WriteProjectLikeArchive exactly in type and order; a uint32_t read as
        // another type would shift every later value.
        archive >> drawings;
        archive.CheckCount(drawings, 4);
        float sum = 0;
        for (uint32_t d = 0; d < drawings; ++d) {
            UT_String name;
            uint32_t strokes = 0;
            archive >> name >> strokes;
            archive.CheckCount(strokes, 16);
            for (uint32_t s = 0; s < strokes; ++s) {
                int32_t color = 0;
                double width = 0;
                uint32_t points = 0;
                archive >> color >> width >> points;
                archive.CheckCount(points, 8);
                for (uint32_t p = 0; p < points; ++p) {
                    float x = 0, y = 0;
                    archive >> x >> y;
                    // Summing uses every value read; DoNotOptimize on the sum keeps the reads from
                    // being optimized away.
                    sum += x + y;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        archive.CloseFile();
    }
    ::unlink(path.c_str());
}
BENCHMARK(ReadProjectLikeArchive)->Unit(benchmark::kMillisecond);
