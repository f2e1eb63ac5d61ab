#include "FileManager/NSTemporaryDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    // Relative values are ignored, as the base-directory rules ask.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// Makes `path` (mode 0700 when new) and accepts it only when it is a real
// folder of ours that no one else may enter.
bool MakePrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

// Creates the missing folders of `path` below `base`, the last one
// private; the ones between are ordinary user folders.
bool MakeBelow(const std::string& base, const std::string& relative)
{
    std::string path = base;
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        // Appended in two steps: GCC 12 warns wrongly about a temporary.
        path += '/';
        path.append(relative, start, end - start);
        const bool last = end == relative.size();
        if (last)
            return MakePrivateFolder(path);
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        start = end + 1;
    }
    return false;
}

std::string UserCacheBase()
{
    std::string cache = Env("XDG_CACHE_HOME");
    if (cache.empty() && !Env("HOME").empty())
        cache = Env("HOME") + "/.cache";
    return cache;
}

} // namespace

std::string NSUserCacheDirectory(const std::string& name)
{
    const std::string cache = UserCacheBase();
    if (cache.empty() || name.empty() || name.find('/') != std::string::npos || name[0] == '.')
        return std::string();
    if (::mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string();
    return MakeBelow(cache, "Quenlo/" + name) ? cache + "/Quenlo/" + name : std::string();
}

std::string NSTemporaryDirectory()
{
    const std::string cache = UserCacheBase();
    if (!cache.empty()) {
        if (::mkdir(cache.c_str(), 0700) == 0 || errno == EEXIST) {
            if (MakeBelow(cache, "Quenlo/tmp"))
                return cache + "/Quenlo/tmp";
        }
    }
    std::string shared = Env("TMPDIR");
    if (shared.empty())
        shared = "/tmp";
    while (shared.size() > 1 && shared.back() == '/')
        shared.pop_back();
    const std::string own = shared + "/quenlo-" + std::to_string(::geteuid());
    return MakePrivateFolder(own) ? own : std::string();
}
