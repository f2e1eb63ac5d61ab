#pragma once

#include "Color/CM_RGBA.h"
#include "ColorValues/CM_TintOffsetParam.h"

class CM_Color;
class CM_Palette;

// What the blend dialog asks for: every byte moves toward the blend colour
// by `percent` (0 keeps the colour, 100 gives the blend colour).
struct CUI_TintBlendParam {
    CM_RGBA color;
    int32_t percent = 0;
    int32_t apply = 0;
};

// The tint computations of the palette editor. Each one starts from the
// snapshot the tint dialog took when it opened and writes into the current
// colours, so that a run of previews never builds on itself. Colours are
// paired by position, markers by index; a target marker keeps its position
// and id and only takes the new colour.

// Offsets in the RGB model (model 0) or the HSV model (any other), each
// scaled; products in single precision, truncated toward zero.
void TintOffsetRgba(const CM_TintOffsetParam& param, CM_RGBA& color);
void TintOffsetColor(const CM_TintOffsetParam& param, const CM_Color& snapshot, CM_Color& target);
void TintBlendColor(const CUI_TintBlendParam& param, const CM_Color& snapshot, CM_Color& target);

// Every colour of `target` from its partner in `snapshot`.
void TintOffsetPalette(const CM_TintOffsetParam& param, const CM_Palette& snapshot, CM_Palette& target);
void TintBlendPalette(const CUI_TintBlendParam& param, const CM_Palette& snapshot, CM_Palette& target);
