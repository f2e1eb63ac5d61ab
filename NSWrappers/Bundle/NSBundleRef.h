#pragma once

#include "PropertyList/PlistValue.h"

#include <filesystem>
#include <string>
#include <string_view>

// The application bundle: the `Resources` folder found relative to the
// running executable, its Info.plist and its string tables.

// The bundle's Resources folder (empty when none is found).
std::filesystem::path NSBundle_resourcesPath();

// Overrides the Resources folder (tests); an empty path restores the search.
// Forgets the Info.plist and string tables read so far.
void NSBundle_setResourcesPath(const std::filesystem::path& path);

// Path of a named resource ("InitData", "plist"), or empty when missing.
std::filesystem::path NSBundle_pathForResource(std::string_view name, std::string_view extension);

// Text of `key` in the string table `table` ("Localizable" when empty),
// read from Resources/Strings/<table>.plist. A missing key or table yields
// the key itself; so does a table that is not a readable dictionary, and an
// entry that is not a string. Each table is read once, on first use.
std::string NSBundle_localizedString(std::string_view key, std::string_view table = {});
// The same, but empty when the table has no text for the key: callers that
// must tell a table's text from a key that came back unchanged.
std::optional<std::string> NSBundle_lookUpLocalizedString(std::string_view key, std::string_view table = {});

// The dictionary of Resources/Info.plist, read once; empty when the file is
// missing or not a readable dictionary.
PlistValue::Dictionary NSBundle_infoDictionary();

// One entry of the Info.plist dictionary, or empty.
std::optional<PlistValue> NSBundle_objectForInfoDictionaryKey(std::string_view key);
