#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The application bundle: the `Resources` folder found relative to the
// running executable, its Info.plist and its string tables.

// The bundle's Resources folder (empty when none is found).
std::filesystem::path NSBundle_resourcesPath();

// Overrides the Resources folder (tests); an empty path restores the search.
void NSBundle_setResourcesPath(const std::filesystem::path& path);

// Path of a named resource ("InitData", "plist"), or empty when missing.
std::filesystem::path NSBundle_pathForResource(std::string_view name, std::string_view extension);

// Text of `key` in the string table `table` ("Localizable" when empty),
// read from Resources/Strings/<table>.plist. A missing key or table yields
// the key itself.
std::string NSBundle_localizedString(std::string_view key, std::string_view table = {});
