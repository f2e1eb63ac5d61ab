#pragma once

#include <cstdint>

// A colour as hue (degrees, 0 up to 360), saturation and lightness (0 to 1).
struct CM_HLSColor {
    float hue = 0.0f;
    float saturation = 0.0f;
    float lightness = 0.0f;
};

// Colour words carry red in the lowest byte, then green and blue; the
// highest byte is left 0 by the conversion back.
void CM_ColorToHLS(uint32_t color, CM_HLSColor* hls);
void CM_HLSToColor(const CM_HLSColor& hls, uint32_t* color);
