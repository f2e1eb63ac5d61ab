#pragma once

#include "PropertyList/PlistValue.h"

#include <QPixmap>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

class NSResponder;

// What the palette controls read of their item dictionaries and of the
// bundle.

// The bundle image of that name (png, tiff or svg); null when none.
QPixmap PaletteResources_image(const std::string& name);
// The text of `key` in the table "ToolbarTips"; empty when it has none.
QString PaletteResources_toolTip(const std::string& key);
// The string entry of `key`, or null.
const std::string* PaletteResources_string(const PlistValue& item, std::string_view key);
// The integer value of a number or numeric string; 0 otherwise.
int PaletteResources_integer(const PlistValue& item, std::string_view key);
// The number entry of `key` (a number or numeric string), or nothing.
std::optional<double> PaletteResources_number(const PlistValue& item, std::string_view key);
// The target named by "target": the application delegate for
// "application", none (the responder chain) for anything else.
NSResponder* PaletteResources_target(const PlistValue& item);
