/*
 * Draws the origin axes of a side or top view. The world origin is taken to device space, and two
 * segments span the view rectangle through it. Each segment end is mapped back to world space and
 * drawn as a two-point line strip.
 */
#include "SceneLayer/SP_DrawOriginAxes.h"

#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "View/CGraphicOps.h"

namespace {

void SP_DrawOriginAxesSegment(CGraphicOps& ops, VS_Canvas& canvas, const UT_Vector3& a, const UT_Vector3& b)
{
    const UT_Vector3 wa = ops.TransformToWorld(a);
    const UT_Vector3 wb = ops.TransformToWorld(b);
    canvas.BeginLineStrip();
    canvas.Vertex(wa);
    canvas.Vertex(wb);
    canvas.End();
}

} // namespace

void SP_DrawOriginAxes(CGraphicOps& ops, uint32_t rgb)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    const CM_RGBA c = ops.ColorFromRGB(rgb);
    canvas->Color(VS_Color(c.r, c.g, c.b, c.a));
    // Both ends of each segment keep the origin's device depth, and they vary only along one
    // screen axis.
    const UT_Vector3 origin = ops.TransformToDevice(UT_Vector3(0.0, 0.0, 0.0));
    const UT_Rect& r = ops.GetViewRect();
    SP_DrawOriginAxesSegment(ops, *canvas, UT_Vector3(r.x0, origin.y, origin.z), UT_Vector3(r.x1, origin.y, origin.z));
    SP_DrawOriginAxesSegment(ops, *canvas, UT_Vector3(origin.x, r.y0, origin.z), UT_Vector3(origin.x, r.y1, origin.z));
}
