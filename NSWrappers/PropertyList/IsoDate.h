#pragma once

#include "PropertyList/PlistValue.h"

#include <optional>
#include <string>
#include <string_view>

// The ISO-8601 form of property-list dates: "YYYY-MM-DDTHH:MM:SSZ", UTC.

// Empty when the date falls outside the years 0000-9999.
std::optional<std::string> IsoDate_Format(PlistDate date);

// Empty unless `text` is exactly that form with valid fields.
std::optional<PlistDate> IsoDate_Parse(std::string_view text);
