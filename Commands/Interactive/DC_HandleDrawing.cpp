/*
 * Draws handle primitives through the view's canvas, with colours passed as words holding red in
 * the low byte up to alpha in the high byte. DC_HandleColor asks the view for the colour it
 * paints, fully opaque, and packs it. The other functions unpack that word for the canvas or for
 * the peg handle drawing.
 */
#include "Interactive/DC_HandleDrawing.h"

#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "View/CGraphicOps.h"

#include <cstring>

namespace {

void DC_HandleDrawingColor(VS_CanvasObjBuilder& builder, uint32_t rgba)
{
    builder.SetColor(VS_Color(rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 24) & 0xFF));
}

} // namespace

uint32_t DC_HandleColor(const CGraphicOps& viewState, uint32_t rgb)
{
    // Alpha is forced to 255 before the view translates the colour.
    const CM_RGBA c = viewState.ColorFromRGB(rgb | 0xFF000000u);
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

void DC_DrawHandleSquare(CGraphicOps& viewState, const UT_Vector3& point, double degrees)
{
    const uint32_t word = DC_HandleColor(viewState, 0);
    uint8_t rgba[4];
    std::memcpy(rgba, &word, 4);
    AS_DrawRotatedSquareHandle(viewState, point, degrees, rgba, 10.0f);
}

void AS_DrawPivotMarker(CGraphicOps& viewState, const UT_Vector3& point, uint32_t rgb, int32_t size, int32_t)
{
    VS_Canvas* canvas = viewState.GetCanvas();
    if (!canvas)
        return;
    // The radius is the length given by offsetting the point by half of size in pixels.
    const double radius = SP_OffsetPointByPixels(viewState, point, size / 2, 0).Length();
    DC_HandleDrawingColor(*canvas, DC_HandleColor(viewState, rgb));
    DT_DrawRotateHandle(*canvas, point, UT_Vector3(0, 0, 1), radius, 4);
    // Two segments, each a diameter long, form the cross through the circle's centre.
    canvas->BeginLines();
    canvas->Vertex(point - UT_Vector3(radius, 0, 0));
    canvas->Vertex(point + UT_Vector3(radius, 0, 0));
    canvas->Vertex(point - UT_Vector3(0, radius, 0));
    canvas->Vertex(point + UT_Vector3(0, radius, 0));
    canvas->End();
}
