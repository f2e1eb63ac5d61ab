#pragma once

#include "Color/CM_Color.h"
#include "Color/CM_RGBA.h"

#include <cstdint>

// Small helpers shared by the colour transforms.

inline uint32_t GR_PackRGB(CM_RGBA c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16; }

inline CM_RGBA GR_UnpackRGB(uint32_t rgb, uint8_t alpha)
{
    return CM_RGBA(uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), alpha);
}

// What the washing and highlighting transforms start from for a colour
// looked up by id: a solid colour's value; gradients (and a missing colour)
// the marker cyan, since no single value stands for them.
inline CM_RGBA GR_SolidOrMissing(const CM_Color* color)
{
    if (color && color->GetGradientType() == CM_Color::kSolid)
        return color->GetColor();
    return CM_RGBA(0, 255, 255, 255);
}
