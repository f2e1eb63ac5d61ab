/*
 * Finds the user's data folder from XDG_DATA_HOME or HOME and creates it along with any missing
 * parents. The templates folder below it is built the same way.
 */
#include "FileManager/NSUserDataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

std::string NSUserDataDirectoryEnv(const char* name)
{
    const char* value = std::getenv(name);
    // Relative values are ignored, as the base-directory rules ask.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// Makes each missing folder of `path` (mode 0700) and answers whether the
// whole path is a folder afterwards.
bool NSUserDataDirectoryMake(const std::string& path)
{
    // Creates each prefix that ends before a slash, skipping the leading one, then the whole path
    // on the npos pass: "/home/a/Quenlo" makes "/home", then "/home/a", then itself.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st;
    // stat follows links, so a link that points to a folder passes.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string NSUserDataDirectory()
{
    std::string base = NSUserDataDirectoryEnv("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = NSUserDataDirectoryEnv("HOME");
        if (home.empty())
            return {};
        base = home + "/.local/share";
    }
    // Trailing slashes are dropped so "/data/" yields "/data/Quenlo".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string folder = base + "/Quenlo";
    return NSUserDataDirectoryMake(folder) ? folder : std::string();
}

std::string NSUserTemplatesDirectory()
{
    const std::string data = NSUserDataDirectory();
    if (data.empty())
        return {};
    const std::string folder = data + "/Templates";
    return NSUserDataDirectoryMake(folder) ? folder : std::string();
}
