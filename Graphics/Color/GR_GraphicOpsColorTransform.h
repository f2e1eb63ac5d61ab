#pragma once

#include "Color/CM_RGBA.h"
#include "Color/GR_Color.h"

#include <cstdint>
#include <vector>

class CM_Color;

// Turns the colours a renderer asks for into the bytes it paints: the normal
// transform leaves them alone, others wash, highlight or recolour for picking.
class GR_GraphicOpsColorTransform
{
public:
    virtual ~GR_GraphicOpsColorTransform() = default;
    // A region colour; `color` is the palette colour found for its id, or null.
    virtual CM_RGBA TransformColorObj(const GR_ColorRef& ref, const CM_Color* color) = 0;
    // A region colour at a drawing point (gradients drawn vertex by vertex).
    virtual CM_RGBA TransformGradientAt(const GR_ColorRef& ref, const CM_Color* color, double x, double y) = 0;
    // A palette colour looked up by id.
    virtual CM_RGBA TransformSolid(const CM_Color* color) = 0;
    // 24-bit RGB, red in the low byte.
    virtual CM_RGBA FromRGB(uint32_t rgb);
    virtual bool IsNormal() const;
    virtual void TransformColorList(const std::vector<CM_RGBA>& in, std::vector<CM_RGBA>& out);
};

// Colours as they are. One instance serves the whole program.
class GR_GraphicNormalColorTransform : public GR_GraphicOpsColorTransform
{
public:
    CM_RGBA TransformColorObj(const GR_ColorRef& ref, const CM_Color* color) override;
    CM_RGBA TransformGradientAt(const GR_ColorRef& ref, const CM_Color* color, double x, double y) override;
    CM_RGBA TransformSolid(const CM_Color* color) override;
    bool IsNormal() const override { return true; }

    static GR_GraphicNormalColorTransform& Instance();
};
