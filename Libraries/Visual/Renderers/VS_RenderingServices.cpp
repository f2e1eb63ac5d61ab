/*
 * Implements the drawing model's rendering services by forwarding each call. Drawings go to the
 * free GR_Draw functions, and cache owner ids go to the process-wide VS_CanvasObjManager instance.
 * Colours, the model-view matrix and the palette list go to the CGraphicOps passed in. The class
 * keeps no state of its own.
 */
#include "Renderers/VS_RenderingServices.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Renderers/GR_DrawingRendering.h"
#include "View/CGraphicOps.h"

void VS_RenderingServices::DrawVectorDrawing(GR_VectorDrawingObj& drawing, CGraphicOps& ops)
{
    GR_DrawVectorDrawing(drawing, ops);
}

void VS_RenderingServices::DrawBitmapDrawing(GR_BitmapDrawingObj& drawing, CGraphicOps& ops)
{
    GR_DrawBitmapDrawing(drawing, ops);
}

int32_t VS_RenderingServices::NewCacheOwnerId()
{
    // The id starts at 0 and is returned as NewOwnerId leaves it.
    int32_t id = 0;
    VS_CanvasObjManager::Instance().NewOwnerId(id);
    return id;
}

void VS_RenderingServices::DropCacheOwner(int32_t owner) { VS_CanvasObjManager::Instance().RemoveOwner(owner); }

CM_Color* VS_RenderingServices::FindColorObject(CGraphicOps& ops, uint64_t colorId)
{
    return ops.FindColorObject(colorId);
}

void VS_RenderingServices::GetModelViewMatrix(CGraphicOps& ops, UT_Matrix4& matrix)
{
    matrix = ops.GetModelViewMatrix();
}

void VS_RenderingServices::SetModelViewMatrix(CGraphicOps& ops, const UT_Matrix4& matrix)
{
    ops.SetModelViewMatrix(matrix);
}

CM_PaletteList* VS_RenderingServices::SetPaletteList(CGraphicOps& ops, CM_PaletteList* list)
{
    return ops.SetPaletteList(list);
}

bool VS_RenderingServices::Install()
{
    // Never destroyed: layers may drop their cached lists during exit.
    static VS_RenderingServices* const services = [] {
        auto* s = new VS_RenderingServices();
        GR_RenderingServices::Install(s);
        return s;
    }();
    return services != nullptr;
}
