/*
 * Shared machinery of the rotate drags: the angle arithmetic (snapping to 15 degrees, the signed
 * angle between mouse and handle, the turn matrices, the pivot that shifts a turned body) and the
 * drawing of the rotation gadget. Subclasses draw between BeginGadget and EndGadget with points
 * they have already carried through SavedModelView. They wrap each handle in BeginPickable and
 * EndPickable so the picking pass can tell the handles apart, and they store the drawn handle and
 * pivot points. Their Track methods then measure the mouse against those stored points with
 * AngleToHandle or SweptSinceMouseDown.
 */
#include "Interactive/DC_InteractiveRotateCommand.h"

#include "Canvas/VS_CanvasObjBuilder.h"
#include "Color/GR_PickingColorTransform.h"
#include "Interactive/DC_HandleDrawing.h"
#include "Pickables/SP_PickableHandle.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "View/CGraphicOps.h"

#include <cmath>
#include <numbers>

namespace {

// Least distance, in device pixels, between the drawn rotation handle and the gadget's centre.
constexpr double kDC_InteractiveRotateCommandPullOut = 50.0;

// std::fmod keeps the sign, so 370 gives 10 degrees (about 0.1745 radians) and -370 gives -10.
double DC_InteractiveRotateRadians(double degrees) { return std::fmod(degrees, 360.0) * std::numbers::pi / 180.0; }

UT_Vector3 DC_InteractiveRotateTurn(const UT_Vector3& v, double degrees)
{
    UT_Matrix4 turn;
    // Turns by the negated angle, the opposite sense to Turn; DrawGadget uses it for the fallback
    // direction and for the turned line.
    turn.SetRotationZ(-DC_InteractiveRotateRadians(degrees));
    return turn.TransformVector(v);
}

void DC_InteractiveRotateLine(CGraphicOps& viewState, VS_CanvasObjBuilder& builder, uint32_t rgb,
                              const UT_Vector3& a, const UT_Vector3& b)
{
    DC_InteractiveCommand::SetColor(builder, DC_HandleColor(viewState, rgb));
    builder.BeginLineStrip();
    builder.Vertex(a);
    builder.Vertex(b);
    builder.End();
}

} // namespace

DC_InteractiveRotateCommand::DC_InteractiveRotateCommand(SPO_SettingsMgr* settings) : DC_InteractiveCommand(settings)
{
    // An EndGadget before any BeginGadget then puts back the identity.
    m_savedModelView.SetIdentity();
}

bool DC_InteractiveRotateCommand::IsLevelShownAt(const AS_DopeSheetLevelObj* level, int32_t frame)
{
    // Both exposure bounds are inclusive; a null level is never shown.
    return level && level->GetFirstExposedFrame() <= frame && frame <= level->GetLastExposedFrame();
}

int32_t DC_InteractiveRotateCommand::ArcSegments(double angle)
{
    const double b = std::fabs(angle);
    if (b >= 360.0)
        return -1;
    if (b < 3.0)
        return 0;
    return std::abs(static_cast<int32_t>(std::fmod(angle, 360.0) * 0.5));
}

double DC_InteractiveRotateCommand::ConstrainAngle(double degrees)
{
    const double f = std::fmod(degrees, 15.0);
    // fmod carries the sign of degrees, so a negative value never passes the 7.5 test: 22 gives
    // 15, 23 gives 30, -8 gives 0 and -23 gives -15.
    return f > 7.5 ? degrees + (15.0 - f) : degrees - f;
}

bool DC_InteractiveRotateCommand::AngleToHandle(const UT_Vector3& pivot, const UT_Vector3& handle,
                                                const UT_Vector3& mouse, double& degrees, UT_Vector3& newHandle)
{
    const UT_Vector3 v = mouse - pivot;
    const double length = v.Length();
    // With the mouse on the pivot there is no direction, and degrees and newHandle are left as
    // they were.
    if (length < 1e-15)
        return false;
    const UT_Vector3 u = v / length;
    const UT_Vector3 arm = handle - pivot;
    // The new handle keeps the arm's length but points at the mouse.
    newHandle = pivot + u * arm.Length();
    // A handle lying on the pivot is measured from the x axis.
    const UT_Vector3 w = arm.Length() > 0.0f ? arm.Normalized() : UT_Vector3(1, 0, 0);
    // Example: pivot at the origin, handle at (1,0,0), mouse at (0,1,0): the cross product's z is
    // -1 and the dot 0, so degrees is -90 and newHandle is (0,1,0).
    degrees = std::atan2(UT_Vector3::Cross(u, w).z, u.Dot(w)) * 180.0 / std::numbers::pi;
    return true;
}

