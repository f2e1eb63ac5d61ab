#include "ProjectFolderOps.h"

#include "FileManager/NSFileManagerRef.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace {

NSFileManagerRef FolderOpsManager() { return NSFileManagerRef_defaultManager(); }

// Gives the owner write (and for folders search) permission on a tree made
// by the writer, links left alone: a copy of a read-only project must be
// written into, and a staging folder must be removable whatever it holds.
void FolderOpsGrantOwnerWrite(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
        return;
    if (S_ISDIR(st.st_mode)) {
        ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRWXU);
        std::error_code error;
        for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            FolderOpsGrantOwnerWrite(it->path().string());
    } else if (S_ISREG(st.st_mode)) {
        ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
}

// fsync(2) of one item, again when a signal cut it short.
bool FolderOpsSync(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    return ::close(fd) == 0 && result == 0;
}

} // namespace

bool ProjectFolderOps::Exists(const std::string& path) { return NSFileManagerRef_fileExistsAtPath(FolderOpsManager(), path); }

bool ProjectFolderOps::IsDirectory(const std::string& path)
{
    return NSFileManagerRef_isDirectory(FolderOpsManager(), path);
}

bool ProjectFolderOps::IsRecursivelyDeletable(const std::string& path)
{
    return NSFileManagerRef_isRecursivelyDeletableFileAtPath(FolderOpsManager(), path);
}

bool ProjectFolderOps::IsAccessibleFolder(const std::string& path)
{
    return ::access(path.c_str(), R_OK | W_OK | X_OK) == 0;
}

std::string ProjectFolderOps::MakeStagingFolder(const std::string& path)
{
    const std::filesystem::path target(path);
    const std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".saving-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        return {};
    return std::string(buffer.data());
}

bool ProjectFolderOps::CreateFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0777) == 0;
}

bool ProjectFolderOps::Copy(const std::string& from, const std::string& to)
{
    if (!NSFileManagerRef_copyPath(FolderOpsManager(), from, to))
        return false;
    FolderOpsGrantOwnerWrite(to);
    return true;
}

bool ProjectFolderOps::Move(const std::string& from, const std::string& to)
{
    return NSFileManagerRef_movePath(FolderOpsManager(), from, to);
}

bool ProjectFolderOps::Exchange(const std::string& a, const std::string& b)
{
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
}

bool ProjectFolderOps::Remove(const std::string& path)
{
    if (NSFileManagerRef_removeFileAtPath(FolderOpsManager(), path))
        return true;
    // A copy cut short keeps the read-only modes of the folders it finished.
    FolderOpsGrantOwnerWrite(path);
    return NSFileManagerRef_removeFileAtPath(FolderOpsManager(), path);
}

// One syncfs(2) of the folder's file system puts the whole tree there at
// the price of one flush. Where it fails, every item goes alone, contents
// before the folders that hold them; links are not followed.
bool ProjectFolderOps::FlushTree(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int result;
    do
        result = ::syncfs(fd);
    while (result != 0 && errno == EINTR);
    if (::close(fd) == 0 && result == 0)
        return true;
    std::vector<std::string> folders{folder};
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string path = it->path().string();
        if (it->is_symlink())
            continue;
        if (it->is_directory())
            folders.push_back(path);
        else if (it->is_regular_file() && !FolderOpsSync(path, O_RDONLY))
            return false;
    }
    if (error)
        return false;
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        if (!FolderOpsSync(*it, O_RDONLY | O_DIRECTORY))
            return false;
    return true;
}

bool ProjectFolderOps::FlushFolder(const std::string& folder)
{
    return FolderOpsSync(folder, O_RDONLY | O_DIRECTORY);
}

ProjectFolderOps& ProjectFolderOps_disk()
{
    static ProjectFolderOps ops;
    return ops;
}
