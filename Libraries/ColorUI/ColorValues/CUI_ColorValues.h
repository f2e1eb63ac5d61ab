#pragma once

#include "Color/CM_RGBA.h"

#include <cstdint>

class CM_BaseColorObj;
class CM_Color;
class CM_Palette;
class NSGraphicsContext;

// Colour values for the window side, which never sees the colour model's
// classes whole. Every value handed out is new and is given back through
// the matching delete, which accepts null.

// A full copy of the palette through a memory archive; null when there is
// no palette or the copy cannot be read back.
CM_Palette* CUI_ClonePalette(const CM_Palette* palette);
void CUI_DeletePalette(CM_Palette* palette);

// The swatch of the colour over the rectangle x, y, width, height.
void CUI_DrawColor(NSGraphicsContext* context, const CM_BaseColorObj* color, int x, int y, int width, int height,
                   bool forceLinear);

// Each value is cut to its low 8 bits.
CM_RGBA* CUI_NewRGBA(int red, int green, int blue, int alpha);
void CUI_DeleteRGBA(CM_RGBA* rgba);
// Hue in degrees, saturation and value from 0 to 1.
CM_RGBA* CUI_NewRGBAFromHSV(float hue, float saturation, float value, int alpha);
// The colour's first marker; null for null or for an object that is not a
// palette colour.
CM_RGBA* CUI_RGBAOfColor(const CM_BaseColorObj* color);

// A solid colour with an empty name and a fresh id.
CM_Color* CUI_NewSolidColor(CM_RGBA rgba);
void CUI_DeleteColor(CM_BaseColorObj* color);
