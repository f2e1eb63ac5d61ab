/*
 * Converts between a colour word with red in the lowest byte and hue, saturation and lightness.
 * The top byte of the input is ignored. The conversion back clamps saturation and lightness, wraps
 * any hue into a single turn, and rounds each channel to the nearest byte.
 */
#include "Color/CM_HLS.h"

#include <algorithm>
#include <cmath>

namespace {

float CM_HLSChannel(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; }

// One channel of the conversion back, from the two bounds and a hue moved
// by a third of the circle for red and blue.
float CM_HLSHueToChannel(float low, float high, float hue)
{
    // fmod followed by adding 360 brings any finite hue into 0 to 360; for example, -150 becomes
    // 210.
    hue = std::fmod(hue, 360.0f);
    if (hue < 0.0f)
        hue += 360.0f;
    if (hue < 60.0f)
        return low + (high - low) * hue / 60.0f;
    if (hue < 180.0f)
        return high;
    if (hue < 240.0f)
        return low + (high - low) * (240.0f - hue) / 60.0f;
    return low;
}

uint32_t CM_HLSToByte(float channel)
{
    // lround rounds halves away from zero, so 0.5 becomes 127.5 and then 128.
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<uint32_t>(std::lround(clamped * 255.0f));
}

} // namespace

void CM_ColorToHLS(uint32_t color, CM_HLSColor* hls)
{
    const float red = CM_HLSChannel(color, 0);
    const float green = CM_HLSChannel(color, 8);
    const float blue = CM_HLSChannel(color, 16);
    const float high = std::max({red, green, blue});
    const float low = std::min({red, green, blue});
    const float lightness = (high + low) / 2.0f;
    const float range = high - low;
    // Equal channels are a grey: hue and saturation are 0.
    if (range <= 0.0f) {
        *hls = {0.0f, 0.0f, lightness};
        return;
    }
    // For example, (255,0,0) gives high 1, low 0, lightness 0.5 and saturation 1 / 1 = 1.
    const float saturation = lightness <= 0.5f ? range / (high + low) : range / (2.0f - high - low);
    float hue = 0.0f;
    // The tests run in order, so when red ties green for the highest value, red's branch is taken:
    // (255,255,0) gives 60 × (1 - 0) / 1 = 60.
    if (high == red)
        hue = 60.0f * (green - blue) / range;
    else if (high == green)
        hue = 60.0f * (2.0f + (blue - red) / range);
    else
        hue = 60.0f * (4.0f + (red - green) / range);
    if (hue < 0.0f)
        hue += 360.0f;
    *hls = {hue, saturation, lightness};
}

void CM_HLSToColor(const CM_HLSColor& hls, uint32_t* color)
{
    const float lightness = std::clamp(hls.lightness, 0.0f, 1.0f);
    const float saturation = std::clamp(hls.saturation, 0.0f, 1.0f);
    float red = lightness;
    float green = lightness;
    float blue = lightness;
    // Zero saturation leaves every channel at the lightness.
    if (saturation > 0.0f) {
        // For example, lightness 0.25 and saturation 1 give high 0.5 and low 0. Red at hue 120 is
        // then 0.5, which rounds to 128.
        const float high =
            lightness <= 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
        const float low = 2.0f * lightness - high;
        red = CM_HLSHueToChannel(low, high, hls.hue + 120.0f);
        green = CM_HLSHueToChannel(low, high, hls.hue);
        blue = CM_HLSHueToChannel(low, high, hls.hue - 120.0f);
    }
    *color = CM_HLSToByte(red) | (CM_HLSToByte(green) << 8) | (CM_HLSToByte(blue) << 16);
}
