#pragma once

#include "Color/GR_GraphicOpsColorTransform.h"

#include <cstdint>
#include <map>
#include <vector>

// Paints every palette colour in its own index colour (its 1-based index as
// 24-bit RGB, red the low byte) so that a raster of a drawing tells which
// colour covered each pixel; region fills all get one fixed colour.
class CColorList : public GR_GraphicOpsColorTransform {
public:
    CColorList() = default;

    CM_RGBA TransformColorObj(const GR_ColorRef& ref, const CM_Color* color) override;
    CM_RGBA TransformGradientAt(const GR_ColorRef& ref, const CM_Color* color, double x, double y) override;
    // Numbers a colour the first time it is seen.
    CM_RGBA TransformSolid(const CM_Color* color) override;

    // The reference numbered `index` (from 1); empty for 0 and beyond the list.
    GR_ColorRef GetColorAt(uint32_t index) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_colors.size()); }

private:
    std::vector<GR_ColorRef> m_colors;
    std::map<uint64_t, uint32_t> m_indexById;
};
