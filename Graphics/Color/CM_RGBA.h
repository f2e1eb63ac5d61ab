/*
 * Holds one colour as four bytes, red, green, blue then alpha, defaulting to opaque black;
 * equality compares all four, and the assert keeps the struct exactly four bytes.
 */
#pragma once

#include <cstdint>

// Four colour bytes, red first; alpha 255 is opaque.
struct CM_RGBA
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr CM_RGBA() = default;
    constexpr CM_RGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    friend constexpr bool operator==(const CM_RGBA&, const CM_RGBA&) = default;
};

static_assert(sizeof(CM_RGBA) == 4);
