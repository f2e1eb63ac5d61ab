/*
 * Converts CMYK to opaque RGB by subtraction; for example k 55 and c 250 give red 0, never a
 * wrapped byte.
 */
#include "Illustrator/IM_CMYK.h"

namespace {

uint8_t IM_Subtract(int from, int amount)
{
    const int v = from - amount;
    return static_cast<uint8_t>(v < 0 ? 0 : v);
}

} // namespace

CM_RGBA IM_CMYK::ToRGB() const
{
    const int white = 255 - k;
    return CM_RGBA(IM_Subtract(white, c), IM_Subtract(white, m), IM_Subtract(white, y), 255);
}
