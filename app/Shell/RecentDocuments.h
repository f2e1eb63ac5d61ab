#pragma once

#include <string>
#include <vector>

// The projects the user opened, created or saved under a new name, newest
// first, kept in the user defaults under "RecentDocuments" (at most ten).
// The open panel offers them.

void RecentDocuments_note(const std::string& path);
// The noted projects that are still there.
std::vector<std::string> RecentDocuments_paths();