UT_Matrix4 DC_InteractiveRotateCommand::Turn(double degrees)
{
    UT_Matrix4 turn;
    turn.SetRotationZ(DC_InteractiveRotateRadians(degrees));
    return turn;
}

UT_Vector3 DC_InteractiveRotateCommand::PivotForDrag(const UT_Matrix4& turn, const UT_Vector3& savedPivot,
                                                     const UT_Vector3& drag)
{
    UT_Matrix4 r = turn;
    // Clears the translation entries so only the rotation part acts on the pivot.
    r.m[12] = r.m[13] = r.m[14] = 0.0f;
    UT_Matrix4 a = r;
    // The turn is about the depth axis: R - I is singular there, and the
    // pivot moves in the plane alone.
    a(0, 0) -= 1.0f;
    a(1, 1) -= 1.0f;
    UT_Matrix4 inverse;
    inverse.SetInverse(a);
    // The depth diagonal of a stays 1, so the result's depth is simply the depth of R s - d - s.
    return inverse.TransformPoint(r.TransformPoint(savedPivot) - drag - savedPivot);
}

UT_Vector3 DC_InteractiveRotateCommand::MouseDownAtDepthOf(CGraphicOps& viewState, const UT_Vector3& world) const
{
    // The point's device depth puts the mouse-down pixel on the point's plane before it is taken
    // back to world coordinates.
    const float depth = viewState.TransformToDevice(world).z;
    return viewState.TransformToWorld(UT_Vector3(m_mouseDownX, m_mouseDownY, depth));
}

bool DC_InteractiveRotateCommand::SweptSinceMouseDown(CGraphicOps& viewState, const UT_Vector3& mouse, bool constrain,
                                                      double& degrees) const
{
    // Both the mouse-down and the mouse are measured about the pivot point stored by the last
    // Draw, at its depth.
    const UT_Vector3 down = MouseDownAtDepthOf(viewState, m_pivotPoint);
    UT_Vector3 unused;
    // The mouse-down stands for the handle: the same sense as a handle drag.
    if ((down - m_pivotPoint).Length() < 1e-15 || !AngleToHandle(m_pivotPoint, down, mouse, degrees, unused) ||
        !std::isfinite(degrees))
        return false;
    if (constrain)
        degrees = ConstrainAngle(degrees);
    return true;
}

void DC_InteractiveRotateCommand::BeginGadget(VS_CanvasObjBuilder& builder)
{
    // Callers transform gadget points with the saved matrix themselves, so the builder must draw
    // them untransformed; each BeginGadget needs a matching EndGadget.
    builder.GetModelViewMatrix(m_savedModelView);
    builder.SetModelViewMatrix(UT_Matrix4::Identity());
}

void DC_InteractiveRotateCommand::EndGadget(VS_CanvasObjBuilder& builder) { builder.SetModelViewMatrix(m_savedModelView); }

CM_RGBA DC_InteractiveRotateCommand::BeginPickable(CGraphicOps& viewState, VS_CanvasObjBuilder& builder,
                                                   int32_t handle)
{
    // Render mode 1 is the picking pass; outside it the handle draws in its ordinary colours and a
    // default colour is returned.
    GR_PickingColorTransform* picking = viewState.GetRenderMode() == 1 ? viewState.GetPickingColorTransform() : nullptr;
    if (!picking)
        return CM_RGBA();
    // PushPickable answers the colour in use before this handle; SetHandleColor then paints with
    // the handle's pick colour.
    const CM_RGBA previous = picking->PushPickable(new SP_PickableHandle(handle));
    SetHandleColor(builder, viewState);
    return previous;
}

void DC_InteractiveRotateCommand::EndPickable(CGraphicOps& viewState, const CM_RGBA& previous)
{
    // Only the picking pass has a colour to put back.
    if (GR_PickingColorTransform* picking =
            viewState.GetRenderMode() == 1 ? viewState.GetPickingColorTransform() : nullptr)
        picking->SetPickColor(previous);
}

