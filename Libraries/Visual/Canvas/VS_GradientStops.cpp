/*
 * Reads a gradient palette colour's stops for the renderers: the marker count and, for a stop
 * index, the marker whose colour it uses, that colour through the optional transform, and the
 * stop's position.
 */
#include "Canvas/VS_GradientStops.h"

#include "Color/CM_Color.h"
#include "Color/GR_GraphicOpsColorTransform.h"

int32_t VS_GradientStopMarkerCount(const CM_Color* color)
{
    return color ? static_cast<int32_t>(color->GetMarkers().size()) : 0;
}

float VS_GradientStopColor(const VS_GradientStopData& data, int32_t index, float out[4])
{
    const CM_MarkerList& markers = data.color->GetMarkers();
    const int32_t n = static_cast<int32_t>(markers.size());
    size_t m = 0;
    float position = 0.0f;
    // Example with 3 markers: index 0 gives `start` and marker 0, index 4 gives `end` and marker
    // 2, index 2 gives marker 1 at its own position.
    if (index <= 0) {
        position = data.start;
        m = 0;
    } else if (index >= n + 1) {
        position = data.end;
        m = size_t(n - 1);
    } else {
        m = size_t(index - 1);
        position = static_cast<float>(markers[m].position);
        if (position >= 1.0f)
            position = 0.99999988f;
    }
    // Of several markers at or before 0 the last one counts, of several at
    // or after 1 the first one.
    while (markers[m].position <= 0.0 && m + 1 < markers.size() && markers[m + 1].position <= 0.0)
        ++m;
    while (markers[m].position >= 1.0 && m > 0 && markers[m - 1].position >= 1.0)
        --m;
    const CM_RGBA& c = markers[m].color;
    // The word handed to FromRGB is always opaque; the marker's own alpha goes to out[3]
    // untransformed.
    const uint32_t rgb = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | 0xFF000000u;
    CM_RGBA shown = c;
    if (data.transform)
        shown = data.transform->FromRGB(rgb);
    out[0] = shown.r / 255.0f;
    out[1] = shown.g / 255.0f;
    out[2] = shown.b / 255.0f;
    out[3] = c.a / 255.0f;
    return position;
}
