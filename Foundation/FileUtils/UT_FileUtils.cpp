/*
 * The FileUtils functions are adapted to UT_String for the engine. Some checks are made here
 * directly with POSIX calls: whether a name exists in a folder, making folders, write access by
 * permission class, and whether a folder takes new files. The last is probed with an unnamed or
 * uniquely named scratch file.
 */
#include "FileUtils/UT_FileUtils.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

UT_String Text(const std::string& s) { return UT_String(std::string_view(s)); }

bool InMyGroups(gid_t group)
{
    // The effective group is checked first, because the supplementary list need not contain it.
    if (group == ::getegid())
        return true;
    // getgroups with size 0 returns the count. Only the entries a second call actually fills are
    // checked, since the list can change between the two calls.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == group)
            return true;
    return false;
}

// A name nothing else uses: hidden, with the process, a counter and a
// random part, made with O_EXCL so an existing file is never opened.
std::string ProbeName()
{
    // The counter is shared by all threads, and each thread seeds its own generator once, so names
    // differ across threads and processes.
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char name[96];
    std::snprintf(name, sizeof name, ".quenlo-probe-%ld-%u-%016llx", long(::getpid()), counter++,
                  static_cast<unsigned long long>(random()));
    return name;
}

} // namespace

UT_String UT_GetExtension(const UT_String& path) { return Text(FileUtils_GetPathExtension(path.str())); }

UT_String UT_GetFileTitle(const UT_String& path, bool keepExtension)
{
    return Text(FileUtils_GetLastPathComponent(path.str(), keepExtension));
}

UT_String UT_GetDirectory(const UT_String& path) { return Text(FileUtils_DeleteLastPathComponent(path.str())); }

UT_String UT_ReplaceExtension(const UT_String& path, const UT_String& extension)
{
    return Text(FileUtils_ReplacePathExtension(path.str(), extension.str()));
}

UT_String UT_AddTrailingSlash(const UT_String& path) { return Text(FileUtils_AddTrailingSlash(path.str())); }

bool UT_FileExists(const UT_String& path) { return FileUtils_FileExists(path.str()); }

bool UT_FileExistsInFolder(const UT_String& folder, const UT_String& name)
{
    std::string path = folder.str();
    // A separator is added only when it is missing; an empty folder leaves just the name, taken
    // from the working folder.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name.str();
    struct stat info {};
    // lstat is used, so a dangling link counts as present.
    return ::lstat(path.c_str(), &info) == 0;
}

void UT_CreateFolders(const UT_String& path)
{
    const std::string& text = path.str();
    // Each prefix that ends before a separator is a folder to make.
    for (size_t cut = text.find('/', 1); cut != std::string::npos; cut = text.find('/', cut + 1)) {
        // For "/a/b/c", "/a" and "/a/b" are made and "c" is not; for "/a/b/", "/a/b" is made too.
        // Starting the search at 1 passes over the leading root slash.
        const std::string folder = text.substr(0, cut);
        // A doubled slash yields a prefix that ends in '/', which is skipped. mkdir errors, an
        // existing folder among them, are ignored.
        if (!folder.empty() && folder.back() != '/')
            ::mkdir(folder.c_str(), 0777);
    }
}

bool UT_DeleteFile(const UT_String& path) { return FileUtils_RemovePath(path.str()); }

UT_String UT_MakeTempFilePath(const UT_String& templatePath, const UT_String* folder, bool create)
{
    std::optional<std::string_view> where;
    if (folder)
        where = folder->str();
    return Text(FileUtils_MakeTempFilePath(templatePath.str(), where, create));
}

UT_String UT_MakeTempFolder() { return Text(FileUtils_MakeTempFolder()); }

int UT_MakeFSRef(const UT_String& path, FSRef* ref) { return FileUtils_MakeFSRef(path.str(), ref); }

int UT_CreateFileFSRef(const UT_String& path, FSRef* ref)
{
    const int status = FileUtils_CreateEmptyFile(path.str());
    return status != 0 ? status : FileUtils_MakeFSRef(path.str(), ref);
}

bool UT_CopyFile(const UT_String& destination, const UT_String& source, bool move)
{
    if (!FileUtils_FileExists(source.str()) || FileUtils_FileExists(destination.str()))
        return false;
    return FileUtils_CopyOrMovePath(destination.str(), source.str(), move);
}

int UT_CheckFileAccess(const UT_String& path, bool skip)
{
    if (skip)
        return 0;
    struct stat info {};
    // stat follows links, so a dangling link gives 2.
    if (::stat(path.c_str(), &info) != 0)
        return 2;
    // Only the class the user falls in counts, as with the kernel: the owner bits for the owner
    // even when the group bits would allow, then the group bits, then the others. For example,
    // mode 0464 owned by the user gives 1.
    mode_t bit = S_IWOTH;
    if (info.st_uid == ::geteuid())
        bit = S_IWUSR;
    else if (InMyGroups(info.st_gid))
        bit = S_IWGRP;
    // access must agree as well, so a read-only mount or an access list that denies writing also
    // gives 1.
    if ((info.st_mode & bit) == 0 || ::access(path.c_str(), W_OK) != 0)
        return 1;
    return 0;
}

bool UT_CanCreateInFolder(const UT_String& folder, bool skip)
{
    if (skip)
        return true;
    std::string where = folder.str();
    if (where.empty())
        return false;
#ifdef O_TMPFILE
    // An unnamed file in the folder: it never appears in the folder at all.
    int fd = ::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // Only a file system without unnamed files goes on to the named probe.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
#endif
    if (where.back() != '/')
        where += '/';
    // Up to 16 names are tried: a taken name tries a new one, and any other error ends with false.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string probe = where + ProbeName();
        // O_EXCL refuses any existing entry, a link included, so only a file made here is closed
        // and unlinked.
        const int made = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (made >= 0) {
            ::close(made);
            ::unlink(probe.c_str());
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool UT_IsValidFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    // strnlen stops at 1025, so a longer name is not measured in full. Unlike
    // FileUtils_IsValidFileName, this counts bytes rather than UTF-16 units and refuses the empty
    // name.
    const size_t length = ::strnlen(name, 1025);
    return length <= 1024 && std::strpbrk(name, "\\/:*?\"<>|.") == nullptr;
}