UT_Vector3 DC_InteractiveRotateCommand::DrawGadget(CGraphicOps& viewState, VS_CanvasObjBuilder& builder,
                                                   const UT_Vector3& centre, const UT_Vector3& handle, double angle)
{
    UT_Vector3 h = handle;
    const UT_Vector3 c = viewState.TransformToDevice(centre);
    const UT_Vector3 d = viewState.TransformToDevice(handle);
    const double length = (d - c).Length();
    bool pulledOut = false;
    // Example: a handle 20 pixels right of the centre is drawn 50 pixels right, still at the
    // handle's own depth.
    if (length < kDC_InteractiveRotateCommandPullOut) {
        // Under 1 pixel there is no direction, so the x axis turned by the negated angle stands
        // in.
        const UT_Vector3 u = length < 1.0 ? DC_InteractiveRotateTurn(UT_Vector3(1, 0, 0), angle) : (d - c) / length;
        h = viewState.TransformToWorld(
            UT_Vector3(c.x + kDC_InteractiveRotateCommandPullOut * u.x, c.y + kDC_InteractiveRotateCommandPullOut * u.y, c.z));
        h.z = handle.z;
        pulledOut = true;
    }
    // A black line from the centre to the drawn handle, then a grey one to g, the handle turned by
    // the negated angle; the arc and the triangle marker follow from g.
    DC_InteractiveRotateLine(viewState, builder, 0x000000, centre, h);
    const double r = (h - centre).Length();
    const UT_Vector3 g = centre + DC_InteractiveRotateTurn(h - centre, angle);
    DC_InteractiveRotateLine(viewState, builder, 0xC0C0C0, centre, g);
    DrawArc(viewState, builder, centre, g, h, angle);
    AS_DrawTriangleMarker(viewState, g);
    // The circle's radius is the drawn handle's distance, so the circle passes through h.
    DrawHandleCircle(viewState, builder, centre, r, pulledOut);
    return h;
}

void DC_InteractiveRotateCommand::DrawHandleCircle(CGraphicOps& viewState, VS_CanvasObjBuilder& builder,
                                                   const UT_Vector3& centre, double radius, bool pulledOut)
{
    // The darker green marks a pulled-out handle.
    SetColor(builder, DC_HandleColor(viewState, pulledOut ? 0x004000 : 0x008000));
    DT_DrawRotateHandle(builder, centre, UT_Vector3(0, 0, 1), radius, 5);
}

void DC_InteractiveRotateCommand::DrawArc(CGraphicOps& viewState, VS_CanvasObjBuilder& builder,
                                          const UT_Vector3& centre, const UT_Vector3& start, const UT_Vector3& end,
                                          double angle)
{
    // The arc runs at half the distance of start from the centre.
    const double rho = (start - centre).Length() / 2.0;
    const int32_t segments = ArcSegments(angle);
    // Under 3 degrees nothing is drawn, not even the arrowhead.
    if (segments == 0)
        return;
    SetColor(builder, DC_HandleColor(viewState, 0x000000));
    // A full turn or more draws a whole circle instead of a strip.
    if (segments < 0) {
        DT_DrawRotateHandle(builder, centre, UT_Vector3(0, 0, 1), rho, 5);
    } else {
        const UT_Vector3 half = (start - centre) / 2.0;
        const double s = std::atan2(half.y, half.x);
        // Example: angle 90 gives 45 segments from start's direction s to s minus pi/2.
        const double e = s - DC_InteractiveRotateRadians(angle);
        builder.BeginLineStrip();
        for (int32_t i = 0; i <= segments; ++i) {
            const double at = s + (double(i) / segments) * (e - s);
            builder.Vertex(UT_Vector3(centre.x + rho * std::cos(at), centre.y + rho * std::sin(at), centre.z));
        }
        builder.End();
    }
    // Only turns of 13 degrees or more get an arrowhead.
    if (std::fabs(angle) < 13.0)
        return;
    const UT_Vector3 arm = end - centre;
    if (arm.Length() <= 0.0f)
        return;
    const UT_Vector3 along = arm.Normalized();
    // The perpendicular flips with the sign of the angle, so the head lies on the other side of
    // the arm for positive angles.
    const UT_Vector3 across = angle <= 0.0 ? UT_Vector3(along.y, -along.x, 0) : UT_Vector3(-along.y, along.x, 0);
    // The head's size is the length SP_OffsetPointByPixels gives for 7 and 0 at the arm's end.
    const double size = SP_OffsetPointByPixels(viewState, end, 7, 0).Length();
    // The apex sits half way along the arm, which is on the arc when start and end lie equally far
    // from the centre, as DrawGadget passes them.
    const UT_Vector3 tip = centre + arm / 2.0;
    const UT_Vector3 t = across * size, q = along * (size / 2.0);
    builder.BeginTriangleStrip();
    // Two base corners one size off the arm and half a size either way along it, then the apex.
    builder.Vertex(tip + t + q);
    builder.Vertex(tip + t - q);
    builder.Vertex(tip);
    builder.End();
}
