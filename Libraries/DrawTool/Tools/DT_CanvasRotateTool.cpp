/*
 * Turns the view about the centre of its view rectangle. A press records the press point and the
 * pivot. Each drag turns a copy of the view's ops by the angle swept about the pivot since the
 * press, and draws a preview frame with the dial on top. Release applies that angle to the real
 * view. The dial is drawn in its own projection: a unit square turned by the view rotation and
 * squeezed so it stays round.
 */
#include "Tools/DT_CanvasRotateTool.h"

#include "Tool/DT_ToolContext.h"
#include "Tools/DT_DrawRectFrame.h"

#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "Cursors/CursorRegistry.h"
#include "Gizmos/DT_GizmoDrawing.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Vector3.h"
#include "View/CGraphicOps.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kDT_CanvasRotateToolPi = 3.1415927f;

// The unit square of the dial, turned with the view and kept round on a
// view that is not square.
bool DT_CanvasRotateToolDialProjection(const CGraphicOps& ops, UT_Matrix4& out)
{
    const RECT r = ops.GetViewRectInt();
    const int32_t w = r.right - r.left;
    const int32_t h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return false;
    out.SetOrthographic(-1.0, 1.0, 1.0, -1.0, -1.0, 1.0);
    // The rotation is reduced modulo 360, negated and converted to radians: 450° becomes 90°,
    // giving −π/2.
    const float angle = float(-std::fmod(ops.GetRotation(), 360.0) * std::numbers::pi / 180.0);
    out.RotateZ(angle);
    // The longer axis is divided by the aspect ratio. A 1600 by 800 view scales x by 0.5, so the
    // unit ring spans the same pixels both ways.
    if (w > h)
        out.Scale(1.0 / double(float(w) / float(h)), 1.0, 1.0);
    else
        out.Scale(1.0, 1.0 / double(float(h) / float(w)), 1.0);
    return true;
}

void DT_CanvasRotateToolDial(VS_CanvasObjBuilder& builder)
{
    // Every dial part is scaled by `s`, so the outer ring has radius 0.8.
    const float s = 0.8f;
    builder.SetColor(VS_Color(183, 49, 49, 255));
    // The rings lie across the z axis, in the plane of the view.
    const UT_Vector3 acrossZ(0.0f, 0.0f, 1.0f);
    DT_DrawRing(builder, UT_Vector3(0.0f, 0.0f, 0.0f), acrossZ, s * 1.0f, 5, 0.02);
    DT_DrawRing(builder, UT_Vector3(0.0f, s * -0.8f, 0.0f), acrossZ, s * 0.1f, 3, 0.02);
    DT_DrawRectFrame(builder, UT_Vector3(0.0, 0.0, 0.0), s * (2.0f * 0.66f), s * 1.0f, 0.02f);
    const float bar = s * 0.65f;
    DT_DrawRectFrame(builder, UT_Vector3(0.0, bar, 0.0), s * (2.0f * 1.1f), s * (2.0f * 0.1f), 0.02f);
    DT_DrawCenteredRect(builder, UT_Vector3(0.5f, bar, 0.0f), s * 0.1f, s * 0.02f);
    DT_DrawCenteredRect(builder, UT_Vector3(-0.5f, bar, 0.0f), s * 0.1f, s * 0.02f);
    DT_DrawCenteredRect(builder, UT_Vector3(0.0f, bar, 0.0f), s * 0.04f, s * 0.02f);
}

} // namespace

DT_CanvasRotateTool::Delta DT_CanvasRotateTool::RotationDelta(const POINT& pivot, const POINT& press,
                                                              const POINT& point)
{
    const auto same = [&pivot](const POINT& p) { return p.x == pivot.x && p.y == pivot.y; };
    // A point on the pivot has no direction (atan2 of 0, 0), so callers leave the rotation
    // untouched.
    if (same(press) || same(point))
        return Delta{false, 0.0f};
    const float from = float(std::atan2(double(press.y - pivot.y), double(press.x - pivot.x)));
    const float to = float(std::atan2(double(point.y - pivot.y), double(point.x - pivot.x)));
    // With pivot (0,0), press (10,0) and point (0,10), from is 0 and to is π/2, giving −π/2, which
    // is −90° for RotatedBy. The difference is not wrapped, so it lies in (−2π, 2π).
    return Delta{true, from - to};
}

double DT_CanvasRotateTool::RotatedBy(double degrees, float radians)
{
    // For example, 0.5 radians adds about 28.65 degrees.
    const float turn = radians * 180.0f / kDT_CanvasRotateToolPi;
    return degrees + double(turn);
}

DT_CanvasRotateTool::DT_CanvasRotateTool() : m_cursorHandle(CursorRegistry_Find(kCursorId)) {}

void DT_CanvasRotateTool::OnButtonDown(DT_ToolContext& context, uint32_t, const POINT* point, float)
{
    CGraphicOps* ops = context.GetOwner();
    if (!point || !ops)
        return;
    m_pressed = true;
    m_pressPoint = *point;
    const RECT r = ops->GetViewRectInt();
    // The pivot is the view rectangle's centre in device pixels, rounded down by integer division.
    m_pivot = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    DropScaledCache(context);
}

void DT_CanvasRotateTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*,
                                 int32_t count)
{
    CGraphicOps* ops = context.GetOwner();
    if (!m_pressed || !ops || !points || count <= 0)
        return;
    // The angle is measured from the press, not the previous event, so each frame shows the whole
    // turn so far.
    const Delta delta = RotationDelta(m_pivot, m_pressPoint, points[count - 1]);
    if (!delta.ok)
        return;
    // A preview frame through a copy: the view's own rotation stays.
    CGraphicOps preview(*ops);
    preview.SetRotation(RotatedBy(preview.GetRotation(), delta.radians));
    preview.UpdateViewMatrices();
    DrawThroughClosure(context, preview);
}

void DT_CanvasRotateTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT* point)
{
    CGraphicOps* ops = context.GetOwner();
    // A release without a recorded press, a view or a point only clears the state and the cache.
    if (!m_pressed || !ops || !point) {
        m_pressed = false;
        DropScaledCache(context);
        return;
    }
    m_pressed = false;
    const Delta delta = RotationDelta(m_pivot, m_pressPoint, *point);
    if (!delta.ok)
        return;
    // The new rotation is not normalised here; the dial projection reduces it modulo 360.
    ops->SetRotation(RotatedBy(ops->GetRotation(), delta.radians));
    ops->UpdateViewMatrices();
    NotifyViewChanged(context);
    DropScaledCache(context);
}

void DT_CanvasRotateTool::DrawCanvasFeedback(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    UT_Matrix4 dial;
    if (!canvas || !DT_CanvasRotateToolDialProjection(ops, dial))
        return;
    UT_Matrix4 kept;
    // The canvas projection is saved and restored, so the dial's projection does not carry over
    // into later drawing.
    canvas->GetProjectionMatrix(kept);
    canvas->SetProjectionMatrix(dial);
    DT_CanvasRotateToolDial(*canvas);
    canvas->SetProjectionMatrix(kept);
}
