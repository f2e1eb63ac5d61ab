#include "Handles/SP_Handles.h"

#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "Color/GR_PickingColorTransform.h"
#include "View/CGraphicOps.h"

#include <cmath>

double SP_PixelLengthToWorld(CGraphicOps& ops, double pixels)
{
    const double d = pixels / std::sqrt(2.0);
    const UT_Point a = ops.DeviceToWorld(0.0, 0.0);
    const UT_Point b = ops.DeviceToWorld(d, d);
    return std::hypot(b.x - a.x, b.y - a.y);
}

UT_Vector3 SP_OffsetPointByPixels(CGraphicOps& ops, const UT_Vector3& point, int32_t dx, int32_t dy)
{
    UT_Vector3 device = ops.TransformToDevice(point);
    device.x += float(dx);
    device.y += float(dy);
    return ops.TransformToWorld(device) - point;
}

void SP_DrawSquareHandle(CGraphicOps& ops, const UT_Vector3& point, const VS_Color& outline, const VS_Color& fill,
                         double size)
{
    SP_DrawRotatedSquareHandle(ops, point, 0.0, outline, fill, size);
}

void SP_DrawRotatedSquareHandle(CGraphicOps& ops, const UT_Vector3& point, double degrees, const VS_Color& outline,
                                const VS_Color& fill, double size)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    const UT_Vector3 centre = ops.TransformToDevice(point);
    const double radians = degrees * M_PI / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double h = size / 2.0;
    UT_Vector3 corners[4];
    const double offsets[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int i = 0; i < 4; ++i) {
        const double x = offsets[i][0] * c - offsets[i][1] * s;
        const double y = offsets[i][0] * s + offsets[i][1] * c;
        corners[i] = UT_Vector3(float(centre.x + x), float(centre.y + y), 0.0f);
    }
    VS_Color fillColor = fill;
    VS_Color outlineColor = outline;
    if (GR_PickingColorTransform* picking = ops.GetPickingColorTransform()) {
        const CM_RGBA pick = picking->GetPickColor();
        fillColor = outlineColor = VS_Color(pick.r, pick.g, pick.b, pick.a);
    }
    canvas->SetPixelSpace(1);
    canvas->Color(fillColor);
    canvas->BeginTriangleFan();
    for (const UT_Vector3& corner : corners)
        canvas->Vertex(corner);
    canvas->End();
    canvas->Color(outlineColor);
    canvas->BeginLineStrip();
    for (const UT_Vector3& corner : corners)
        canvas->Vertex(corner);
    canvas->Vertex(corners[0]);
    canvas->End();
    canvas->SetPixelSpace(0);
}
