#include "Interactive/DC_HandleDrawing.h"

#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Two unit vectors spanning the plane of the normal.
void DC_HandleDrawingBasis(const UT_Vector3& normal, UT_Vector3& u, UT_Vector3& v)
{
    const UT_Vector3 n = normal.Length() > 0.0f ? normal.Normalized() : UT_Vector3(0, 0, 1);
    const UT_Vector3 helper = std::fabs(n.z) < 0.9f ? UT_Vector3(0, 0, 1) : UT_Vector3(1, 0, 0);
    if (std::fabs(n.z) >= 0.9f) {
        // The usual case, the plane of the screen: x and y as they are.
        u = UT_Vector3::Cross(UT_Vector3(0, 1, 0), n).Normalized();
        v = UT_Vector3::Cross(n, u);
        return;
    }
    u = UT_Vector3::Cross(helper, n).Normalized();
    v = UT_Vector3::Cross(n, u);
}

UT_Vector3 DC_HandleDrawingOnCircle(const UT_Vector3& c, const UT_Vector3& u, const UT_Vector3& v, double r,
                                    double angle)
{
    return c + u * (r * std::cos(angle)) + v * (r * std::sin(angle));
}

int32_t DC_HandleDrawingSegments(int32_t subdivision) { return 1 << std::clamp(subdivision, 2, 10); }

void DC_HandleDrawingColor(VS_CanvasObjBuilder& builder, uint32_t rgba)
{
    builder.SetColor(VS_Color(rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, (rgba >> 24) & 0xFF));
}

} // namespace

uint32_t DC_HandleColor(const CGraphicOps& viewState, uint32_t rgb)
{
    const CM_RGBA c = viewState.ColorFromRGB(rgb | 0xFF000000u);
    return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}

void DC_DrawHandleSquare(CGraphicOps& viewState, const UT_Vector3& point, double degrees)
{
    const uint32_t word = DC_HandleColor(viewState, 0);
    uint8_t rgba[4];
    std::memcpy(rgba, &word, 4);
    SP_DrawRotatedSquareHandle(viewState, point, float(degrees), 10.0f, rgba, rgba);
}

void DT_DrawRotateHandle(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& normal,
                         double radius, int32_t subdivision)
{
    UT_Vector3 u, v;
    DC_HandleDrawingBasis(normal, u, v);
    const int32_t n = DC_HandleDrawingSegments(subdivision);
    builder.BeginLineStrip();
    for (int32_t i = 0; i <= n; ++i)
        builder.Vertex(DC_HandleDrawingOnCircle(centre, u, v, radius, 2.0 * std::numbers::pi * i / n));
    builder.End();
}

void DT_DrawFilledDisc(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& normal,
                       double radius, int32_t subdivision, uint32_t fill, uint32_t outline)
{
    UT_Vector3 u, v;
    DC_HandleDrawingBasis(normal, u, v);
    const int32_t n = DC_HandleDrawingSegments(subdivision);
    DC_HandleDrawingColor(builder, fill);
    builder.BeginTriangleFan();
    builder.Vertex(centre);
    for (int32_t i = 0; i <= n; ++i)
        builder.Vertex(DC_HandleDrawingOnCircle(centre, u, v, radius, 2.0 * std::numbers::pi * i / n));
    builder.End();
    DC_HandleDrawingColor(builder, outline);
    DT_DrawRotateHandle(builder, centre, normal, radius, subdivision);
}

void AS_DrawPivotMarker(CGraphicOps& viewState, const UT_Vector3& point, uint32_t rgb, int32_t size, int32_t)
{
    VS_Canvas* canvas = viewState.GetCanvas();
    if (!canvas)
        return;
    const double radius = SP_OffsetPointByPixels(viewState, point, size / 2, 0).Length();
    DC_HandleDrawingColor(*canvas, DC_HandleColor(viewState, rgb));
    DT_DrawRotateHandle(*canvas, point, UT_Vector3(0, 0, 1), radius, 4);
    canvas->BeginLines();
    canvas->Vertex(point - UT_Vector3(radius, 0, 0));
    canvas->Vertex(point + UT_Vector3(radius, 0, 0));
    canvas->Vertex(point - UT_Vector3(0, radius, 0));
    canvas->Vertex(point + UT_Vector3(0, radius, 0));
    canvas->End();
}

void AS_DrawTriangleMarker(CGraphicOps& viewState, const UT_Vector3& point)
{
    VS_Canvas* canvas = viewState.GetCanvas();
    if (!canvas)
        return;
    const double side = SP_OffsetPointByPixels(viewState, point, 8, 0).Length();
    const double r = side / std::sqrt(3.0);
    DC_HandleDrawingColor(*canvas, DC_HandleColor(viewState, 0));
    canvas->BeginTriangles();
    for (int i = 0; i < 3; ++i) {
        const double a = std::numbers::pi / 2 + i * 2.0 * std::numbers::pi / 3.0;
        canvas->Vertex(point + UT_Vector3(r * std::cos(a), r * std::sin(a), 0));
    }
    canvas->End();
}
