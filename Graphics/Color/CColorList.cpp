/*
 * Turns each solid colour it is asked about into a colour that encodes its index, so a raster
 * pixel can be mapped back to the palette colour through GetColorAt. Indices are handed out in
 * first-seen order and kept in a map by id. Gradient and colour-object requests all return one
 * fixed colour and are never numbered.
 */
#include "Color/CColorList.h"

#include "Color/CM_Color.h"
#include "Color/GR_Color.h"

namespace {

constexpr CM_RGBA kFillColor(0, 255, 255, 255);

}

CM_RGBA CColorList::TransformColorObj(const GR_ColorRef&, const CM_Color*) { return kFillColor; }

CM_RGBA CColorList::TransformGradientAt(const GR_ColorRef&, const CM_Color*, double, double) { return kFillColor; }

CM_RGBA CColorList::TransformSolid(const CM_Color* color)
{
    // A null colour is keyed by the all-ones id, so every null request shares one index.
    const uint64_t id = color ? static_cast<uint64_t>(color->GetId()) : ~uint64_t(0);
    uint32_t index;
    auto found = m_indexById.find(id);
    if (found == m_indexById.end()) {
        // Indices start at 1 so that 0 never names a colour, which is why GetColorAt rejects 0.
        // For example, the third new colour gets 3 and packs as red 3, green 0, blue 0. Only the
        // low 24 bits survive the packing.
        index = static_cast<uint32_t>(m_colors.size()) + 1;
        m_colors.emplace_back(new GR_Color(id));
        m_indexById.emplace(id, index);
    } else {
        index = found->second;
    }
    return CM_RGBA(uint8_t(index), uint8_t(index >> 8), uint8_t(index >> 16), 255);
}

GR_ColorRef CColorList::GetColorAt(uint32_t index) const
{
    if (index == 0 || index > m_colors.size())
        return GR_ColorRef();
    return m_colors[index - 1];
}
