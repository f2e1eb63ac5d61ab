// The layer's ties to rendering: the owner id of its cached display lists
// and the opacity of its regions as the view's colours resolve them. Both go
// through the rendering services the rendering library installs.
#include "Vector/GR_Layer.h"

#include "Color/CM_Color.h"
#include "Drawing/GR_RenderingServices.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"

uint32_t GR_Layer::GetId()
{
    if (m_id == 0) {
        if (GR_RenderingServices* services = GR_RenderingServices::Installed())
            m_id = uint32_t(services->NewCacheOwnerId());
    }
    return m_id;
}

void GR_Layer::DropCanvasObjects(uint32_t id)
{
    if (GR_RenderingServices* services = GR_RenderingServices::Installed())
        services->DropCacheOwner(int32_t(id));
}

namespace {
// With not even the fallback colour known, a region counts as translucent.
bool GR_LayerRenderingIsOpaqueColor(CGraphicOps& ops, const GR_ColorRef& color)
{
    GR_RenderingServices* services = GR_RenderingServices::Installed();
    const CM_Color* object = services ? services->FindColorObject(ops, color->GetColorId()) : nullptr;
    return object && object->IsOpaque();
}
} // namespace

int GR_Contour::IsOpaqueFilled(CGraphicOps& ops) const
{
    const GR_ColorRef fill = GetFillColor();
    if (!fill || !GR_LayerRenderingIsOpaqueColor(ops, fill))
        return 0;
    for (GR_Component* island : nested)
        if (!island->IsOpaqueFilled(ops))
            return 0;
    return 1;
}

int GR_Component::IsOpaqueFilled(CGraphicOps& ops) const
{
    for (const GR_Contour* c : inner)
        if (!c->IsOpaqueFilled(ops))
            return 0;
    return 1;
}

GR_Box2d GR_Layer::GetTranslucentFillBounds(CGraphicOps& ops)
{
    GR_Box2d result;
    for (GR_Contour* c : Contours()) {
        const GR_ColorRef fill = c->GetFillColor();
        if (!c->IsOuter() && fill && !GR_LayerRenderingIsOpaqueColor(ops, fill))
            result.AddBox(c->bounds);
    }
    return result;
}
