/*
 * Implements the peg handles on the view's canvas, either by forwarding to the SP_ handle
 * functions or by drawing the triangle and circle directly. Sizes come from whole-pixel offsets
 * turned into world vectors, so the marks keep their on-screen size at any zoom. Colours pass
 * through AS_HandleColor. The drawing functions draw nothing when the view has no canvas.
 */
#include "Handles/AS_PegHandles.h"

#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "Gizmos/DT_GizmoDrawing.h"
#include "Handles/SP_Handles.h"
#include "View/CGraphicOps.h"

#include <cmath>

namespace {

// Rings and discs of the handles are drawn at this gizmo level: 64 steps
// around.
constexpr int32_t kAS_HandleGizmoLevel = 4;
// The circle handle's radius is the world length of a (5, 5) pixel offset, about 7.07 pixels.
constexpr int32_t kAS_CircleHandlePixels = 5;
// This is the side of the triangle marker, measured horizontally in pixels.
constexpr int32_t kAS_TriangleMarkerPixels = 8;

// Maps rgb through the view's colour transform before it reaches the canvas.
void AS_HandleColor(VS_Canvas& canvas, const CGraphicOps& viewState, uint32_t rgb)
{
    const CM_RGBA c = viewState.ColorFromRGB(rgb);
    canvas.SetColor(VS_Color(c.r, c.g, c.b, c.a));
}

} // namespace

void AS_DrawRotatedSquareHandle(CGraphicOps& viewState, const UT_Vector3& point, double degrees,
                                const uint8_t* rgba, float size)
{
    // The same rgba serves as both outline and fill, and degrees is narrowed to float.
    SP_DrawRotatedSquareHandle(viewState, point, float(degrees), size, rgba, rgba);
}

void AS_OffsetByPixels(CGraphicOps& viewState, const UT_Vector3& point, int32_t dx, int32_t dy, UT_Vector3& offset)
{
    offset = SP_OffsetPointByPixels(viewState, point, dx, dy);
}

void AS_DrawTriangleMarker(CGraphicOps& viewState, const UT_Vector3& point)
{
    VS_Canvas* canvas = viewState.GetCanvas();
    if (!canvas)
        return;
    UT_Vector3 offset;
    AS_OffsetByPixels(viewState, point, kAS_TriangleMarkerPixels, 0, offset);
    // s is the world width of 8 pixels. h = s·√3/6 is the inradius, so the apex at 2h and the base
    // at −h put the centroid on the point.
    const double s = offset.x;
    const double h = s * std::sqrt(3.0) / 6.0;
    AS_HandleColor(*canvas, viewState, 0xFF000000u);
    canvas->BeginTriangleStrip();
    canvas->Vertex(point + UT_Vector3(0.0, 2.0 * h, 0.0));
    canvas->Vertex(point + UT_Vector3(s / 2.0, -h, 0.0));
    canvas->Vertex(point + UT_Vector3(-s / 2.0, -h, 0.0));
    canvas->End();
}

void AS_DrawCircleHandle(CGraphicOps& viewState, const UT_Vector3& point, uint32_t rgb, int32_t, int32_t,
                         int32_t filled)
{
    VS_Canvas* canvas = viewState.GetCanvas();
    if (!canvas)
        return;
    UT_Matrix4 placement;
    // The offset is measured at the point's model-view position, so the radius fits the depth at
    // which the handle is drawn.
    canvas->GetModelViewMatrix(placement);
    UT_Vector3 offset;
    AS_OffsetByPixels(viewState, placement.TransformPoint(point), kAS_CircleHandlePixels, kAS_CircleHandlePixels,
                      offset);
    // r is the length of a diagonal offset of 5 pixels on each axis.
    const double r = offset.Length();
    const UT_Vector3 normal = SP_ViewingAxis(viewState);
    AS_HandleColor(*canvas, viewState, rgb);
    if (filled == 1) {
        DT_DrawDisc(*canvas, point, normal, r, kAS_HandleGizmoLevel);
        return;
    }
    DT_DrawRing(*canvas, point, normal, r, kAS_HandleGizmoLevel, r / 3.0);
    DT_DrawDisc(*canvas, point, normal, r / 3.0, kAS_HandleGizmoLevel);
}
