#pragma once

#include "String/UT_String.h"

#include <cstdint>

class DB_Archive;

// One flavour (a "style" in the colour panels) of a palette: its position
// in the palette's list and its name.
struct CM_PaletteFlavour {
    uint32_t index = 0;
    UT_String name;

    CM_PaletteFlavour() = default;
    CM_PaletteFlavour(uint32_t i, const UT_String& n) : index(i), name(n) {}
};

void CM_WriteFlavour(DB_Archive& archive, const CM_PaletteFlavour& flavour);
void CM_ReadFlavour(DB_Archive& archive, CM_PaletteFlavour& flavour);
