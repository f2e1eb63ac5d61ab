#pragma once

// The export components' settings as the user last chose them, kept in the
// user default "QTExportSettings": a dictionary that also holds the export
// dialog's two options. Every writer reads the whole dictionary, changes its
// own entry and writes it all back. Stored data that is not a settings
// container counts as no settings.

#include "MovieExport/QT_Handle.h"

#include <cstdint>
#include <string>

// "Component Settings" and the subtype's four characters (a zero byte ends
// them early).
std::string MMX_MovieExporterKeyForSubType(uint32_t subtype);

bool MMX_MovieBuilderPref_hasSettings(uint32_t subtype);
// The name the export front uses for the same question.
bool MMX_MovieBuilderPref_hasStoredSettings(uint32_t subtype);
// A new block of the settings stored under `key`, or under the subtype's
// key when `key` is null; null when none are stored.
QT_BlockRef MMX_MovieBuilderPref_loadSettings(uint32_t subtype, const char* key);
// Stores the block's bytes under `key` (or the subtype's key); nothing
// without a block.
void MMX_MovieBuilderPref_saveSettings(QT_BlockRef settings, uint32_t subtype, const char* key);
