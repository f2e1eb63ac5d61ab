#pragma once

#include <cstdint>

class CM_Color;
class GR_GraphicOpsColorTransform;

// The colour stops of a gradient palette colour as the gradient renderers
// walk them: stop 0 is the extension before the first marker (at `start`),
// stops 1..n the markers, stop n + 1 the extension after the last (at
// `end`). Interior positions stay below 1, so a walk that stops at the first
// position of 1 or more always ends with the extension.
struct VS_GradientStopData
{
    const CM_Color* color = nullptr;
    GR_GraphicOpsColorTransform* transform = nullptr;
    float start = 0.0f;
    float end = 0.0f;
};

// Writes the stop's red, green, blue and alpha (0..1; the colour through the
// transform's FromRGB, the alpha the marker's own) and answers its position.
// Needs a colour with at least one marker.
float VS_GradientStopColor(const VS_GradientStopData& data, int32_t index, float out[4]);
// The number of markers of the colour (0 without a colour).
int32_t VS_GradientStopMarkerCount(const CM_Color* color);
