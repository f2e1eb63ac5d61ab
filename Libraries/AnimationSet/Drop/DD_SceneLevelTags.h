#pragma once

#include <string>

class AS_CellIterator;
class AS_DopeSheetLevelObj;

// The three-letter tag of a level's kind ("VEC", "BMP", "MML", "SND", "CAM",
// "PEG"), empty for a level of no known kind. Drag and drop matches dragged
// descriptors' tags against these.
std::string DD_GetLevelTag(const AS_DopeSheetLevelObj& level);

// The tags of the selection's scene, one per column in display order.
std::string DD_GetLevelTags(const AS_CellIterator& selection);
