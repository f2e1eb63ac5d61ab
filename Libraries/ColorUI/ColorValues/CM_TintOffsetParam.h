#pragma once

#include <cstdint>

// Offsets of red, green and blue, each -255 to 255 (the blend dialog: the
// blend colour's channels).
struct CM_TintRgbParam {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
};

// Hue in degrees, saturation and value as fractions (percent / 100).
struct CM_TintHsvParam {
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
};

// What the tint dialog asks the palette editor to do to every colour of a
// palette: offsets in one colour model (0 RGB, 1 HSV) plus an alpha offset,
// scaled by a fraction; or, for a blend, the blend colour and its share.
struct CM_TintOffsetParam {
    int32_t alpha = 0;
    float scale = 1.0f;
    int32_t model = 0;
    union {
        CM_TintRgbParam rgb;
        CM_TintHsvParam hsv;
    } colorOffset{CM_TintRgbParam{}};
};
