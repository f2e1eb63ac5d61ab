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

ProjectFolderOps& ProjectFolderOps_disk()
{
    static ProjectFolderOps ops;
    return ops;
}
