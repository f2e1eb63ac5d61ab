#pragma once

#include "PropertyList/PlistValue.h"

#include <optional>

// The bundle's lists for the preferences ("InitData"): under "Playback" the
// array "ResolutionModes" of frame sizes as size texts, under "Units" the
// array "CoordinateUnits" of the unit names the preferences window offers.
// Read afresh on every call; empty when missing or not a dictionary.
std::optional<PlistValue::Dictionary> PR_InitData();

// The array `list` of the section `section`, or empty.
std::optional<PlistValue::Array> PR_InitDataList(const char* section, const char* list);
