#include "Color/GR_GraphicOpsColorTransform.h"

#include "Color/CM_Color.h"

#include <cmath>

namespace {

// What a missing or non-palette colour paints as: loud cyan, so it shows.
constexpr CM_RGBA kMissingColor(0, 255, 255, 255);

}

CM_RGBA GR_GraphicOpsColorTransform::FromRGB(uint32_t rgb)
{
    return CM_RGBA(static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16), 255);
}

bool GR_GraphicOpsColorTransform::IsNormal() const
{
    return false;
}

void GR_GraphicOpsColorTransform::TransformColorList(const std::vector<CM_RGBA>& in, std::vector<CM_RGBA>& out)
{
    out = in;
}

CM_RGBA GR_GraphicNormalColorTransform::TransformColorObj(const GR_ColorRef& ref, const CM_Color* color)
{
    if (!color)
        return kMissingColor;
    return ref ? ref->GetSolidColor(*color) : color->GetColor();
}

CM_RGBA GR_GraphicNormalColorTransform::TransformGradientAt(const GR_ColorRef& ref, const CM_Color* color, double x,
                                                            double y)
{
    if (!color)
        return kMissingColor;
    return ref ? ref->GetGradientColorAt(x, y, *color) : color->GetColor();
}

CM_RGBA GR_GraphicNormalColorTransform::TransformSolid(const CM_Color* color)
{
    return color ? color->GetColor() : kMissingColor;
}

GR_GraphicNormalColorTransform& GR_GraphicNormalColorTransform::Instance()
{
    static GR_GraphicNormalColorTransform instance;
    return instance;
}
