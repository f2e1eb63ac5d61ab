#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What loading had to mend in a damaged drawing: strokes whose records could
// not be used as stored were repaired or left out, and layers renumbered.
// Empty for a sound file.
struct GR_LoadReport {
    uint32_t repairedStrokes = 0;
    uint32_t skippedStrokes = 0;
    uint32_t renumberedLayers = 0;
    // One plain sentence per mend, for logs and the user.
    std::vector<std::string> notes;

    bool IsClean() const { return repairedStrokes == 0 && skippedStrokes == 0 && renumberedLayers == 0; }
    void Add(const GR_LoadReport& other);
};
