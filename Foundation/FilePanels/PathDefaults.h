#pragma once

#include <optional>
#include <string>

// Folders kept in the user defaults (where the panels open).

// The string stored under `key`; when there is none the fallback; when that
// is none too, "~". A leading tilde becomes the home folder.
std::string PathDefaults_GetPath(const std::string& key, const std::optional<std::string>& fallback);
// Stores `path` under `key`; the panels' own default folder
// ("NSDefaultOpenDirectory") then follows the project folder.
void PathDefaults_SetPath(const std::string& path, const std::string& key);
