/*
 * Draws handles of fixed pixel size and converts pixel lengths to world lengths through a view's
 * CGraphicOps. Each handle maps its point to device pixels through the canvas model-view and
 * builds its shape there. While the shape is drawn, the model-view is set to device-to-world,
 * which keeps the shape's size the same at any zoom. Colours go through SP_HandlesColor, which
 * swaps them for colour id 0 in render mode 2. The handle functions return without drawing when
 * the view has no canvas.
 */
#include "Handles/SP_Handles.h"

#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "Geometry/UT_Matrix4.h"
#include "View/CGraphicOps.h"

#include <cmath>

namespace {

// Builds the colour of a shape, or colour id 0's in a drawing-view picking
// pass.
VS_Color SP_HandlesColor(const CGraphicOps& ops, const uint8_t* rgba)
{
    if (ops.GetRenderMode() == 2) {
        const CM_RGBA c = ops.GetColorRGBA(0);
        return VS_Color(c.r, c.g, c.b, c.a);
    }
    return VS_Color(rgba[0], rgba[1], rgba[2], rgba[3]);
}

// Draws `draw` with device-pixel vertices: the model-view becomes
// `pixelPlacement` · device-to-world and is put back afterwards.
template <class Draw>
void SP_HandlesInPixels(CGraphicOps& ops, VS_Canvas& canvas, const UT_Matrix4& pixelPlacement, Draw draw)
{
    UT_Matrix4 previous;
    canvas.GetModelViewMatrix(previous);
    // In the row-vector order noted at SP_ViewingAxis, pixelPlacement acts on the pixel vertices
    // before they are mapped to world.
    canvas.SetModelViewMatrix(pixelPlacement * ops.GetDeviceToWorldMatrix());
    draw();
    // Restoring the model-view leaves the caller's later drawing in its own space.
    canvas.SetModelViewMatrix(previous);
}

// The device position of a point given in the canvas's model-view space.
UT_Vector3 SP_HandlesAnchor(CGraphicOps& ops, VS_Canvas& canvas, const UT_Vector3& point)
{
    UT_Matrix4 modelView;
    canvas.GetModelViewMatrix(modelView);
    return ops.TransformToDevice(modelView.TransformPoint(point));
}

} // namespace

void SP_DrawSquareHandle(CGraphicOps& ops, const UT_Vector3& point, const uint8_t* outline, const uint8_t* fill,
                         float size)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    // The square is size pixels wide and centred on the device anchor. For example, size 6 at
    // (100, 50) gives (97, 47) to (103, 53).
    const UT_Vector3 c = SP_HandlesAnchor(ops, *canvas, point);
    const double h = size / 2.0;
    const UT_Rect square(c.x - h, c.y - h, c.x + h, c.y + h);
    // The placement is the identity because the vertices already are device pixels. The ellipse is
    // drawn filled and outlined, inscribed in the square.
    SP_HandlesInPixels(ops, *canvas, UT_Matrix4::Identity(),
                       [&] { SP_DrawEllipse(ops, *canvas, square, 1, fill, 1, outline, 0.0f); });
}

void SP_DrawRotatedSquareHandle(CGraphicOps& ops, const UT_Vector3& point, float degrees, float size,
                                const uint8_t* outline, const uint8_t* fill)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    const UT_Vector3 c = SP_HandlesAnchor(ops, *canvas, point);
    const UT_Vector3 centre(c.x, c.y, 0.0f);
    // The turn moves the device centre to the origin, rotates about z by degrees converted to
    // radians, and moves the centre back.
    UT_Matrix4 turn = UT_Matrix4::Translation(UT_Vector3(-c.x, -c.y, 0.0f));
    turn.RotateZ(degrees * 3.141592653589793 / 180.0);
    turn.Translate(centre);
    const double h = size / 2.0;
    const UT_Rect square(c.x - h, c.y - h, c.x + h, c.y + h);
    SP_HandlesInPixels(ops, *canvas, turn, [&] { SP_DrawRect(ops, *canvas, square, 1, fill, 1, outline, 0.0f); });
}

void SP_DrawEllipse(CGraphicOps& ops, VS_Canvas& canvas, const UT_Rect& rect, int32_t fill, const uint8_t* fillColor,
                    int32_t outline, const uint8_t* outlineColor, float z)
{
    // fabs keeps the half-axes positive for rectangles whose edges are given in either order, such
    // as those from SP_TransformRectBounds.
    const double cx = (rect.x0 + rect.x1) * 0.5, cy = (rect.y0 + rect.y1) * 0.5;
    const double rx = std::fabs(rect.x1 - rect.x0) * 0.5, ry = std::fabs(rect.y1 - rect.y0) * 0.5;
    UT_Vector3 p[8];
    for (int i = 0; i < 8; ++i) {
        // There are eight points 45° apart, starting at the right-hand point, so the shape is an
        // octagon.
        const double a = i * 6.283184 * 0.125;
        p[i] = UT_Vector3(float(cx + rx * std::cos(a)), float(cy + ry * std::sin(a)), z);
    }
    if (fill) {
        canvas.Color(SP_HandlesColor(ops, fillColor));
        canvas.BeginTriangles();
        // The fan from p[0] runs (0,1,2) up to (0,6,7), and its six triangles cover the whole
        // octagon.
        for (int i = 1; i <= 6; ++i) {
            canvas.Vertex(p[0]);
            canvas.Vertex(p[i]);
            canvas.Vertex(p[i + 1]);
        }
        canvas.End();
    }
    if (outline) {
        canvas.Color(SP_HandlesColor(ops, outlineColor));
        canvas.BeginLineStrip();
        for (const UT_Vector3& v : p)
            canvas.Vertex(v);
        // Repeating p[0] closes the outline.
        canvas.Vertex(p[0]);
        canvas.End();
    }
}

