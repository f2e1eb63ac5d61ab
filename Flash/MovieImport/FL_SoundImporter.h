#pragma once
// The sounds of an imported movie. It brings none along yet: the import
// calls it at every frame so that sound levels join the same undo step once
// it does.

#include "MovieImport/FL_ImportWarnings.h"

#include <cstdint>
#include <vector>

class CDopeSheetObj;
class flaFrame;
class flaMovie;

class FL_SoundImporter {
public:
    FL_SoundImporter(CDopeSheetObj& scene, const char* name, const flaMovie& movie);
    void ProcessFrame(const flaFrame& frame, int frameIndex, FL_WarningList& warnings);
    // Appends the sound levels made.
    void CollectLevels(std::vector<int32_t>& ids) const;
};
