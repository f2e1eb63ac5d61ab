#include "Storage/DB_FileOps.h"

#include "FileManager/NSFileManagerRef.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Failed(const std::string& path, std::string* failing)
{
    if (failing)
        *failing = path;
    return false;
}

// Closes on every path out.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Runs `call` on a descriptor of the path, again when a signal cut it short.
template <typename Call>
bool OnDescriptor(const std::string& path, int flags, Call call)
{
    Descriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (fd.Get() < 0)
        return false;
    int result;
    do
        result = call(fd.Get());
    while (result != 0 && errno == EINTR);
    return result == 0 && fd.Close();
}

bool SyncPath(const std::string& path, int flags)
{
    return OnDescriptor(path, flags, [](int fd) { return ::fsync(fd); });
}

// Whether the file's bytes are known to be written back without error:
// after a pass of syncfs they are, unless writing them back failed. That
// error stays with the file until someone asks for it, and only the save
// opens its new files, while the file system's own record of the error may
// already have gone to another program's syncfs. Waiting on pages already
// written costs no I/O and no cache flush.
bool WrittenBack(const std::string& path)
{
    return OnDescriptor(path, O_RDONLY, [](int fd) {
        return ::sync_file_range(fd, 0, 0,
                                 SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    });
}

// The fall-back: each file flushed alone, its bytes and what is needed to
// read them back.
bool FlushAlone(const std::string& path)
{
    return OnDescriptor(path, O_RDONLY, [](int fd) { return ::fdatasync(fd); });
}

// Flushes the paths with one syncfs(2) per file system they are on: it
// writes back everything dirty there and flushes the disk's cache once,
// instead of once per path. It reports a write-back error of that file
// system that no one has been told of yet, ours or another program's.
// `settle` (path, whether that pass succeeded) then makes sure of each path.
template <typename Settle>
bool SyncTogether(const std::vector<std::string>& paths, int openFlags, std::string* failing, Settle settle)
{
    std::map<dev_t, std::vector<const std::string*>> byFileSystem;
    for (const std::string& path : paths) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0)
            return Failed(path, failing);
        byFileSystem[st.st_dev].push_back(&path);
    }
    for (const auto& [fileSystem, group] : byFileSystem) {
        const bool together = OnDescriptor(*group.front(), openFlags, [](int fd) { return ::syncfs(fd); });
        for (const std::string* path : group)
            if (!settle(*path, together))
                return Failed(*path, failing);
    }
    return true;
}

class DiskFileOps final : public DB_FileOps {
public:
    bool Exists(const std::string& path) override
    {
        return NSFileManagerRef_fileExistsAtPath(NSFileManagerRef_defaultManager(), path);
    }
    bool IsDirectory(const std::string& path) override
    {
        return NSFileManagerRef_isDirectory(NSFileManagerRef_defaultManager(), path);
    }
    bool IsWritable(const std::string& path) override
    {
        return NSFileManagerRef_isWritableFileAtPath(NSFileManagerRef_defaultManager(), path);
    }
    bool IsRecursivelyDeletable(const std::string& path, std::string* failing) override
    {
        return NSFileManagerRef_isRecursivelyDeletable(NSFileManagerRef_defaultManager(), path, failing);
    }

    std::optional<std::string> ReadFile(const std::string& path, std::size_t limit) override
    {
        // A journal that is a named pipe must not block the open.
        Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        struct stat st;
        if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            static_cast<std::size_t>(st.st_size) > limit)
            return std::nullopt;
        std::string bytes;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                return bytes;
            if (bytes.size() + static_cast<std::size_t>(n) > limit)
                return std::nullopt;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }

    std::vector<std::string> ListPlainFiles(const std::string& folder) override
    {
        std::vector<std::string> names;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            // The kind the folder's entry gives, where the file system keeps
            // it; asked of the file itself otherwise.
            struct stat st;
            const bool plain = entry->d_type == DT_UNKNOWN
                                   ? ::lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)
                                   : entry->d_type == DT_REG;
            if (plain)
                names.push_back(name);
        }
        ::closedir(dir);
        return names;
    }

    bool CreateFolder(const std::string& path) override
    {
        return NSFileManagerRef_createDirectoryAtPath(NSFileManagerRef_defaultManager(), path);
    }

    bool WriteFile(const std::string& path, std::string_view bytes) override
    {
        Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (fd.Get() < 0)
            return false;
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd.Get(), bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return fd.Close();
    }

    bool SyncFile(const std::string& path) override { return SyncPath(path, O_RDONLY); }
    bool SyncFolder(const std::string& path) override { return SyncPath(path, O_RDONLY | O_DIRECTORY); }

    // One syncfs per file system the files are on; where it fails (a file
    // system without it, or a write-back error that may not be ours) each
    // file is flushed alone, which tells whether ours reached the disk.
    bool SyncFiles(const std::vector<std::string>& paths, std::string* failing) override
    {
        return SyncTogether(paths, O_RDONLY, failing, [](const std::string& path, bool together) {
            return (together && WrittenBack(path)) || FlushAlone(path);
        });
    }
    // A folder's entries are the file system's own records: a pass of
    // syncfs commits them, and a journalling file system that failed to
    // commit them fails every later syncfs too.
    bool SyncFolders(const std::vector<std::string>& paths, std::string* failing) override
    {
        return SyncTogether(paths, O_RDONLY | O_DIRECTORY, failing, [](const std::string& path, bool together) {
            return together || SyncPath(path, O_RDONLY | O_DIRECTORY);
        });
    }

    bool Move(const std::string& from, const std::string& to) override
    {
        return NSFileManagerRef_movePath(NSFileManagerRef_defaultManager(), from, to);
    }
    bool Replace(const std::string& from, const std::string& to) override
    {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    bool Remove(const std::string& path) override
    {
        return NSFileManagerRef_removeFileAtPath(NSFileManagerRef_defaultManager(), path);
    }
};

DB_FileOps* gOps = nullptr;

} // namespace

bool DB_FileOps::SyncFiles(const std::vector<std::string>& paths, std::string* failing)
{
    for (const std::string& path : paths)
        if (!SyncFile(path))
            return Failed(path, failing);
    return true;
}

bool DB_FileOps::SyncFolders(const std::vector<std::string>& paths, std::string* failing)
{
    for (const std::string& path : paths)
        if (!SyncFolder(path))
            return Failed(path, failing);
    return true;
}

DB_FileOps& DB_DiskFileOps()
{
    static DiskFileOps disk;
    return disk;
}

DB_FileOps& DB_GetFileOps() { return gOps ? *gOps : DB_DiskFileOps(); }

DB_FileOps* DB_SetFileOps(DB_FileOps* ops)
{
    DB_FileOps* previous = gOps;
    gOps = ops;
    return previous;
}
