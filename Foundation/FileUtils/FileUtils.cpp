/*
 * Path utilities built on POSIX calls, std::filesystem and the shared file manager. The path-text
 * functions hand over to PathText. Folder scans go through FilesOf, which stats each entry through
 * links and drops folders. Temporary names count up from the seconds since 2001 and rely on O_EXCL
 * or mkdir failing with EEXIST to find a free name. Aliases are symbolic links, resolved one hop
 * at a time.
 */
#include "FileUtils/FileUtils.h"

#include "FileManager/NSFileManagerRef.h"
#include "FileManager/NSTemporaryDirectory.h"
#include "String/PathText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Seconds from 1 January 1970 to 1 January 2001, the reference date of the
// temporary names.
constexpr long long kReferenceDateOffset = 978307200;
// Enough tries for any real folder; keeps a folder full of our names (or
// one that cannot be written) from spinning for ever.
constexpr int kMaxTempNameTries = 100000;
// Alias resolution stops at any path this long or longer.
constexpr size_t kMaxResolvedPath = 2048;

// A separator is added only when it is missing, so "a/" and "a" both join to "a/name", and an
// empty folder gives "/name".
std::string Join(std::string_view folder, std::string_view name)
{
    std::string s(folder);
    if (s.empty() || s.back() != '/')
        s += '/';
    return s + std::string(name);
}

// The value is negative only when the clock is set before 2001.
long long SecondsSinceReferenceDate() { return static_cast<long long>(std::time(nullptr)) - kReferenceDateOffset; }

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat is used, so a dangling link still counts as a taken name.
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(std::string_view path)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct FolderEntry {
    std::string path;
    std::string name;
    struct stat st;
};

// The files of a folder, followed through links; folders and entries that
// do not exist (dangling links) are left out.
std::vector<FolderEntry> FilesOf(std::string_view folder)
{
    std::vector<FolderEntry> files;
    std::error_code ec;
    fs::directory_iterator it(std::string(folder), ec), end;
    // Iteration stops quietly at the first error and keeps the files found so far; a folder that
    // cannot be read gives an empty list.
    for (; !ec && it != end; it.increment(ec)) {
        FolderEntry entry;
        entry.name = it->path().filename().string();
        entry.path = Join(folder, entry.name);
        // stat follows the link. A failed stat, such as on a dangling link, or a folder skips the
        // entry.
        if (::stat(entry.path.c_str(), &entry.st) != 0 || S_ISDIR(entry.st.st_mode))
            continue;
        files.push_back(std::move(entry));
    }
    return files;
}

bool Later(const struct timespec& a, const struct timespec& b)
{
    // Equal times count as later, so of two matching files the one listed later wins. For example,
    // (4 s, 999 ns) against (5 s, 0 ns) is false.
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

std::u16string::size_type Utf16Length(std::string_view text)
{
    size_t units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only lead bytes are counted: continuation bytes of the form 10xxxxxx are skipped, and a
        // lead byte of 0xF0 or above starts a four-byte sequence that takes two UTF-16 units. For
        // example, "a", "é" and an emoji count 1 + 1 + 2 = 4.
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1; // four-byte sequences are surrogate pairs
    }
    return units;
}

} // namespace

// The path rules are the value string's own (PathText), so that both
// layers split paths alike.
std::string FileUtils_GetPathExtension(std::string_view path) { return PathText::Extension(path); }

std::string FileUtils_GetLastPathComponent(std::string_view path, bool keepExtension)
{
    const std::string component = PathText::LastComponent(path);
    return keepExtension ? component : PathText::DeletingExtension(component);
}

std::string FileUtils_DeleteLastPathComponent(std::string_view path) { return PathText::DeletingLastComponent(path); }

std::string FileUtils_ReplacePathExtension(std::string_view path, std::string_view extension)
{
    const std::string bare = PathText::DeletingExtension(path);
    // An empty extension only strips the old one. If PathText refuses to append, the stripped path
    // is returned.
    if (extension.empty())
        return bare;
    return PathText::AppendingExtension(bare, extension).value_or(bare);
}

