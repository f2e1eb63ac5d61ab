// Reads arbitrary bytes as the "save.log" that an interrupted save left in a
// project folder, and checks it the way the open does before acting on it:
// read, then confined to the folder. The folder holds a project's files and
// links that lead out of it (to a sibling folder, to its parent, into a
// loop). A journal that passes the check must name only paths that, with
// every link followed, lie strictly inside the folder; this is verified
// here by walking each path component by component. A crash, a leak, or a
// passing journal that reaches outside is a finding.

#include "Storage/DB_SaveLog.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Folder {
    std::string base;     // removed at exit
    std::string project;  // the project folder, as the open names it
    std::string real;     // the same with every link resolved
    std::string journal;
};

void WriteText(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        std::abort();
    if (!text.empty() && ::write(fd, text.data(), text.size()) != ssize_t(text.size()))
        std::abort();
    ::close(fd);
}

const Folder& TheFolder()
{
    // Never destroyed: the folder's removal at exit needs its path.
    static const Folder* const folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/quenlo-savelog-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        auto* made = new Folder;
        made->base = pattern;
        made->project = made->base + "/Film.zvpd";
        fs::create_directories(made->project + "/Scene-001/Drawing");
        fs::create_directories(made->base + "/outside");
        WriteText(made->project + "/Film.zvp", "archive");
        WriteText(made->project + "/Scene-001/Drawing/Ink-1.zvd", "drawing");
        WriteText(made->base + "/outside/precious", "keep");
        fs::create_directory_symlink("../outside", made->project + "/link");
        fs::create_directory_symlink("..", made->project + "/up");
        fs::create_directory_symlink(".", made->project + "/here");
        fs::create_symlink("loop", made->project + "/loop");
        fs::create_symlink("/", made->project + "/root");
        made->real = fs::canonical(made->project).string();
        made->journal = made->project + "/save.log";
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(TheFolder().base, ignored);
        });
        return made;
    }();
    return *folder;
}

// The path with every link followed, component by component (links inside
// links too); components past the first missing one are taken as written.
// Empty when the walk does not end (a loop).
std::string Resolve(const std::string& path)
{
    std::vector<std::string> pending;  // components still to walk, last first
    std::string current;               // resolved so far, "" for the root
    const auto push = [&pending](const std::string& text) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t slash = text.find('/', start);
            const std::size_t end = slash == std::string::npos ? text.size() : slash;
            if (end > start)
                parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    };
    push(path);
    bool missing = false;
    for (int links = 0; !pending.empty();) {
        const std::string part = pending.back();
        pending.pop_back();
        if (part == ".")
            continue;
        if (part == "..") {
            current.erase(current.empty() ? 0 : current.rfind('/'));
            continue;
        }
        const std::string next = current + "/" + part;
        struct stat st {};
        if (missing || ::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            // Lexical from here on, as nothing below a missing name exists.
            missing = missing || ::lstat(next.c_str(), &st) != 0;
            current = next;
            continue;
        }
        if (++links > 64)
            return std::string();
        char target[PATH_MAX];
        const ssize_t length = ::readlink(next.c_str(), target, sizeof target);
        if (length <= 0 || std::size_t(length) >= sizeof target)
            return std::string();
        const std::string text(target, std::size_t(length));
        if (text.front() == '/')
            current.clear();
        push(text);
    }
    return current.empty() ? "/" : current;
}

bool StrictlyInside(const std::string& path, const std::string& root)
{
    const std::string resolved = Resolve(path);
    return resolved.size() > root.size() + 1 && resolved.compare(0, root.size(), root) == 0 &&
           resolved[root.size()] == '/';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Folder& folder = TheFolder();
    WriteText(folder.journal, std::string(reinterpret_cast<const char*>(data), size));

    DB_SaveLog log;
    if (!log.Read(UT_String(std::string_view(folder.journal))))
        return 0;
    if (!log.IsConfinedTo(UT_String(std::string_view(folder.project))))
        return 0;
    for (const DB_SaveLog::Entry& entry : log.GetEntries()) {
        if (!StrictlyInside(entry.second.str(), folder.real))
            __builtin_trap();
        const bool hasFirst = entry.operation == DB_SaveLog::kNewFile || entry.operation == DB_SaveLog::kRename;
        if (hasFirst ? !StrictlyInside(entry.first.str(), folder.real) : !entry.first.str().empty())
            __builtin_trap();
    }
    return 0;
}
