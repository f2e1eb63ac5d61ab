#pragma once

#include <filesystem>
#include <functional>
#include <string>

// What became of a request to show a page: `shown` is false when no opener
// could be started or the desktop's opener gave up (no browser for a web
// page). Runs once, on the main thread, possibly before the request returns.
using WorkspaceOutcome = std::function<void(bool shown)>;

// The same, with the reason a page was not shown, in the user's words (no
// browser found, the browser failed, the opener could not start...); empty
// when it was shown.
using WorkspaceOpenOutcome = std::function<void(bool shown, const std::string& reason)>;

// Opens a file with the application the desktop registers for it (a web
// page in the browser); false when no opener could be started. The
// desktop's opener ("xdg-open") is watched to its end, so a page that no
// browser takes reaches `outcome` as not shown, with what the opener's end
// tells. Tests replace the opener.
bool Workspace_openFile(const std::filesystem::path& path, WorkspaceOpenOutcome outcome = {});
// An empty opener restores the desktop's.
void Workspace_setOpener(std::function<bool(const std::filesystem::path&)> opener);

// Opens a web address in the user's browser; false for an empty or
// unusable address. Tests replace the opener.
bool Workspace_openURL(const std::string& url);
void Workspace_setURLOpener(std::function<bool(const std::string&)> opener);
