/*
 * Keeps the recent project list in the standard user defaults as an array of path strings, read
 * fresh on every call.
 */
#include "Shell/RecentDocuments.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr const char* kRecentDocumentsKey = "RecentDocuments";
constexpr size_t kRecentDocumentsLimit = 10;

std::vector<std::string> RecentDocumentsStored()
{
    std::vector<std::string> paths;
    const std::optional<PlistValue> stored = NSUserDefaultsRef::standardUserDefaults().objectForKey(kRecentDocumentsKey);
    // A missing or non-array value reads as an empty list; entries that are not strings or are
    // empty are skipped.
    if (const PlistValue::Array* array = stored ? stored->AsArray() : nullptr)
        for (const PlistValue& entry : *array)
            if (const std::string* path = entry.AsString(); path && !path->empty())
                paths.push_back(*path);
    return paths;
}

} // namespace

void RecentDocuments_note(const std::string& path)
{
    if (path.empty())
        return;
    std::vector<std::string> paths = RecentDocumentsStored();
    // Noting moves an existing path to the front instead of duplicating it; with ten paths stored,
    // noting an eleventh drops the oldest.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (paths.size() > kRecentDocumentsLimit)
        paths.resize(kRecentDocumentsLimit);
    PlistValue::Array array(paths.begin(), paths.end());
    NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue(std::move(array)), kRecentDocumentsKey);
}

std::vector<std::string> RecentDocuments_paths()
{
    std::vector<std::string> paths = RecentDocumentsStored();
    std::error_code error;
    // Paths that no longer exist are only left out of the answer, not removed from the defaults;
    // an error while checking counts as missing.
    paths.erase(std::remove_if(paths.begin(), paths.end(),
                               [&error](const std::string& path) { return !std::filesystem::exists(path, error); }),
                paths.end());
    return paths;
}
