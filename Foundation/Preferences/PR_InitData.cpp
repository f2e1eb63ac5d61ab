/*
 * Reads the bundle resource "InitData.plist" and hands out its root dictionary or one array inside
 * it. Each call parses the file again.
 */
#include "Preferences/PR_InitData.h"

#include "Bundle/NSBundleRef.h"
#include "PropertyList/PlistXml.h"

std::optional<PlistValue::Dictionary> PR_InitData()
{
    const std::filesystem::path path = NSBundle_pathForResource("InitData", "plist");
    if (path.empty())
        return std::nullopt;
    try {
        // A parse error becomes an empty result; other exceptions propagate.
        PlistValue root = PlistXml_ReadFile(path);
        if (PlistValue::Dictionary* dict = root.AsDictionary())
            return std::move(*dict);
    } catch (const PlistError&) {
    }
    return std::nullopt;
}

std::optional<PlistValue::Array> PR_InitDataList(const char* section, const char* list)
{
    const std::optional<PlistValue::Dictionary> data = PR_InitData();
    if (!data)
        return std::nullopt;
    const auto it = data->find(section);
    if (it == data->end())
        return std::nullopt;
    const PlistValue* entry = it->second.Find(list);
    if (!entry || !entry->AsArray())
        return std::nullopt;
    // Returned as a copy; the parsed file is discarded.
    return *entry->AsArray();
}