void SP_DrawRect(CGraphicOps& ops, VS_Canvas& canvas, const UT_Rect& rect, int32_t fill, const uint8_t* fillColor,
                 int32_t outline, const uint8_t* outlineColor, float z)
{
    const float x0 = float(rect.x0), y0 = float(rect.y0), x1 = float(rect.x1), y1 = float(rect.y1);
    if (fill) {
        canvas.Color(SP_HandlesColor(ops, fillColor));
        canvas.BeginTriangles();
        // The fill is two triangles sharing the diagonal from (x0, y0) to (x1, y1).
        for (const UT_Vector3& v : {UT_Vector3(x0, y0, z), UT_Vector3(x1, y0, z), UT_Vector3(x1, y1, z),
                                    UT_Vector3(x1, y1, z), UT_Vector3(x0, y1, z), UT_Vector3(x0, y0, z)})
            canvas.Vertex(v);
        canvas.End();
    }
    if (outline) {
        canvas.Color(SP_HandlesColor(ops, outlineColor));
        canvas.BeginLineStrip();
        // The outline is the four edges, closed back at the first corner.
        for (const UT_Vector3& v : {UT_Vector3(x0, y0, 0), UT_Vector3(x1, y0, 0), UT_Vector3(x1, y1, 0),
                                    UT_Vector3(x0, y1, 0), UT_Vector3(x0, y0, 0)})
            canvas.Vertex(v);
        canvas.End();
    }
}

UT_Vector3 SP_OffsetPointByPixels(CGraphicOps& ops, const UT_Vector3& point, int32_t dx, int32_t dy)
{
    // The result is a world displacement, not a position, measured at the point's own device
    // position and depth.
    UT_Vector3 device = ops.TransformToDevice(point);
    device.x += float(dx);
    device.y += float(dy);
    return ops.TransformToWorld(device) - point;
}

UT_Vector3 SP_ViewingAxis(const CGraphicOps& ops)
{
    // Row vectors: the world direction that the model-view turns into the
    // eye's depth axis is the matrix's third column.
    const UT_Matrix4& m = ops.GetModelViewMatrix();
    const UT_Vector3 axis(m.m[2], m.m[6], m.m[10]);
    // A view flattened along its depth has no way to face; the plane of the
    // drawing is the one to take then.
    if (!(axis.Length() > 0.0f))
        return UT_Vector3(0.0f, 0.0f, 1.0f);
    return axis.Normalized();
}

float SP_PixelLengthToWorld(CGraphicOps& ops, double pixels)
{
    // n is the offset per axis, chosen so that the diagonal (n, n) is about `pixels` long. For
    // example, 10 gives n = 7, which is about 9.9 pixels, measured at the world origin.
    const int32_t n = int32_t(pixels / std::sqrt(2.0));
    if (n == 0)
        return 0.0f; // not the rounding left by a round trip through the device
    return SP_OffsetPointByPixels(ops, UT_Vector3(0.0f, 0.0f, 0.0f), n, n).Length();
}

void SP_LocalRectAroundPoint(const UT_Matrix4& localToWorld, const UT_Matrix4& worldToLocal, CGraphicOps& ops,
                             const UT_Vector3& p, UT_Rect& out, double d)
{
    // These steps find p's device position and the device directions of the local x and y axes
    // there, each normalised to one pixel.
    const UT_Vector3 at = ops.TransformToDevice(localToWorld.TransformPoint(p));
    UT_Vector3 u = ops.TransformToDevice(localToWorld.TransformPoint(p + UT_Vector3(1, 0, 0))) - at;
    UT_Vector3 v = ops.TransformToDevice(localToWorld.TransformPoint(p + UT_Vector3(0, 1, 0))) - at;
    u = u.Normalized();
    v = v.Normalized();
    
    // The opposite corners lie d pixels out along both directions and are mapped back to local
    // space. Their x and y values form out, with c1 supplying y0 and c2 supplying y1.
    const UT_Vector3 c1 = worldToLocal.TransformPoint(ops.TransformToWorld(at + u * d + v * d));
    const UT_Vector3 c2 = worldToLocal.TransformPoint(ops.TransformToWorld(at - u * d - v * d));
    out = UT_Rect(c2.x, c1.y, c1.x, c2.y);
}
