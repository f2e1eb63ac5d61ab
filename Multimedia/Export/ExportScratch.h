#pragma once

// Writing beside the target: a new empty file (or folder) in the target's
// folder under a hidden name that keeps the target's extension, which takes
// the target's place only when the write succeeded. It has the target's
// permissions, or for a new target those the user's umask gives.

#include <string>

// Empty when none can be made.
std::string ExportScratch_newFileBeside(const std::string& target);
std::string ExportScratch_newFolderBeside(const std::string& target);
// Moves the written file or folder to `target`, replacing what was there;
// false (and the target untouched) when that cannot be done.
bool ExportScratch_replace(const std::string& written, const std::string& target);
// Removes a file or a folder with its contents; missing is fine.
void ExportScratch_remove(const std::string& path);
// Whether `path` names a regular file of size 0 (a final link not followed).
bool ExportScratch_isEmptyFile(const std::string& path);
