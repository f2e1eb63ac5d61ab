#pragma once

#include <filesystem>
#include <functional>

// Opens a file with the application the desktop registers for it (a web
// page in the browser). Tests replace the opener.
bool Workspace_openFile(const std::filesystem::path& path);
// An empty opener restores the desktop's.
void Workspace_setOpener(std::function<bool(const std::filesystem::path&)> opener);
