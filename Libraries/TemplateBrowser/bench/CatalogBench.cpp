// The template library on a real folder: a forced scan of a catalog of
// 1,000 templates against listing the folder and reading each template's
// header with plain file calls, and the commit of 200 new templates against
// writing the same bytes (each flushed to disk, as the commit does) with
// plain file calls. Both sides must find or write the same things before a
// ratio is printed: the plain calls' time over the library's (above 1, the
// library is faster).

#include "DragDrop_RegisterPersistentTypes.h"
#include "Descriptors/DD_DragObject.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "TemplateBrowser_RegisterPersistentTypes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fscb = std::filesystem;

constexpr int kScanned = 1000;
constexpr int kCommitted = 200;

double CatalogBenchMs(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Dropped levels: a vector, a bitmap and a sound level of 24 frames.
DD_DragObject* CatalogBenchLevels()
{
    auto* descriptors = new DD_DragLevelDescriptorList();
    auto* levels = new DD_DragLevelList();
    DD_DragLevelDescriptor* kinds[] = {new DD_DragVectorLevelDescriptor(1), new DD_DragBitmapLevelDescriptor(1),
                                       new DD_DragSoundLevelDescriptor(1)};
    for (DD_DragLevelDescriptor* kind : kinds) {
        kind->AddRun(0, 24);
        descriptors->Add(kind, true);
        levels->Add(new DD_DragLevel(), true);
    }
    return new DD_DragObject(levels, descriptors, DD_OperationAll);
}

std::string CatalogBenchRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder below the temporary folder, removed with the object.
struct CatalogBenchFolder {
    CatalogBenchFolder()
    {
        std::string pattern = (fscb::temp_directory_path() / "quenlo-catalog-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~CatalogBenchFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            fscb::remove_all(path, ignored);
    }
    std::string path;
};

// The bytes of one new template as the library writes them.
std::string CatalogBenchTemplateBytes(const std::string& folder)
{
    TB_CatalogAliasNode root("Bench", UT_String(folder), false);
    std::unique_ptr<DD_DragObject> dragged(CatalogBenchLevels());
    // Not deferred: the node writes itself at once.
    TB_ZarvonixTemplate written(&root, "sample.zvx", *dragged, true);
    const std::string path = folder + "/sample.zvx";
    std::string bytes = CatalogBenchRead(path);
    ::unlink(path.c_str());
    return bytes;
}

// Templates found by listing the folder and reading each file's header:
// its two leading texts must be a template's.
int CatalogBenchPlainScan(const std::string& folder)
{
    int found = 0;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return -1;
    char header[512];
    while (dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        const int fd = ::openat(::dirfd(listing), entry->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const ssize_t got = ::read(fd, header, sizeof header);
        ::close(fd);
        if (got > 0 && ::memchr(header, 0, size_t(got)) && std::strncmp(header, "Template - ", 11) == 0)
            ++found;
    }
    ::closedir(listing);
    return found;
}

// The types a template holds registered, and the bench's folder made.
bool CatalogBenchReady(benchmark::State& state, const CatalogBenchFolder& folder)
{
    DragDrop_RegisterPersistentTypes();
    TemplateBrowser_RegisterPersistentTypes();
    if (folder.path.empty())
        state.SkipWithError("no temporary folder");
    return !folder.path.empty();
}

void BM_TemplateCatalogScan(benchmark::State& state)
{
    CatalogBenchFolder folder;
    if (!CatalogBenchReady(state, folder))
        return;
    const std::string bytes = CatalogBenchTemplateBytes(folder.path);
    for (int i = 0; i < kScanned; ++i)
        std::ofstream(folder.path + "/Walk " + std::to_string(i) + ".zvx", std::ios::binary) << bytes;

    double libraryMs = 0, plainMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        TB_CatalogAliasNode root("Bench", UT_String(folder.path), true);
        root.Rescan(true);
        libraryMs += CatalogBenchMs(start);
        start = std::chrono::steady_clock::now();
        const int plain = CatalogBenchPlainScan(folder.path);
        plainMs += CatalogBenchMs(start);
        if (root.GetChildCount() != kScanned || plain != kScanned) {
            state.SkipWithError("the two scans found different templates");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["library_ms"] = libraryMs / n;
    state.counters["plain_ms"] = plainMs / n;
    state.counters["plain_over_library"] = plainMs / libraryMs;
}
BENCHMARK(BM_TemplateCatalogScan)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same files with plain calls: created exclusively, written, flushed.
bool CatalogBenchPlainWrite(const std::string& folder, const std::string& bytes)
{
    for (int i = 0; i < kCommitted; ++i) {
        const std::string path = folder + "/New " + std::to_string(i) + ".zvx";
        const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!written)
            return false;
    }
    return true;
}

bool CatalogBenchSameFiles(const std::string& a, const std::string& b)
{
    for (int i = 0; i < kCommitted; ++i) {
        const std::string name = "/New " + std::to_string(i) + ".zvx";
        const std::string left = CatalogBenchRead(a + name);
        if (left.empty() || left != CatalogBenchRead(b + name))
            return false;
    }
    return true;
}

void BM_TemplateCatalogCommit(benchmark::State& state)
{
    CatalogBenchFolder folder;
    if (!CatalogBenchReady(state, folder))
        return;
    const std::string bytes = CatalogBenchTemplateBytes(folder.path);
    std::unique_ptr<DD_DragObject> dragged(CatalogBenchLevels());
    double libraryMs = 0, plainMs = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string library = folder.path + "/library" + std::to_string(round);
        const std::string plain = folder.path + "/plain" + std::to_string(round++);
        fscb::create_directories(library);
        fscb::create_directories(plain);
        TB_CatalogAliasNode root("Bench", UT_String(library), true);
        for (int i = 0; i < kCommitted; ++i)
            root.AddChild(new TB_ZarvonixTemplate(&root, UT_String("New " + std::to_string(i) + ".zvx"), *dragged,
                                                  true));
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        root.Commit();
        libraryMs += CatalogBenchMs(start);
        start = std::chrono::steady_clock::now();
        const bool written = CatalogBenchPlainWrite(plain, bytes);
        plainMs += CatalogBenchMs(start);

        state.PauseTiming();
        const bool same = written && !root.HasPendingChanges() && CatalogBenchSameFiles(library, plain);
        std::error_code ignored;
        fscb::remove_all(library, ignored);
        fscb::remove_all(plain, ignored);
        state.ResumeTiming();
        if (!same) {
            state.SkipWithError("the commit and the plain writes left different files");
            return;
        }
    }
    const double n = double(state.iterations());
    state.counters["library_ms"] = libraryMs / n;
    state.counters["plain_ms"] = plainMs / n;
    state.counters["plain_over_library"] = plainMs / libraryMs;
}
BENCHMARK(BM_TemplateCatalogCommit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
