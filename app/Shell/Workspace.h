#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Opens a file with the application the desktop registers for it (a web
// page in the browser). Tests replace the opener.
bool Workspace_openFile(const std::filesystem::path& path);
// An empty opener restores the desktop's.
void Workspace_setOpener(std::function<bool(const std::filesystem::path&)> opener);

// Opens a web address in the user's browser; false for an empty or
// unusable address. Tests replace the opener.
bool Workspace_openURL(const std::string& url);
void Workspace_setURLOpener(std::function<bool(const std::string&)> opener);
