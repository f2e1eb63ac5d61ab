/*
 * Converts packed RGB to and from HSV and HSL. Unpack scales each byte to 0-1 and records the
 * largest and smallest channel, Hue turns these into degrees, and Pack holds each component to a
 * byte and sets the top byte.
 */
#include "Color/CM_ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace {

struct Channels {
    float r, g, b, max, min;
};

Channels Unpack(uint32_t rgb)
{
    Channels c;
    c.r = static_cast<float>(rgb & 0xFF) / 255.0f;
    c.g = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    c.b = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    c.max = std::max({c.r, c.g, c.b});
    c.min = std::min({c.r, c.g, c.b});
    return c;
}

float Hue(const Channels& c)
{
    // d is the divisor, so callers reach Hue only when max and min differ: CM_RGBToHSV checks that
    // s is nonzero and CM_RGBToHSL checks max == min.
    const float d = c.max - c.min;
    float h;
    if (c.r == c.max)
        h = (c.g - c.b) / d;
    else if (c.g == c.max)
        h = 2.0f + (c.b - c.r) / d;
    else
        h = 4.0f + (c.r - c.g) / d;
    // For example, pure green (0,1,0) takes the second branch: 2 + 0 = 2, times 60 gives 120.
    h *= 60.0f;
    if (h < 0.0f)
        h += 360.0f;
    return h;
}

// The conversions accept any input; out-of-range components are held to
// the byte range so that the packing stays defined.
uint32_t Channel(float component)
{
    // 1.0 scales to 255.996, which is held to 255, and 0.5 becomes 127.998, truncated to 127. The
    // negated test also sends NaN to 0.
    const float v = component * 255.99609375f;
    if (!(v >= 0.0f))
        return 0;
    return v >= 255.0f ? 255u : static_cast<uint32_t>(v);
}

uint32_t Pack(float r, float g, float b)
{
    return Channel(r) | Channel(g) << 8 | Channel(b) << 16 | 0xFFu << 24;
}

}

void CM_RGBToHSV(uint32_t rgb, float& h, float& s, float& v)
{
    const Channels c = Unpack(rgb);
    v = c.max;
    s = c.max > 0.0f ? (c.max - c.min) / c.max : 0.0f;
    h = s == 0.0f ? 0.0f : Hue(c);
}

void CM_HSVToRGB(float h, float s, float v, uint32_t& rgb)
{
    // For example, h = 200 gives hh 3.33, sector 3 and f 0.33. h = 360 gives sector 6, which is
    // handled as sector 0.
    const float hh = h / 60.0f;
    const float whole = std::trunc(hh);
    // A hue at -60 or below, from 420 up, or not a number names no sector.
    const int i = (whole >= 0.0f && whole <= 6.0f) ? static_cast<int>(whole) : -1;
    const float f = hh - whole;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    float r = 0.0f, g = 0.0f, b = 0.0f;
    switch (i) {
    case 0:
    case 6: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    case 5: r = v, g = p, b = q; break;
    // An unnamed sector leaves all three channels 0, so the result is opaque black.
    default: break;
    }
    rgb = Pack(r, g, b);
}

void CM_RGBToHSL(uint32_t rgb, float& h, float& s, float& l)
{
    const Channels c = Unpack(rgb);
    l = (c.max + c.min) * 0.5f;
    if (c.max == c.min) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    const float d = c.max - c.min;
    // The divisor depends on which half of the lightness range the colour is in; pure red has l
    // 0.5 and s = 1/1 = 1.
    s = l <= 0.5f ? d / (c.max + c.min) : d / (2.0f - (c.max + c.min));
    h = Hue(c);
}

float CM_HueToValue(float m1, float m2, float h)
{
    // A single wrap covers the hue shifted by plus or minus 120, as CM_HSLToRGB does for a hue in
    // 0 to 360.
    if (h > 360.0f)
        h -= 360.0f;
    else if (h < 0.0f)
        h += 360.0f;
    if (h < 60.0f)
        return m1 + (m2 - m1) * h / 60.0f;
    if (h < 180.0f)
        return m2;
    if (h < 240.0f)
        return m1 + (m2 - m1) * (240.0f - h) / 60.0f;
    return m1;
}

void CM_HSLToRGB(float h, float s, float l, uint32_t& rgb)
{
    // m2 is the upper bound and m1 the lower. For example, l 0.25 and s 1 give m2 0.5 and m1 0, so
    // hue 0 packs to (127,0,0).
    const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    // With no saturation every channel is the lightness, and the hue plays no part.
    if (s == 0.0f) {
        rgb = Pack(l, l, l);
        return;
    }
    rgb = Pack(CM_HueToValue(m1, m2, h + 120.0f), CM_HueToValue(m1, m2, h), CM_HueToValue(m1, m2, h - 120.0f));
}
