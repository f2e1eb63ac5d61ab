#pragma once

#include "PropertyList/PlistValue.h"

#include <cstdint>

// A small profile store in the manner of the Windows private profiles, kept
// in the user defaults as the dictionary "Profile": root entries are values,
// named sections are dictionaries of values. Section and key names are UTF-8;
// an empty (or null) section name means the root.
//
// Every call reads the user defaults afresh, so a write is seen by the next
// read at once; nothing forces the defaults to disk.

// The section, or an empty dictionary when it (or the whole profile) is
// missing or is not a dictionary. The copy is the caller's to change.
PlistValue::Dictionary WinProfile_GetSection(const char* section);
PlistValue::Dictionary WinProfile_GetMutableSection(const char* section);
// Replaces the section; for the root, the whole profile.
void WinProfile_SetSection(const PlistValue::Dictionary& dict, const char* section);

// The integer value of `key` in the section; `defaultValue` when key is null,
// the entry is missing or the entry is not a number (a text of digits too).
std::int64_t WinProfile_GetProfileInt(const char* section, const char* key, std::int64_t defaultValue);
// Stores `value` as a number under `key` in the section; a null key does nothing.
void WinProfile_WriteProfileInt(const char* section, const char* key, std::int64_t value);
