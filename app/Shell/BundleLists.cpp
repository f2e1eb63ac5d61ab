/*
 * Reads the property-list resources named by Info.plist keys. ListPath turns a key into a bundle
 * resource path. In required mode a missing key or resource fails a ShellAssertParameter check;
 * otherwise either case gives an empty path. BundleList_read and fetchInfoArray use required mode.
 * registerDefaultsForKey uses the optional mode, so a missing list is silently skipped, and it
 * hands every other failure to its report callback.
 */
#include "Shell/BundleLists.h"

#include "Shell/ShellAssertion.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "PropertyList/PlistXml.h"

namespace {

std::filesystem::path ListPath(std::string_view infoKey, bool required)
{
    const std::optional<PlistValue> name = NSBundle_objectForInfoDictionaryKey(infoKey);
    const std::string* text = name ? name->AsString() : nullptr;
    if (required)
        ShellAssertParameter(text != nullptr, "windowListName != nil");
    if (!text)
        return {};
    const std::filesystem::path path = NSBundle_pathForResource(*text, "list");
    if (required)
        ShellAssertParameter(!path.empty(), "windowListLocation");
    return path;
}

} // namespace

PlistValue BundleList_read(std::string_view infoKey)
{
    return PlistXml_ReadFile(ListPath(infoKey, true));
}

PlistValue::Array fetchInfoArray(std::string_view listKey, std::string_view infoKey)
{
    PlistValue list;
    try {
        list = BundleList_read(infoKey);
    } catch (const PlistError&) {
        list = PlistValue(PlistValue::Array{});
    }
    ShellAssertParameter(list.AsDictionary() != nullptr,
                         "windowInfoDict && [windowInfoDict isKindOfClass:[NSDictionary class]]");
    const PlistValue* entries = list.Find(listKey);
    // A missing key, or one that holds no array, gives an empty array.
    if (entries && entries->AsArray())
        return *entries->AsArray();
    return {};
}

void registerDefaultsForKey(std::string_view infoKey, const std::function<void(const std::exception&)>& report)
{
    try {
        const std::filesystem::path path = ListPath(infoKey, false);
        // A missing key or resource returns without reporting.
        if (path.empty())
            return;
        const PlistValue defaults = PlistXml_ReadFile(path);
        ShellAssertParameter(defaults.AsDictionary() != nullptr,
                             "defaultPrefs == nil || [defaultPrefs isKindOfClass:[NSDictionary class]]");
        NSUserDefaultsRef& userDefaults = NSUserDefaultsRef::standardUserDefaults();
        userDefaults.registerDefaults(*defaults.AsDictionary());
        userDefaults.synchronize();
    } catch (const std::exception& failure) {
        if (report)
            report(failure);
    }
}
