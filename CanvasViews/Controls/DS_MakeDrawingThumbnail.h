#pragma once

#include <cstdint>

class AS_DopeSheetDrawingObj;
class CM_PaletteList;
class NSObjectHolder;

// Renders the drawing, its larger side fitted to the picture and centred,
// over an opaque background (`color`: red in the low byte, then green, then
// blue) into the holder's image, which is kept and given the new bitmap;
// a holder without an image gets a new one. A drawing that cannot be
// obtained leaves an image the holder has, or gives it an empty one.
void DS_MakeDrawingThumbnail(NSObjectHolder& holder, AS_DopeSheetDrawingObj* drawing, int32_t color, int32_t width,
                             int32_t height, CM_PaletteList* palettes);
