#pragma once

#include "Color/GR_GraphicOpsColorTransform.h"

// Washed-out colours for the levels around the one being drawn: less
// saturated and lighter, never brighter than a light grey.
class GR_GraphicOpsWashColorTransform : public GR_GraphicOpsColorTransform {
public:
    // Not clamped.
    explicit GR_GraphicOpsWashColorTransform(double amount) : m_amount(static_cast<float>(amount)) {}

    CM_RGBA TransformColorObj(const GR_ColorRef& ref, const CM_Color* color) override;
    CM_RGBA TransformGradientAt(const GR_ColorRef& ref, const CM_Color* color, double x, double y) override;
    CM_RGBA TransformSolid(const CM_Color* color) override;
    CM_RGBA FromRGB(uint32_t rgb) override;
    void TransformColorList(const std::vector<CM_RGBA>& in, std::vector<CM_RGBA>& out) override;

    CM_RGBA Wash(CM_RGBA color) const;
    float GetAmount() const { return m_amount; }

private:
    float m_amount;
};
