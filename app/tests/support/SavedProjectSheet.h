#pragma once

#include <map>
#include <string>

// The first scene of the project saved at `folder`, read back through the
// engine's document as the exposure sheet shows it, in words:
//   "order"   the shown elements left to right ("Sound Walk ...");
//   "hidden"  the hidden elements;
//   "<name>"  one element's cells from the first frame to its last: a
//             drawing's name ("." for an empty cell) with "#" when it is
//             locked and "[note]" for a cell note; a sound element's
//             "<sound names>" and, with lip-sync, each frame's mouth value.
// Empty when the project does not load.
std::map<std::string, std::string> SavedProjectSheet(const std::string& folder);