std::string FileUtils_AddTrailingSlash(std::string_view path)
{
    std::string s(path);
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

std::string FileUtils_StandardizePath(std::string_view path) { return PathText::Standardizing(path); }

bool FileUtils_FileExists(std::string_view path)
{
    // The path is standardized first, so "~" and ".." are resolved before the file manager looks.
    return NSFileManagerRef_fileExistsAtPath(NSFileManagerRef_defaultManager(), FileUtils_StandardizePath(path));
}

std::optional<std::string> FileUtils_FindNewestFile(std::string_view folder, std::string_view extension)
{
    std::optional<std::string> newest;
    struct timespec newestTime {};
    for (const auto& file : FilesOf(folder)) {
        // Dot-files are skipped before the extension test, and the comparison is exact, so case
        // matters.
        if (file.name[0] == '.' || FileUtils_GetPathExtension(file.name) != extension)
            continue;
        // The !newest test lets the first match win whatever its time.
        if (!newest || Later(file.st.st_mtim, newestTime)) {
            newest = file.path;
            newestTime = file.st.st_mtim;
        }
    }
    return newest;
}

void FileUtils_RemoveFilesExcept(std::string_view folder, std::string_view name)
{
    for (const auto& file : FilesOf(folder))
        if (file.name != name)
            NSFileManagerRef_removeFileAtPath(NSFileManagerRef_defaultManager(), file.path);
}

std::string FileUtils_MakeTempFilePath(std::string_view templatePath, std::optional<std::string_view> folder, bool create)
{
    // An empty folder text means there is no place for the file, so the result is "".
    const std::string where = folder ? std::string(*folder) : NSTemporaryDirectory();
    if (where.empty())
        return {};
    const std::string extension = FileUtils_GetPathExtension(templatePath);
    // n starts at the current seconds since 2001 and goes up by one for each taken name. For
    // example, with zvq100.txt and zvq101.txt present, zvq102.txt comes back.
    long long n = SecondsSinceReferenceDate();
    for (int tries = 0; tries < kMaxTempNameTries; ++tries, ++n) {
        std::string path = Join(where, "zvq" + std::to_string(n));
        if (!extension.empty()) {
            path += '.';
            path += extension;
        }
        // Without create, the name is only tested with lstat and nothing is made.
        if (!create) {
            if (!Exists(path))
                return path;
            continue;
        }
        // O_EXCL fails with EEXIST on any existing entry, a link included, so a returned file was
        // made by this call. Mode 0600 leaves it to its owner.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Any error other than a taken name, such as no permission or a missing folder, ends the
        // search at once.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

std::string FileUtils_MakeTempFolder()
{
    const std::string where = NSTemporaryDirectory();
    if (where.empty())
        return {};
    long long n = SecondsSinceReferenceDate();
    for (int tries = 0; tries < kMaxTempNameTries; ++tries, ++n) {
        const std::string path = Join(where, "ZvqDir" + std::to_string(n));
        // mkdir fails the same way: EEXIST moves on to the next number, and any other error gives
        // up.
        if (::mkdir(path.c_str(), 0700) == 0)
            return path;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

bool FileUtils_CopyOrMovePath(std::string_view destination, std::string_view source, bool move)
{
    const auto fm = NSFileManagerRef_defaultManager();
    // The order of the arguments flips here, because the file manager takes the source first.
    return move ? NSFileManagerRef_movePath(fm, source, destination) : NSFileManagerRef_copyPath(fm, source, destination);
}

bool FileUtils_RemovePath(std::string_view path)
{
    return NSFileManagerRef_removeFileAtPath(NSFileManagerRef_defaultManager(), path);
}

int FileUtils_CreateEmptyFile(std::string_view path)
{
    // The manager's boolean becomes the 0 or -1 status that callers expect.
    return NSFileManagerRef_createFileAtPath(NSFileManagerRef_defaultManager(), path) ? 0 : -1;
}

int FileUtils_MakeFSRef(std::string_view path, FSRef* ref)
{
    struct stat st;
    const std::string p(path);
    // An empty path gives ENOENT without a system call. The reference is filled only after stat
    // succeeds, so a failure leaves it as it was.
    if (p.empty())
        return ENOENT;
    if (::stat(p.c_str(), &st) != 0)
        return errno;
    if (ref)
        ref->path = p;
    return 0;
}

bool FileUtils_IsValidFileName(std::string_view name)
{
    // The dot is among the refused characters, so any name with an extension fails. An empty name
    // has zero units and passes.
    return Utf16Length(name) <= 1024 && name.find_first_of("\\/:*?\"<>|.") == std::string_view::npos;
}

bool FileUtils_IsAliasFile(std::string_view path, bool* isFolder)
{
    struct stat st;
    // lstat reads the link itself, so for a link isFolder is always false, since a link's own mode
    // is never a folder.
    if (path.empty() || ::lstat(std::string(path).c_str(), &st) != 0)
        return false;
    if (isFolder)
        *isFolder = S_ISDIR(st.st_mode);
    return S_ISLNK(st.st_mode);
}

std::optional<std::string> FileUtils_ResolveAlias(std::string_view path)
{
    std::string current(path);
    // The kernel's own limit on links in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (current.empty() || current.size() >= kMaxResolvedPath || ::lstat(current.c_str(), &st) != 0)
            return std::nullopt;
        if (!S_ISLNK(st.st_mode))
            return current;
        std::error_code ec;
        const fs::path target = fs::read_symlink(current, ec);
        if (ec)
            return std::nullopt;
        // A relative target is taken from the link's folder and folded by text; for example,
        // /a/b/l pointing to ../c becomes /a/c.
        current = target.is_absolute() ? target.string() : (fs::path(current).parent_path() / target).lexically_normal().string();
    }
    // More than 40 hops is treated as a loop or a broken chain.
    return std::nullopt;
}

bool FileUtils_SetPackageFlag(std::string_view folder) { return IsFolder(folder); }

bool FileUtils_ClearPackageFlag(std::string_view folder) { return IsFolder(folder); }

bool FileUtils_IsPackage(std::string_view folder)
{
    // Both tests must hold, so a plain file named x.zvpd is not a package.
    return IsFolder(folder) && FileUtils_GetPathExtension(folder) == "zvpd";
}

namespace {

// The process's umask, read without changing it when the system tells it.
mode_t FileUtilsCurrentUmask()
{
    // Reading /proc avoids umask's set-and-restore, which changes the mask for every thread of the
    // process for a moment.
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return mode_t(mask);
    }
    // As a fallback the mask can be read only by setting it, so it is set to 0 and put back at
    // once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

unsigned FileUtils_ModeForReplacing(std::string_view target, bool folder)
{
    struct stat existing {};
    // The existing mode is kept only when the target is of the kind asked for; a file where a
    // folder is wanted falls to the umask default.
    if (::stat(std::string(target).c_str(), &existing) == 0 && S_ISDIR(existing.st_mode) == folder)
        return unsigned(existing.st_mode & 07777);
    // For example, umask 022 gives 0644 for a file and 0755 for a folder.
    return unsigned((folder ? 0777 : 0666) & ~FileUtilsCurrentUmask());
}
