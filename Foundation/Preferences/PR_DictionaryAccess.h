#pragma once

#include "PropertyList/PlistValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the preference bridges share: typed reads of a dictionary's entries,
// each empty when the entry is missing or of another kind, and the user
// defaults' dictionaries.

// A number, a boolean (0 or 1) or a real.
std::optional<double> PR_NumberEntry(const PlistValue::Dictionary& dict, std::string_view key);
// The integer value of a number entry (reals truncated); empty beyond int32.
std::optional<std::int32_t> PR_IntegerEntry(const PlistValue::Dictionary& dict, std::string_view key);
// A number entry, or the leading integer of a text entry, as an integer.
std::optional<std::int32_t> PR_IntegerOrTextEntry(const PlistValue::Dictionary& dict, std::string_view key);
const std::string* PR_TextEntry(const PlistValue::Dictionary& dict, std::string_view key);

// The user-defaults dictionary `key`, or empty when missing or not a dictionary.
std::optional<PlistValue::Dictionary> PR_UserDictionary(std::string_view key);
// Replaces the user-defaults value `key` and writes the database.
bool PR_ReplaceUserValue(std::string_view key, PlistValue value);
