#pragma once

#include <cstdint>

// Conversions between packed RGB (red in bits 0-7, green 8-15, blue 16-23)
// and hue-saturation-value or hue-saturation-lightness. Hue is in degrees,
// the other components from 0 to 1, all in single precision. Packed results
// carry 0xFF in bits 24-31.
void CM_RGBToHSV(uint32_t rgb, float& h, float& s, float& v);
void CM_HSVToRGB(float h, float s, float v, uint32_t& rgb);
void CM_RGBToHSL(uint32_t rgb, float& h, float& s, float& l);
void CM_HSLToRGB(float h, float s, float l, uint32_t& rgb);
float CM_HueToValue(float m1, float m2, float h);
