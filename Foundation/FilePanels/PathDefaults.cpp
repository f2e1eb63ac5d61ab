/*
 * Folder paths are read from and written to the standard user defaults, and a leading tilde is
 * expanded on read. Every write also refreshes the panels' shared default folder from the project
 * folder's key.
 */
#include "FilePanels/PathDefaults.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <cstdlib>

namespace {

std::string ExpandTilde(const std::string& path)
{
    // Only "~" alone or "~/..." is expanded, and "~user" comes back unchanged. With HOME unset the
    // tilde becomes empty, so "~/a" becomes "/a".
    if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/'))
        return path;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + path.substr(1);
}

} // namespace

std::string PathDefaults_GetPath(const std::string& key, const std::optional<std::string>& fallback)
{
    std::optional<std::string> stored = NSUserDefaultsRef::standardUserDefaults().stringForKey(key);
    if (!stored)
        stored = fallback;
    return ExpandTilde(stored ? *stored : "~");
}

void PathDefaults_SetPath(const std::string& path, const std::string& key)
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    defaults.setObject(path, key);
    // The value is read back through PathDefaults_GetPath, so what is stored is tilde-expanded.
    // When the key written is the project key, both entries change in one call.
    defaults.setObject(PathDefaults_GetPath("DefaultProjectDirectory", std::nullopt), "NSDefaultOpenDirectory");
}
