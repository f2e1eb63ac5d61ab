/*
 * Finds the application's Resources folder and serves its Info.plist and string tables, read
 * lazily and cached. Every cache sits behind g_mutex, and helpers ending in Locked expect the
 * caller to hold it. pathForResource and localizedString reach the cache through public functions
 * that lock, so they do not lock themselves; the mutex is not recursive. Setting a path clears
 * both caches, so the next lookup reads again.
 */
#include "Bundle/NSBundleRef.h"

#include "PropertyList/PlistXml.h"

#include <map>
#include <mutex>
#include <system_error>

namespace {

// Texts may be looked up from any thread (messages of failures on worker
// threads), so the caches below are guarded.
std::mutex g_mutex;
std::filesystem::path g_override;
std::map<std::string, PlistValue::Dictionary, std::less<>> g_tables;
std::optional<PlistValue::Dictionary> g_info;

// Walks up from the executable's folder to the first Resources folder that
// holds an Info.plist: the build tree links one at its top, an installed
// program keeps it beside or above its binary.
std::filesystem::path SearchResources()
{
    std::error_code ec;
    // The search starts in the folder of the binary that /proc/self/exe links to. It climbs at
    // most 8 levels and stops at the root, whose parent is itself.
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (int depth = 0; !ec && !dir.empty() && depth < 8; ++depth) {
        for (const char* candidate : {"Resources", "share/quenlo/Resources"}) {
            const std::filesystem::path resources = dir / candidate;
            if (std::filesystem::exists(resources / "Info.plist", ec))
                return resources;
        }
        if (dir == dir.parent_path())
            break;
        dir = dir.parent_path();
    }
    return {};
}

std::filesystem::path ResourcesPathLocked()
{
    if (!g_override.empty())
        return g_override;
    // The search runs once, on the first call made without an override, and its result is kept.
    // Clearing the override goes back to that same folder, with no new search.
    static const std::filesystem::path found = SearchResources();
    return found;
}

// A missing or unreadable dictionary reads as empty: lookups then fall back
// to their keys rather than failing.
PlistValue::Dictionary ReadDictionaryFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return {};
    try {
        // Only PlistError is caught; a file whose root is not a dictionary also reads as empty.
        PlistValue value = PlistXml_ReadFile(path);
        if (PlistValue::Dictionary* dict = value.AsDictionary())
            return std::move(*dict);
    } catch (const PlistError&) {
    }
    return {};
}

const PlistValue::Dictionary& InfoLocked()
{
    if (!g_info) {
        const std::filesystem::path resources = ResourcesPathLocked();
        // An empty Resources path is passed on empty, so ReadDictionaryFile returns an empty
        // dictionary rather than reading a relative Info.plist. The empty result is cached like
        // any other.
        g_info = ReadDictionaryFile(resources.empty() ? resources : resources / "Info.plist");
    }
    return *g_info;
}

} // namespace

std::filesystem::path NSBundle_resourcesPath()
{
    std::lock_guard lock(g_mutex);
    return ResourcesPathLocked();
}

void NSBundle_setResourcesPath(const std::filesystem::path& path)
{
    std::lock_guard lock(g_mutex);
    g_override = path;
    g_tables.clear();
    g_info.reset();
}

std::filesystem::path NSBundle_pathForResource(std::string_view name, std::string_view extension)
{
    const std::filesystem::path resources = NSBundle_resourcesPath();
    if (resources.empty())
        return {};
    std::string file(name);
    if (!extension.empty()) {
        file += '.';
        file += extension;
    }
    std::error_code ec;
    const std::filesystem::path path = resources / file;
    return std::filesystem::exists(path, ec) ? path : std::filesystem::path();
}

std::string NSBundle_localizedString(std::string_view key, std::string_view table)
{
    if (std::optional<std::string> text = NSBundle_lookUpLocalizedString(key, table))
        return *text;
    return std::string(key);
}

std::optional<std::string> NSBundle_lookUpLocalizedString(std::string_view key, std::string_view table)
{
    if (table.empty())
        table = "Localizable";
    std::lock_guard lock(g_mutex);
    // std::less<> lets the string_view be found without building a string. Tables that could not
    // be read are cached as empty too.
    auto it = g_tables.find(table);
    if (it == g_tables.end()) {
        const std::filesystem::path resources = ResourcesPathLocked();
        PlistValue::Dictionary entries;
        if (!resources.empty())
            entries = ReadDictionaryFile(resources / "Strings" / (std::string(table) + ".plist"));
        it = g_tables.emplace(std::string(table), std::move(entries)).first;
    }
    const auto entry = it->second.find(key);
    if (entry != it->second.end())
        if (const std::string* text = entry->second.AsString())
            return *text;
    return std::nullopt;
}

PlistValue::Dictionary NSBundle_infoDictionary()
{
    std::lock_guard lock(g_mutex);
    return InfoLocked();
}

std::optional<PlistValue> NSBundle_objectForInfoDictionaryKey(std::string_view key)
{
    std::lock_guard lock(g_mutex);
    const PlistValue::Dictionary& info = InfoLocked();
    const auto it = info.find(key);
    if (it == info.end())
        return std::nullopt;
    return it->second;
}
