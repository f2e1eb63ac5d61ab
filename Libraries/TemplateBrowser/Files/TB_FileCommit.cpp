/*
 * Writes and moves files at a commit so that no existing name is taken over. New bytes go to a
 * hidden temporary file in the target folder, are flushed, and are linked to the target only when
 * that name is free. Before each step the test hook is asked, and it can make the step fail with
 * an errno. Errors come back as errno values, with 0 for success.
 */
#include "Files/TB_FileCommit.h"

#include "FileManager/NSFileManagerRef.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// There is one hook for the process, kept in a function-local static so it exists at first use; an
// empty function means no faults.
TB_FileFaultHook& FaultHook()
{
    static TB_FileFaultHook hook;
    return hook;
}

int Fault(TB_FileStep step, const std::string& path)
{
    const TB_FileFaultHook& hook = FaultHook();
    return hook ? hook(step, path) : 0;
}

// "a/b.zvx" gives "a", "/b.zvx" gives "/", and a bare "b.zvx" gives ".".
std::string FolderOf(const std::string& path)
{
    const size_t cut = path.rfind('/');
    if (cut == std::string::npos)
        return ".";
    return cut == 0 ? std::string("/") : path.substr(0, cut);
}

std::string NameOf(const std::string& path)
{
    const size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Loops until every byte is written, retrying on EINTR. A write that returns 0 is reported as EIO,
// so the loop cannot spin.
int WriteAll(int fd, const uint8_t* bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Puts the finished file at its name without replacing anything: a hard
// link fails when the name is taken; a file system without hard links gets
// the no-replace rename instead.
int PlaceWithoutReplacing(const std::string& temporary, const std::string& path)
{
    if (::link(temporary.c_str(), path.c_str()) == 0)
        return 0;
    // Any other error, such as EEXIST for a taken name, is returned without trying the rename.
    const int error = errno;
    if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EMLINK)
        return error;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

} // namespace

TB_FileFaultHook TB_SetFileFaultHook(TB_FileFaultHook hook)
{
    TB_FileFaultHook previous = std::move(FaultHook());
    FaultHook() = std::move(hook);
    return previous;
}

int TB_WriteNewFile(const UT_String& path, const uint8_t* bytes, size_t size)
{
    const std::string& target = path.str();
    if (int error = Fault(TB_FileStep::kCreate, target))
        return error;
    // Hidden, so a scan that runs meanwhile never lists it.
    std::string temporary = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    // "/t/a.zvx" gets "/t/.a.zvx.XXXXXX". mkostemp rewrites the six X's in place, so the name
    // needs a writable, NUL-ended buffer and is read back afterwards.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    temporary = name.data();
    // Closes the descriptor when it is still open and removes the temporary file, so a failed step
    // leaves nothing behind.
    auto fail = [&temporary](int fdToClose, int error) {
        if (fdToClose >= 0)
            ::close(fdToClose);
        ::unlink(temporary.c_str());
        return error;
    };
    int error = Fault(TB_FileStep::kWrite, target);
    if (!error)
        error = WriteAll(fd, bytes, size);
    if (error)
        return fail(fd, error);
    error = Fault(TB_FileStep::kFlush, target);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (error)
        return fail(fd, error);
    ::fchmod(fd, 0666 & ~[] {
        // mkostemp makes the file 0600; this widens it to 0666 less the umask, the mode a plain
        // create would give. umask can only be read by setting it, so it is set to 0 and put back.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }());
    if (::close(fd) != 0)
        return fail(-1, errno);
    error = Fault(TB_FileStep::kMove, target);
    if (!error)
        error = PlaceWithoutReplacing(temporary, target);
    // After a link the temporary name is a second name of the placed file;
    // after a rename it is gone already.
    ::unlink(temporary.c_str());
    return error;
}

int TB_MoveToFreeName(const UT_String& from, const UT_String& to)
{
    if (int error = Fault(TB_FileStep::kMove, to.str()))
        return error;
    // errno is cleared so that a false result that sets no errno is reported as EEXIST.
    errno = 0;
    if (NSFileManagerRef_movePath(NSFileManagerRef_defaultManager(), from.str(), to.str()))
        return 0;
    return errno ? errno : EEXIST;
}

bool TB_FileHolds(const UT_String& path, const uint8_t* bytes, size_t size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // A size mismatch, or anything but a regular file, fails before a byte is read; a 0-byte file
    // matches 0 bytes at once.
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) == size;
    std::vector<uint8_t> buffer(64 * 1024);
    size_t done = 0;
    while (same && done < size) {
        const ssize_t n = ::read(fd, buffer.data(), std::min(buffer.size(), size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes before size is reached means the file is shorter now, and it no longer
        // matches.
        if (n <= 0 || std::memcmp(buffer.data(), bytes + done, static_cast<size_t>(n)) != 0)
            same = false;
        else
            done += static_cast<size_t>(n);
    }
    ::close(fd);
    return same;
}

int TB_RemoveEmptyFolder(const UT_String& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(info.st_mode))
        return ::unlink(path.c_str()) == 0 ? 0 : errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    // rmdir may report a non-empty folder as EEXIST or as ENOTEMPTY; both come back as ENOTEMPTY.
    return ::rmdir(path.c_str()) == 0 ? 0 : (errno == EEXIST ? ENOTEMPTY : errno);
}

bool TB_IsSymbolicLink(const UT_String& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}
