/*
 * Gives each registered object its own flat colour and maps a colour read back from the picture to
 * its object again.
 */
#include "Color/GR_PickingColorTransform.h"

CM_RGBA GR_PickingColorTransform::PushPickable(GR_PickableObj* object)
{
    const CM_RGBA previous = m_pickColor;
    m_objects.emplace_back(object);
    m_pickColor = FromRGB(static_cast<uint32_t>(m_objects.size()));
    return previous;
}

GR_PickableObj* GR_PickingColorTransform::FindPickable(CM_RGBA color) const
{
    // Rebuilds the 1-based index from the colour's three bytes, with red lowest. For example, r=3,
    // g=1, b=0 gives 3 + 256 = 259, the 259th object.
    const size_t n = size_t(color.r) | size_t(color.g) << 8 | size_t(color.b) << 16;
    if (n == 0 || n > m_objects.size())
        return nullptr;
    return m_objects[n - 1].get();
}

void GR_PickingColorTransform::Clear()
{
    m_pickColor = CM_RGBA();
    m_objects.clear();
}
