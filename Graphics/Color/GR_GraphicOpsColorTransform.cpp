/*
 * Gives the base transform's defaults and the pass-through transform: palette colours are read as
 * they are, gradients evaluated along their reference's axis, and a missing palette colour painted
 * cyan.
 */
#include "Color/GR_GraphicOpsColorTransform.h"

#include "Color/CM_Color.h"

#include <cmath>

namespace {

// What a missing palette colour paints as: loud cyan, so it shows.
constexpr CM_RGBA kMissingColor(0, 255, 255, 255);

}

CM_RGBA GR_GraphicOpsColorTransform::FromRGB(uint32_t rgb)
{
    // Byte 0 is red, byte 1 green, byte 2 blue; the top byte is dropped and alpha is opaque.
    return CM_RGBA(static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb >> 16), 255);
}

bool GR_GraphicOpsColorTransform::IsNormal() const
{
    return false;
}

void GR_GraphicOpsColorTransform::TransformColorList(const std::vector<CM_RGBA>& in, std::vector<CM_RGBA>& out)
{
    // By default the list is copied unchanged.
    out = in;
}

CM_RGBA GR_GraphicNormalColorTransform::TransformColorObj(const GR_ColorRef&, const CM_Color* color)
{
    return color ? color->GetColor() : kMissingColor;
}

CM_RGBA GR_GraphicNormalColorTransform::TransformGradientAt(const GR_ColorRef& ref, const CM_Color* color, double x,
                                                            double y)
{
    if (!color)
        return kMissingColor;
    // With no reference or type 0, the colour's first marker is used.
    if (!ref || color->GetGradientType() == 0)
        return color->GetColor();
    const GR_GradientGeometry& g = ref->GetGradientGeometry();
    const double ax = g.x1 - g.x0;
    const double ay = g.y1 - g.y0;
    const double len2 = ax * ax + ay * ay;
    // A zero-length axis gives the value at position 0.
    if (len2 == 0.0)
        return color->GetColorAt(0.0);
    double t;
    // Type 2 uses distance from the first point over axis length; other types project onto the
    // axis. With axis (0, 0) to (4, 0) and point (2, 0) both give 0.5.
    if (color->GetGradientType() == 2)
        t = std::sqrt(((x - g.x0) * (x - g.x0) + (y - g.y0) * (y - g.y0)) / len2);
    else
        t = ((x - g.x0) * ax + (y - g.y0) * ay) / len2;
    return color->GetColorAt(t);
}

CM_RGBA GR_GraphicNormalColorTransform::TransformSolid(const CM_Color* color)
{
    return color ? color->GetColor() : kMissingColor;
}

GR_GraphicNormalColorTransform& GR_GraphicNormalColorTransform::Instance()
{
    // Built on first use; the wash and highlight transforms route through it.
    static GR_GraphicNormalColorTransform instance;
    return instance;
}
