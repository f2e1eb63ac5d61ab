#include "FileUtils/UT_FileUtils.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

UT_String Text(const std::string& s) { return UT_String(std::string_view(s)); }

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
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name.str();
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void UT_CreateFolders(const UT_String& path)
{
    const std::string& text = path.str();
    // Each prefix that ends before a separator is a folder to make.
    for (size_t cut = text.find('/', 1); cut != std::string::npos; cut = text.find('/', cut + 1)) {
        const std::string folder = text.substr(0, cut);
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

bool UT_IsValidFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    const size_t length = ::strnlen(name, 1025);
    return length <= 1024 && std::strpbrk(name, "\\/:*?\"<>|.") == nullptr;
}
