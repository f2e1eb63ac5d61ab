#pragma once

#include <string>
#include <vector>

// The palettes and pen presets of the project saved at `folder`, read back
// through the engine's document; `loaded` false when it does not load.
struct SavedPaletteColors {
    std::string name;
    // Each colour's first marker, 0xRRGGBBAA.
    std::vector<unsigned> colors;
};

struct SavedPenSizes {
    std::string name;
    int minSize = 0, maxSize = 0, smooth = 0;
};

struct SavedProjectColors {
    bool loaded = false;
    std::vector<SavedPaletteColors> palettes;
    std::vector<SavedPenSizes> pens;
};

SavedProjectColors SavedProjectColors_read(const std::string& folder);
