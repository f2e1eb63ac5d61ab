/*
 * Highlights colours in HSV: each entry point takes the colour as the normal transform would paint
 * it, then Hilite raises saturation, moves value and pulls alpha halfway to opaque. TransformSolid
 * starts from GR_SolidOrMissing instead, so gradients show there as highlighted cyan.
 */
#include "Color/GR_GraphicOpsHiliteColorTransform.h"

#include "Color/CM_Color.h"
#include "Color/CM_ColorSpace.h"
#include "Color/GR_ColorTransformSupport.h"

#include <algorithm>

GR_GraphicOpsHiliteColorTransform::GR_GraphicOpsHiliteColorTransform(double amount)
    : m_amount(static_cast<float>(std::clamp(amount, 0.0, 1.0)))
{
}

CM_RGBA GR_GraphicOpsHiliteColorTransform::Hilite(CM_RGBA c) const
{
    float h, s, v;
    CM_RGBToHSV(GR_PackRGB(c), h, s, v);
    // Near-grey colours, saturation below 0.1, keep their saturation; others move toward full by
    // the amount, so 0.4 at amount 0.5 becomes 0.7.
    if (s >= 0.1)
        s = static_cast<float>(s + (1.0 - s) * double(m_amount));
    // Below 0.85 value rises toward 1, so 0.6 at amount 0.5 becomes 0.8; at or above it drops by
    // 0.15, so 0.9 becomes 0.75.
    if (v < 0.85)
        v = static_cast<float>(v + (1.0 - v) * double(m_amount));
    else
        v = v - 0.15f;
    uint32_t rgb;
    CM_HSVToRGB(h, s, v, rgb);
    // Alpha 100 becomes 177 (177.5 truncated); 255 stays 255.
    const uint8_t alpha = static_cast<uint8_t>(static_cast<int>(c.a + (255 - c.a) * 0.5));
    return GR_UnpackRGB(rgb, alpha);
}

CM_RGBA GR_GraphicOpsHiliteColorTransform::TransformColorObj(const GR_ColorRef& ref, const CM_Color* color)
{
    return Hilite(GR_GraphicNormalColorTransform::Instance().TransformColorObj(ref, color));
}

CM_RGBA GR_GraphicOpsHiliteColorTransform::TransformGradientAt(const GR_ColorRef& ref, const CM_Color* color, double x,
                                                                double y)
{
    return Hilite(GR_GraphicNormalColorTransform::Instance().TransformGradientAt(ref, color, x, y));
}

CM_RGBA GR_GraphicOpsHiliteColorTransform::TransformSolid(const CM_Color* color)
{
    return Hilite(GR_SolidOrMissing(color));
}

CM_RGBA GR_GraphicOpsHiliteColorTransform::FromRGB(uint32_t rgb)
{
    return Hilite(GR_GraphicOpsColorTransform::FromRGB(rgb));
}

void GR_GraphicOpsHiliteColorTransform::TransformColorList(const std::vector<CM_RGBA>& in, std::vector<CM_RGBA>& out)
{
    out.clear();
    out.reserve(in.size());
    for (const CM_RGBA& c : in)
        out.push_back(Hilite(c));
}
