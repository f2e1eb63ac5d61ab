#pragma once

#include "Color/GR_GraphicOpsColorTransform.h"

#include <memory>
#include <vector>

// Base of what a picking pass can hit.
class GR_PickableObj
{
public:
    virtual ~GR_PickableObj() = default;
};

// Paints every registered object in its own colour: its 1-based index as
// 24-bit RGB, so that the pixel under the mouse names the object.
class GR_PickingColorTransform : public GR_GraphicOpsColorTransform
{
public:
    CM_RGBA TransformColorObj(const GR_ColorRef&, const CM_Color*) override { return m_pickColor; }
    CM_RGBA TransformGradientAt(const GR_ColorRef&, const CM_Color*, double, double) override { return m_pickColor; }
    CM_RGBA TransformSolid(const CM_Color*) override { return m_pickColor; }

    // Takes ownership of the object; answers the colour it replaces so that
    // the caller can put it back after drawing the object.
    CM_RGBA PushPickable(GR_PickableObj* object);
    void SetPickColor(CM_RGBA color) { m_pickColor = color; }
    CM_RGBA GetPickColor() const { return m_pickColor; }
    // The object whose index colour was read back; null for black and for
    // an index beyond the registered objects.
    GR_PickableObj* FindPickable(CM_RGBA color) const;
    // Forgets (deletes) every object and goes back to black.
    void Clear();
    size_t Count() const { return m_objects.size(); }

private:
    std::vector<std::unique_ptr<GR_PickableObj>> m_objects;
    CM_RGBA m_pickColor;
};
