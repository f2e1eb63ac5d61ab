#include "Color/GR_PickingColorTransform.h"

CM_RGBA GR_PickingColorTransform::PushPickable(GR_PickableObj* object)
{
    const CM_RGBA previous = m_pickColor;
    m_objects.emplace_back(object);
    m_pickColor = FromRGB(static_cast<uint32_t>(m_objects.size()));
    return previous;
}
