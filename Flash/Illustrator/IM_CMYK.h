#pragma once

#include "Color/CM_RGBA.h"

#include <cstdint>

// A colour as an Illustrator file states it: cyan, magenta, yellow and
// black, one byte each.
class IM_CMYK
{
public:
    IM_CMYK() = default;
    IM_CMYK(uint8_t cyan, uint8_t magenta, uint8_t yellow, uint8_t black)
        : c(cyan), m(magenta), y(yellow), k(black)
    {
    }
    IM_CMYK(const IM_CMYK&) = default;
    IM_CMYK& operator=(const IM_CMYK&) = default;
    virtual ~IM_CMYK() = default;

    // Black takes away from all three channels, each ink from its own.
    CM_RGBA ToRGB() const;

    friend bool operator==(const IM_CMYK& a, const IM_CMYK& b)
    {
        return a.c == b.c && a.m == b.m && a.y == b.y && a.k == b.k;
    }
    // Packed, cyan highest: an order for maps.
    uint32_t Key() const { return (uint32_t(c) << 24) | (uint32_t(m) << 16) | (uint32_t(y) << 8) | k; }

    uint8_t c = 0;
    uint8_t m = 0;
    uint8_t y = 0;
    uint8_t k = 0;
};
