#pragma once

#include <cstdint>

class CGraphicOps;
class CM_Color;
class CM_PaletteList;
class GR_BitmapDrawingObj;
class GR_VectorDrawingObj;
class UT_Matrix4;

// What the drawing model asks of the rendering library: to draw its drawings
// into a view, the owner ids under which the display-list cache keeps what
// was recorded for a layer, and colours as a view resolves them. The model
// only holds this interface; the rendering library, which sits above it,
// installs its implementation, so the model builds and links without it.
// With nothing installed drawings draw nothing, layers get no cache id and
// no colour object is found.
class GR_RenderingServices
{
public:
    GR_RenderingServices() = default;
    GR_RenderingServices(const GR_RenderingServices&) = delete;
    GR_RenderingServices& operator=(const GR_RenderingServices&) = delete;
    virtual ~GR_RenderingServices() = default;

    virtual void DrawVectorDrawing(GR_VectorDrawingObj& drawing, CGraphicOps& ops) = 0;
    virtual void DrawBitmapDrawing(GR_BitmapDrawingObj& drawing, CGraphicOps& ops) = 0;
    // Ids start at 1 and are never reused.
    virtual int32_t NewCacheOwnerId() = 0;
    virtual void DropCacheOwner(int32_t owner) = 0;
    virtual CM_Color* FindColorObject(CGraphicOps& ops, uint64_t colorId) = 0;
    virtual void GetModelViewMatrix(CGraphicOps& ops, UT_Matrix4& matrix) = 0;
    virtual void SetModelViewMatrix(CGraphicOps& ops, const UT_Matrix4& matrix) = 0;
    // Answers the list the view resolved colours through until now.
    virtual CM_PaletteList* SetPaletteList(CGraphicOps& ops, CM_PaletteList* list) = 0;

    // The installed implementation lives as long as the process; installing
    // another replaces it (tests only).
    static void Install(GR_RenderingServices* services);
    static GR_RenderingServices* Installed();
};
