#pragma once

#include "Drawing/GR_RenderingServices.h"

// The rendering library's side of the services the drawing model calls:
// drawings are drawn by GR_DrawingRendering, cache owner ids come from the
// process-wide display-list cache and colours are resolved by the view.
// Install is idempotent and thread-safe; the view state and the cache call
// it, so every program that renders has it installed before it draws.
class VS_RenderingServices final : public GR_RenderingServices
{
public:
    void DrawVectorDrawing(GR_VectorDrawingObj& drawing, CGraphicOps& ops) override;
    void DrawBitmapDrawing(GR_BitmapDrawingObj& drawing, CGraphicOps& ops) override;
    int32_t NewCacheOwnerId() override;
    void DropCacheOwner(int32_t owner) override;
    CM_Color* FindColorObject(CGraphicOps& ops, uint64_t colorId) override;
    void GetModelViewMatrix(CGraphicOps& ops, UT_Matrix4& matrix) override;
    void SetModelViewMatrix(CGraphicOps& ops, const UT_Matrix4& matrix) override;
    CM_PaletteList* SetPaletteList(CGraphicOps& ops, CM_PaletteList* list) override;

    static bool Install();
};
