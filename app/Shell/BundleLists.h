#pragma once

#include "PropertyList/PlistValue.h"

#include <functional>
#include <optional>
#include <string_view>

// The configuration lists named in the bundle's Info.plist: a "list" is a
// bundle resource with the extension "list" holding a property list; the
// Info.plist value of a key is the list's resource name.

// The parsed list named by the Info.plist value of `infoKey`. Throws
// ShellAssertion when the key or the resource is missing; PlistError when
// the text is no property list.
PlistValue BundleList_read(std::string_view infoKey);

// A copy of the array under `listKey` of the dictionary list named by
// `infoKey` (empty when the key holds none). Throws ShellAssertion when the
// Info.plist key or the resource is missing or the list is no dictionary.
PlistValue::Array fetchInfoArray(std::string_view listKey, std::string_view infoKey);

// Registers the dictionary list named by `infoKey` as default user-default
// values and writes the defaults. A missing list registers nothing; any
// other failure is handed to `report` and registers nothing.
void registerDefaultsForKey(std::string_view infoKey,
                            const std::function<void(const std::exception&)>& report);
