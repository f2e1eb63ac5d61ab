/*
 * Washes colours in HSV: each entry point takes the colour the normal transform would paint, or
 * GR_SolidOrMissing for TransformSolid, then raises value by the amount, cuts saturation by the
 * same share and keeps alpha.
 */
#include "Color/GR_GraphicOpsWashColorTransform.h"

#include "Color/CM_Color.h"
#include "Color/CM_ColorSpace.h"
#include "Color/GR_ColorTransformSupport.h"

CM_RGBA GR_GraphicOpsWashColorTransform::Wash(CM_RGBA c) const
{
    float h, s, v;
    CM_RGBToHSV(GR_PackRGB(c), h, s, v);
    // At amount 0.3, saturation 0.5 becomes 0.35 and value 0.7 becomes 1.0, which the cap lowers
    // to 0.9.
    v = v + m_amount;
    s = s * (1.0f - m_amount);
    if (double(v) > 0.9)
        v = 0.9f;
    uint32_t rgb;
    CM_HSVToRGB(h, s, v, rgb);
    return GR_UnpackRGB(rgb, c.a);
}

CM_RGBA GR_GraphicOpsWashColorTransform::TransformColorObj(const GR_ColorRef& ref, const CM_Color* color)
{
    return Wash(GR_GraphicNormalColorTransform::Instance().TransformColorObj(ref, color));
}

CM_RGBA GR_GraphicOpsWashColorTransform::TransformGradientAt(const GR_ColorRef& ref, const CM_Color* color, double x,
                                                              double y)
{
    return Wash(GR_GraphicNormalColorTransform::Instance().TransformGradientAt(ref, color, x, y));
}

CM_RGBA GR_GraphicOpsWashColorTransform::TransformSolid(const CM_Color* color)
{
    return Wash(GR_SolidOrMissing(color));
}

CM_RGBA GR_GraphicOpsWashColorTransform::FromRGB(uint32_t rgb)
{
    return Wash(GR_GraphicOpsColorTransform::FromRGB(rgb));
}

void GR_GraphicOpsWashColorTransform::TransformColorList(const std::vector<CM_RGBA>& in, std::vector<CM_RGBA>& out)
{
    out.clear();
    out.reserve(in.size());
    for (const CM_RGBA& c : in)
        out.push_back(Wash(c));
}
