#pragma once

#include "Color/GR_GraphicOpsColorTransform.h"

// Highlighted colours for scene elements: more saturated, lighter (darker
// when already bright) and more opaque; greys stay grey.
class GR_GraphicOpsHiliteColorTransform : public GR_GraphicOpsColorTransform {
public:
    // Clamped to [0, 1].
    explicit GR_GraphicOpsHiliteColorTransform(double amount);

    CM_RGBA TransformColorObj(const GR_ColorRef& ref, const CM_Color* color) override;
    CM_RGBA TransformGradientAt(const GR_ColorRef& ref, const CM_Color* color, double x, double y) override;
    CM_RGBA TransformSolid(const CM_Color* color) override;
    CM_RGBA FromRGB(uint32_t rgb) override;
    void TransformColorList(const std::vector<CM_RGBA>& in, std::vector<CM_RGBA>& out) override;

    CM_RGBA Hilite(CM_RGBA color) const;
    float GetAmount() const { return m_amount; }

private:
    float m_amount;
};
