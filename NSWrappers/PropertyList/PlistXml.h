#pragma once

#include "PropertyList/PlistValue.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// Why a property list could not be read or written: malformed XML, a root
// that is not <plist>, an unknown tag, a bad number, base64 or date, nesting
// too deep, or a file that could not be opened or replaced.
class PlistError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads an XML property list (the <plist version="1.0"> format with dict,
// array, key, string, integer, real, true, false, data and date).
// Throws PlistError on anything it cannot read.
PlistValue PlistXml_Read(std::string_view xml);
PlistValue PlistXml_ReadFile(const std::filesystem::path& path);

// The XML property-list text of `value`, dictionaries sorted by key.
// Throws PlistError for what the format cannot hold: a string or key with a
// NUL character, a date outside the years 0000-9999.
std::string PlistXml_Write(const PlistValue& value);

// Replaces `path` with the property list in one step: the text goes to a
// temporary file made with mkstemp in the same folder, is flushed to disk,
// then renamed over `path`, so a crash leaves the old file or the new one,
// never half of either. A replaced file keeps its permissions; a new one is
// private to the user. Throws PlistError when it cannot.
void PlistXml_WriteFile(const std::filesystem::path& path, const PlistValue& value);
