/*
 * Computes the tint dialog's previews and applications for palette colours. Each public entry
 * reads a snapshot colour and writes the result into the live colour. Palette-level calls pair
 * colours by index through TransformPalette, and colour-level calls pair gradient markers by index
 * through TransformMarkers. Each marker's RGBA then goes through either the offset path (scaled
 * RGB or HSV offsets, held to a byte) or the per-byte blend path.
 */
#include "Palette/CUI_PaletteTint.h"

#include "Color/CM_Color.h"
#include "Color/CM_ColorSpace.h"
#include "Color/CM_Palette.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncated toward zero and held in int range, so that a huge scale or a
// stray NaN from the dialog cannot make the conversion undefined.
int32_t TruncToInt(float value)
{
    // NaN is the only float that is unequal to itself, so it maps to 0.
    if (!(value == value))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2.0e9f, 2.0e9f));
}

uint8_t ClampByte(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Example: channel 200, offset 100 and scale 0.8 give 200 + 80 = 280, which is clamped to 255.
uint8_t Offset(uint8_t channel, int32_t offset, float scale)
{
    return ClampByte(int32_t(channel) + TruncToInt(static_cast<float>(offset) * scale));
}

float ClampUnit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

void OffsetHsv(const CM_TintOffsetParam& param, CM_RGBA& color)
{
    float hue = 0.0f, saturation = 0.0f, value = 0.0f;
    // Red is packed into the low byte, the same layout the unpacking below reads back.
    CM_RGBToHSV(uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16, hue, saturation, value);
    const CM_TintHsvParam& hsv = param.colorOffset.hsv;
    // The wheel has 360 degrees: 365 comes back round to 5.
    int32_t h = TruncToInt(hsv.hue * param.scale + hue) % 360;
    // C++ % keeps the dividend's sign, so -30 % 360 is -30, and adding 360 gives 330.
    if (h < 0)
        h += 360;
    // Saturation and value are clamped to 0..1 rather than wrapped like hue.
    saturation = ClampUnit(hsv.saturation * param.scale + saturation);
    value = ClampUnit(hsv.value * param.scale + value);
    uint32_t rgb = 0;
    CM_HSVToRGB(static_cast<float>(h), saturation, value, rgb);
    color.r = static_cast<uint8_t>(rgb & 0xFF);
    color.g = static_cast<uint8_t>((rgb >> 8) & 0xFF);
    color.b = static_cast<uint8_t>((rgb >> 16) & 0xFF);
}

// Bytes and percent are small, so the float products are exact enough that
// 255 half-way over 0 gives 127, as the dialog's preview promises.
uint8_t Blend(uint8_t blend, uint8_t original, int32_t percent)
{
    // Both products are non-negative while percent stays within 0..100; outside that range, part
    // turns a negative share into 0.
    auto part = [](float v) -> int32_t { return v > 0.0f ? TruncToInt(v) : 0; };
    const int32_t sum = part(float(blend) * float(percent) / 100.0f) +
                        part(float(original) * float(100 - percent) / 100.0f);
    // Example: blend 200, original 100 and percent 30 give 60 + 70 = 130; the min only matters if
    // percent is out of range.
    return static_cast<uint8_t>(std::min(sum, 255));
}

template <typename Transform>
void TransformMarkers(const CM_Color& snapshot, CM_Color& target, Transform transform)
{
    const CM_MarkerList& from = snapshot.GetMarkers();
    // Copied: UpdateMarker may reorder the live list.
    const CM_MarkerList to = target.GetMarkers();
    // Only the shorter marker list is walked, so any extra target markers keep their colour.
    const size_t count = std::min(from.size(), to.size());
    for (size_t k = 0; k < count; ++k) {
        // Starting from the target's marker keeps its position and id; only the colour comes from
        // the snapshot.
        CM_GradientData marker = to[k];
        marker.color = from[k].color;
        transform(marker.color);
        target.UpdateMarker(marker);
    }
}

template <typename ColorOp>
void TransformPalette(const CM_Palette& snapshot, CM_Palette& target, ColorOp op)
{
    // Colours beyond the shorter palette are left unchanged, and a null colour on either side is
    // skipped.
    const size_t count = std::min(snapshot.GetColorCount(), target.GetColorCount());
    for (size_t i = 0; i < count; ++i) {
        const CM_Color* from = snapshot.GetColorAt(i);
        CM_Color* to = target.GetColorAt(i);
        if (from && to)
            op(*from, *to);
    }
}

}

void TintOffsetRgba(const CM_TintOffsetParam& param, CM_RGBA& color)
{
    if (param.model == 0) {
        const CM_TintRgbParam& rgb = param.colorOffset.rgb;
        color.r = Offset(color.r, rgb.red, param.scale);
        color.g = Offset(color.g, rgb.green, param.scale);
        color.b = Offset(color.b, rgb.blue, param.scale);
    } else {
        OffsetHsv(param, color);
    }
    // The alpha offset applies in both models, after the colour channels.
    color.a = Offset(color.a, param.alpha, param.scale);
}

void TintOffsetColor(const CM_TintOffsetParam& param, const CM_Color& snapshot, CM_Color& target)
{
    TransformMarkers(snapshot, target, [&](CM_RGBA& c) { TintOffsetRgba(param, c); });
}

void TintBlendColor(const CUI_TintBlendParam& param, const CM_Color& snapshot, CM_Color& target)
{
    TransformMarkers(snapshot, target, [&](CM_RGBA& c) {
        c.r = Blend(param.color.r, c.r, param.percent);
        c.g = Blend(param.color.g, c.g, param.percent);
        c.b = Blend(param.color.b, c.b, param.percent);
        c.a = Blend(param.color.a, c.a, param.percent);
    });
}

void TintOffsetPalette(const CM_TintOffsetParam& param, const CM_Palette& snapshot, CM_Palette& target)
{
    TransformPalette(snapshot, target, [&](const CM_Color& from, CM_Color& to) { TintOffsetColor(param, from, to); });
}

void TintBlendPalette(const CUI_TintBlendParam& param, const CM_Palette& snapshot, CM_Palette& target)
{
    TransformPalette(snapshot, target, [&](const CM_Color& from, CM_Color& to) { TintBlendColor(param, from, to); });
}
