#include "Renderers/GR_DrawingRendering.h"

#include "Renderers/GR_BitmapDrawingRendering.h"

#include "Canvas/VS_Canvas.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Geometry/SP_RotatedFrame.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"

#include <algorithm>

namespace {

// The layers whose frames meet the visible area go to the renderer, drawn or
// only recorded.
void GR_RenderVectorDrawing(GR_VectorDrawingObj& drawing, CGraphicOps& ops, bool recordOnly)
{
    if (drawing.GetLayerCount() == 0)
        return;
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    UT_Matrix4 projection;
    UT_Matrix4 modelView;
    canvas->GetProjectionMatrix(projection);
    canvas->GetModelViewMatrix(modelView);
    const UT_Vector3 origin = (modelView * projection).TransformPoint(UT_Vector3(0.0, 0.0, 0.0));
    // The drawing's plane lies outside the depth range.
    if (origin.z < -1.0f || origin.z > 1.0f)
        return;
    GR_LayerRenderer* renderer = canvas->GetLayerRenderer(ops);
    UT_Matrix4 device;
    canvas->GetDeviceMatrix(device);
    // The layers' frames are placed in device space, where what shows is
    // the canvas's viewport. The view's world box cannot stand for it: the
    // canvas may place the drawing on a peg of its own, and a camera's
    // perspective maps the box at another depth than the drawing's plane.
    int32_t vx = 0, vy = 0, vw = 0, vh = 0;
    canvas->GetViewport(&vx, &vy, &vw, &vh);
    const double rx0 = std::min(double(vx), double(vx) + vw), rx1 = std::max(double(vx), double(vx) + vw);
    const double ry0 = std::min(double(vy), double(vy) + vh), ry1 = std::max(double(vy), double(vy) + vh);
    for (size_t i = 0; i < drawing.GetLayerCount(); ++i) {
        GR_Layer* layer = drawing.GetLayer(uint32_t(i));
        const GR_Box2d& full = layer->GetFullBounds();
        UT_Rect box(full.minX, full.minY, full.maxX, full.maxY);
        box.Normalize();
        SP_RotatedFrame frame;
        frame.width = box.Width();
        frame.height = box.Height();
        frame.placement = UT_Matrix4::Translation(UT_Vector3(box.x0, box.y0, 0.0)) * device;
        frame.Update();
        const UT_Rect& f = frame.bounds;
        const bool overlaps = rx1 >= std::min(f.x0, f.x1) && std::max(f.x0, f.x1) >= rx0 &&
                              ry1 >= std::min(f.y0, f.y1) && std::max(f.y0, f.y1) >= ry0;
        if (!overlaps || !renderer)
            continue;
        if (recordOnly)
            renderer->RecordLayer(layer);
        else
            renderer->DrawLayer(layer);
    }
}

} // namespace

void GR_DrawVectorDrawing(GR_VectorDrawingObj& drawing, CGraphicOps& ops)
{
    GR_RenderVectorDrawing(drawing, ops, false);
}

void GR_RecordVectorDrawing(GR_VectorDrawingObj& drawing, CGraphicOps& ops)
{
    GR_RenderVectorDrawing(drawing, ops, true);
}

void GR_DrawBitmapDrawing(GR_BitmapDrawingObj& drawing, CGraphicOps& ops)
{
    GR_DrawBitmapDrawingPicture(drawing, ops);
}
