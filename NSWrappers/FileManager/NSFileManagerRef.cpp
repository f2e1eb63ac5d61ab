/*
 * Implements the file manager on POSIX calls behind a stateless handle. Simple queries use stat,
 * lstat and faccessat directly. Copy, link, move and remove walk item trees depth-first through
 * CopyTree and RemoveTree. Each of those operations makes a fresh FMHandler and asks it, through
 * FileManagerProceeds, whether to continue after a failed item; with that handler only removals of
 * items already gone continue. ContentsEqual compares trees, and the recursive permission checks
 * share WalkTest with a per-item test.
 */
#include "FileManager/NSFileManagerRef.h"

#include "FileManager/FMHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Carries no state; every function ignores the handle it is given.
struct NSFileManager {};

namespace {

std::string Str(std::string_view path) { return std::string(path); }

bool Lstat(const std::string& path, struct stat& st) { return ::lstat(path.c_str(), &st) == 0; }

// True only when lstat fails with ENOENT: a dangling link, or a failure such as EACCES, counts as
// not gone.
bool Gone(const std::string& path)
{
    struct stat st;
    return !Lstat(path, st) && errno == ENOENT;
}

// AT_EACCESS checks with the effective user and group IDs; an empty path always fails.
bool Access(std::string_view path, int mode)
{
    return !path.empty() && ::faccessat(AT_FDCWD, Str(path).c_str(), mode, AT_EACCESS) == 0;
}

// Examples: "/a/b/" gives "/a", "/a" gives "/", "a" gives "." and "/" stays "/".
std::string ParentOf(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Names of a folder's entries; false when the folder cannot be listed.
bool ListFolder(const std::string& path, std::vector<std::string>& names)
{
    std::error_code ec;
    fs::directory_iterator it(path, ec), end;
    if (ec)
        return false;
    // increment(ec) turns a failure partway into a false result instead of an exception; names
    // already appended stay in the vector.
    for (; it != end; it.increment(ec)) {
        if (ec)
            return false;
        names.push_back(it->path().filename().string());
    }
    return !ec;
}

// Avoids a doubled slash when the folder is "/".
std::string Join(const std::string& folder, const std::string& name)
{
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

bool CopyTimes(const std::string& path, const struct stat& from)
{
    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    // AT_SYMLINK_NOFOLLOW sets the times of a link itself; callers ignore a failure.
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool CopyRegularFile(const std::string& source, const std::string& destination, const struct stat& st)
{
    std::error_code ec;
    // copy_options::none makes copy_file fail when the destination already exists.
    if (!fs::copy_file(source, destination, fs::copy_options::none, ec) || ec)
        return false;
    CopyTimes(destination, st);
    return true;
}

// Asks the operation's handler whether to go on after `error` at `path`.
bool FileManagerProceeds(const FMHandler& handler, const char* error, const std::string& path)
{
    const PlistValue::Dictionary info{{"Error", PlistValue(error)}, {"Path", PlistValue(path)}};
    return handler.fileManagerShouldProceedAfterError(NSFileManagerRef_defaultManager(), info);
}

// Copies (or, with `link`, hard-links) a tree; an error ends it unless the
// handler lets it go on (the item is then left out).
bool CopyTree(const std::string& source, const std::string& destination, bool link, const FMHandler& handler)
{
    handler.fileManagerWillProcessPath(NSFileManagerRef_defaultManager(), source);
    const char* error = link ? "Error linking" : "Error copying";
    struct stat st;
    // With the default handler every copy or link error stops the whole tree, since only "Error
    // removing" may proceed.
    if (!Lstat(source, st))
        return FileManagerProceeds(handler, error, source);
    // Links are recreated with the same target text in both modes, never followed or hard-linked.
    if (S_ISLNK(st.st_mode)) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(source, ec);
        return (!ec && ::symlink(target.c_str(), destination.c_str()) == 0) ||
               FileManagerProceeds(handler, error, source);
    }
    if (S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        // The owner's rwx bits are added so children can be made inside even when the source
        // folder is read-only. The chmod after the loop then sets the exact mode, setuid, setgid
        // and sticky bits included, which mkdir's umask may have narrowed.
        if (!ListFolder(source, names) || ::mkdir(destination.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0)
            return FileManagerProceeds(handler, error, source);
        for (const auto& name : names)
            if (!CopyTree(Join(source, name), Join(destination, name), link, handler))
                return false;
        ::chmod(destination.c_str(), st.st_mode & 07777);
        // Set last because creating the entries changed the folder's modification time.
        CopyTimes(destination, st);
        return true;
    }
    // Fifos, devices and sockets, like a failed copy or link, go to the handler.
    if (S_ISREG(st.st_mode) && (link ? ::link(source.c_str(), destination.c_str()) == 0
                                     : CopyRegularFile(source, destination, st)))
        return true;
    return FileManagerProceeds(handler, error, source);
}

// Depth-first removal; a failed item stops it unless the handler lets the
// walk go on (an item removed by someone else meanwhile).
bool RemoveTree(const std::string& path, const FMHandler& handler)
{
    handler.fileManagerWillProcessPath(NSFileManagerRef_defaultManager(), path);
    struct stat st;
    // An item already gone reaches the handler, which lets the walk continue.
    if (!Lstat(path, st))
        return FileManagerProceeds(handler, "Error removing", path);
    // lstat is used, so a link to a folder is unlinked, not descended into.
    if (S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        // A listing failure is not checked here; if entries remain, the rmdir fails and goes to
        // the handler.
        ListFolder(path, names);
        for (const auto& name : names)
            if (!RemoveTree(Join(path, name), handler))
                return false;
        return ::rmdir(path.c_str()) == 0 || FileManagerProceeds(handler, "Error removing", path);
    }
    return ::unlink(path.c_str()) == 0 || FileManagerProceeds(handler, "Error removing", path);
}

bool SameFileBytes(const std::string& a, const std::string& b)
{
    FILE* fa = std::fopen(a.c_str(), "rb");
    // The second file opens only when the first did; both must open for a true result.
    FILE* fb = fa ? std::fopen(b.c_str(), "rb") : nullptr;
    bool equal = fa && fb;
    char bufA[8192], bufB[8192];
    while (equal) {
        const size_t na = std::fread(bufA, 1, sizeof bufA, fa);
        const size_t nb = std::fread(bufB, 1, sizeof bufB, fb);
        // Equal chunks continue; two zero-length reads mean both files ended together.
        if (na != nb || std::memcmp(bufA, bufB, na) != 0)
            equal = false;
        else if (na == 0)
            break;
    }
    if (fa)
        std::fclose(fa);
    if (fb)
        std::fclose(fb);
    return equal;
}

bool ContentsEqual(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    // Both items must exist and be of the same type, judged by lstat without following links.
    if (!Lstat(a, sa) || !Lstat(b, sb) || (sa.st_mode & S_IFMT) != (sb.st_mode & S_IFMT))
        return false;
    if (S_ISLNK(sa.st_mode)) {
        std::error_code ea, eb;
        // Links match when their target texts are equal, whatever they point to.
        return fs::read_symlink(a, ea) == fs::read_symlink(b, eb) && !ea && !eb;
    }
    if (S_ISDIR(sa.st_mode)) {
        std::vector<std::string> na, nb;
        if (!ListFolder(a, na) || !ListFolder(b, nb))
            return false;
        // Sorted because listing order differs between folders; {b, a} and {a, b} then compare
        // equal when each pair of entries does.
        std::sort(na.begin(), na.end());
        std::sort(nb.begin(), nb.end());
        if (na != nb)
            return false;
        for (const auto& name : na)
            if (!ContentsEqual(Join(a, name), Join(b, name)))
                return false;
        return true;
    }
    // Regular files match on size first, then byte by byte; any other type never matches.
    return S_ISREG(sa.st_mode) && sa.st_size == sb.st_size && SameFileBytes(a, b);
}

using ItemTest = std::function<bool(const std::string&)>;

// One depth-first walk: a folder must be searchable, every other item
// must pass `fileTest`. Links below the top are items, never followed,
// so a link cycle cannot trap the walk.
bool WalkTest(const std::string& path, bool top, const ItemTest& fileTest, std::string* failingPath)
{
    struct stat st;
    // The top item is followed through a link with stat; a missing item passes.
    const bool found = top ? ::stat(path.c_str(), &st) == 0 : Lstat(path, st);
    if (!found)
        return true;
    if (S_ISDIR(st.st_mode)) {
        // A folder is judged only by being searchable; fileTest never sees it, and its entries are
        // tested below.
        if (!Access(path, X_OK)) {
            if (failingPath)
                *failingPath = path;
            return false;
        }
        std::vector<std::string> names;
        ListFolder(path, names);
        for (const auto& name : names)
            if (!WalkTest(Join(path, name), false, fileTest, failingPath))
                return false;
        return true;
    }
    if (!fileTest(path)) {
        if (failingPath)
            *failingPath = path;
        return false;
    }
    return true;
}

bool IsDeletable(const std::string& path)
{
    struct stat item;
    if (!Lstat(path, item))
        return false;
    const std::string parent = ParentOf(path);
    // Removal needs write and search access to the parent, not to the item itself; "/" is never
    // deletable.
    if (path == "/" || !Access(parent, W_OK | X_OK))
        return false;
    struct stat folder;
    if (::stat(parent.c_str(), &folder) != 0)
        return false;
    const uid_t me = ::geteuid();
    // A sticky folder (like /tmp) lets only owners remove what it holds.
    if ((folder.st_mode & S_ISVTX) && me != 0 && item.st_uid != me && folder.st_uid != me)
        return false;
    return true;
}

// Copies (or links) an existing item to a path that names nothing yet.
bool CopyToNewPath(std::string_view source, std::string_view destination, bool link)
{
    struct stat st;
    const std::string from = Str(source), to = Str(destination);
    // A destination that names anything, even a dangling link, refuses the copy before any work
    // starts.
    if (!Lstat(from, st) || to.empty() || !Gone(to))
        return false;
    return CopyTree(from, to, link, *FMHandler::defaultHandler());
}

} // namespace

NSFileManagerRef NSFileManagerRef_defaultManager()
{
    // One static object, so every call returns the same address.
    static NSFileManager manager;
    return &manager;
}

std::string NSFileManagerRef_currentDirectoryPath(NSFileManagerRef)
{
    std::error_code ec;
    const auto path = fs::current_path(ec);
    // Empty when the current folder cannot be read.
    return ec ? std::string() : path.string();
}

bool NSFileManagerRef_changeCurrentDirectoryPath(NSFileManagerRef, std::string_view path)
{
    return !path.empty() && ::chdir(Str(path).c_str()) == 0;
}

bool NSFileManagerRef_fileExistsAtPath(NSFileManagerRef, std::string_view path)
{
    struct stat st;
    // stat follows links, so a dangling link reports false here.
    return !path.empty() && ::stat(Str(path).c_str(), &st) == 0;
}

bool NSFileManagerRef_isDirectory(NSFileManagerRef, std::string_view path)
{
    struct stat st;
    return !path.empty() && ::stat(Str(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NSFileManagerRef_isReadableFileAtPath(NSFileManagerRef, std::string_view path) { return Access(path, R_OK); }
bool NSFileManagerRef_isWritableFileAtPath(NSFileManagerRef, std::string_view path) { return Access(path, W_OK); }
bool NSFileManagerRef_isExecutableFileAtPath(NSFileManagerRef, std::string_view path) { return Access(path, X_OK); }

bool NSFileManagerRef_isDeletableFileAtPath(NSFileManagerRef, std::string_view path)
{
    return !path.empty() && IsDeletable(Str(path));
}

bool NSFileManagerRef_contentsEqualAtPath(NSFileManagerRef, std::string_view path, std::string_view otherPath)
{
    return ContentsEqual(Str(path), Str(otherPath));
}

bool NSFileManagerRef_linkPath(NSFileManagerRef, std::string_view source, std::string_view destination)
{
    return CopyToNewPath(source, destination, true);
}

bool NSFileManagerRef_copyPath(NSFileManagerRef, std::string_view source, std::string_view destination)
{
    return CopyToNewPath(source, destination, false);
}

bool NSFileManagerRef_movePath(NSFileManagerRef, std::string_view source, std::string_view destination)
{
    // A missing source fails the rename itself.
    const std::string from = Str(source), to = Str(destination);
    if (from.empty() || to.empty())
        return false;
    // RENAME_NOREPLACE refuses an existing destination atomically; that EEXIST ends in false
    // below.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // File systems without the no-replace rename: check, then rename.
        if (!Gone(to))
            return false;
        if (::rename(from.c_str(), to.c_str()) == 0)
            return true;
        error = errno;
    }
    // Only EXDEV, source and destination on different file systems, leads to copy-then-remove; any
    // other error fails the move.
    if (error != EXDEV)
        return false;
    const std::unique_ptr<FMHandler> handler = FMHandler::defaultHandler();
    if (!CopyTree(from, to, false, *handler)) {
        // The half-made copy is ours alone: the destination was free.
        RemoveTree(to, *handler);
        return false;
    }
    // If removing the source fails, the move returns false with the copy left in place.
    return RemoveTree(from, *handler);
}

bool NSFileManagerRef_removeFileAtPath(NSFileManagerRef, std::string_view path)
{
    return !path.empty() && RemoveTree(Str(path), *FMHandler::defaultHandler());
}

bool NSFileManagerRef_createDirectoryAtPath(NSFileManagerRef fm, std::string_view path)
{
    struct stat st;
    const std::string p = Str(path);
    if (p.empty())
        return false;
    // An existing path succeeds only if it is, or links to, a folder; missing parents are not
    // made, and a new folder gets 0777 less the umask.
    if (::stat(p.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    return ::mkdir(p.c_str(), 0777) == 0;
}

bool NSFileManagerRef_createFileAtPath(NSFileManagerRef, std::string_view path)
{
    if (path.empty())
        return false;
    // O_TRUNC empties an existing file, and 0666 less the umask applies to a new one.
    const int fd = ::open(Str(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

std::optional<std::vector<std::uint8_t>> NSFileManagerRef_contentsAtPath(NSFileManagerRef, std::string_view path)
{
    const int fd = path.empty() ? -1 : ::open(Str(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    for (;;) {
        // Reads until end of file, retrying on EINTR; a folder fails the read and gives empty,
        // while an empty file gives an empty vector.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

std::string NSFileManagerRef_pathContentOfSymbolicLinkAtPath(NSFileManagerRef, std::string_view path)
{
    std::error_code ec;
    const auto target = fs::read_symlink(Str(path), ec);
    // Empty when the path is not a link or cannot be read.
    return ec ? std::string() : target.string();
}

bool NSFileManagerRef_createSymbolicLinkAtPath(NSFileManagerRef, std::string_view path, std::string_view target)
{
    // The target text is stored as given and need not exist.
    return !path.empty() && ::symlink(Str(target).c_str(), Str(path).c_str()) == 0;
}

std::optional<NSFileDate> NSFileManagerRef_fileModificationDate(NSFileManagerRef, std::string_view path)
{
    struct stat st;
    // lstat gives a link's own time. Seconds plus nanoseconds since the Unix epoch are cast to the
    // date's duration, truncating if that duration is coarser.
    if (!Lstat(Str(path), st))
        return std::nullopt;
    const auto since = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
    return NSFileDate(std::chrono::duration_cast<NSFileDate::duration>(since));
}

std::uint64_t NSFileManagerRef_fileSize(NSFileManagerRef, std::string_view path)
{
    struct stat st;
    // A link's own size; 0 on failure, the same as for an empty file.
    return Lstat(Str(path), st) ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::string NSFileManagerRef_fileSystemRepresentation(NSFileManagerRef, std::string_view path) { return Str(path); }

std::string NSFileManagerRef_stringWithFileSystemRepresentation(NSFileManagerRef, const char* bytes, std::size_t length)
{
    // All `length` bytes are kept, embedded NULs included; a null pointer gives an empty string.
    return bytes ? std::string(bytes, length) : std::string();
}

std::int64_t NSFileManagerRef_freeSpace(NSFileManagerRef, std::string_view path)
{
    struct statvfs vfs;
    if (path.empty() || ::statvfs(Str(path).c_str(), &vfs) != 0)
        return -1;
    // Blocks free to unprivileged users times the fragment size, e.g. 1000 × 4096 = 4096000 bytes;
    // -1 on failure.
    return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

bool NSFileManagerRef_isRecursivelyDeletable(NSFileManagerRef, std::string_view path, std::string* failingPath)
{
    // Cleared first, so it stays empty when nothing fails and otherwise names the first failing
    // item.
    if (failingPath)
        failingPath->clear();
    return WalkTest(Str(path), true, IsDeletable, failingPath);
}

bool NSFileManagerRef_isRecursivelyDeletableFileAtPath(NSFileManagerRef fm, std::string_view path)
{
    return NSFileManagerRef_isRecursivelyDeletable(fm, path, nullptr);
}

bool NSFileManagerRef_isRecursivelyReadableFileAtPath(NSFileManagerRef, std::string_view path)
{
    // Files need read access; folders need only be searchable.
    return WalkTest(Str(path), true, [](const std::string& p) { return Access(p, R_OK); }, nullptr);
}

bool NSFileManagerRef_isRecursivelyWritableFileAtPath(NSFileManagerRef, std::string_view path)
{
    return WalkTest(Str(path), true, [](const std::string& p) { return Access(p, W_OK); }, nullptr);
}
