/*
 * Draws a camera level in the scene-planning views and measures the space it covers. Draw chooses
 * the picture by the view kind of the graphic ops. In the camera view it draws either the frame of
 * the camera being looked through, with its field-of-view handle below, or a dot and a small frame
 * for any other camera. In the side and top views, DrawRays casts the two edge rays of the cone to
 * the view's borders in device space and brings them back to the world. Every part reads the
 * owning camera level and draws nothing without one. While static objects are initialised, the
 * file also gives the document model a callback through which camera levels reach ComputeViewBox.
 */
#include "Drawing/SP_CameraDrawingObj.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Camera/AS_CameraViewBox.h"
#include "Canvas/VS_Canvas.h"
#include "Geometry/SP_TransformRectBounds.h"
#include "Geometry/UT_Box3.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Point.h"
#include "Handles/SP_Handles.h"
#include "Pickables/SP_PickableHandle.h"
#include "Pegs/AS_PegLevelObj.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Takes a field of view in degrees and answers the tangent of half of it: 90 gives tan 45° = 1.
double SP_CameraDrawingTanHalf(double fov) { return std::tan(fov * 0.5 * std::numbers::pi / 180.0); }

void SP_CameraDrawingTranslucentRed(VS_Canvas& canvas)
{
    // Alpha 32 of 255 keeps the scene visible through the fill.
    const uint8_t rgba[4] = {255, 0, 0, 32};
    SP_DrawingObj::SetColorRGBA(canvas, rgba);
}

void SP_CameraDrawingStrip(VS_Canvas& canvas, std::initializer_list<UT_Vector3> points)
{
    canvas.BeginLineStrip();
    for (const UT_Vector3& p : points)
        canvas.Vertex(p);
    canvas.End();
}

// The frame rectangle filled, as the strip (x0, y1), (x1, y1), (x0, y0), (x1, y0).
void SP_CameraDrawingFill(VS_Canvas& canvas, double x, double y, double halfWidth, double halfHeight, double z)
{
    // The vertices alternate sides, so the strip's two triangles exactly cover the rectangle.
    canvas.BeginTriangleStrip();
    canvas.Vertex(UT_Vector3(x + halfWidth, y + halfHeight, z));
    canvas.Vertex(UT_Vector3(x - halfWidth, y + halfHeight, z));
    canvas.Vertex(UT_Vector3(x + halfWidth, y - halfHeight, z));
    canvas.Vertex(UT_Vector3(x - halfWidth, y - halfHeight, z));
    canvas.End();
}

// The camera and its small frame, where the camera view draws them before
// they are placed.
std::array<UT_Vector3, 5> SP_CameraDrawingOutline(const AS_CameraLevelObj& camera, double frameDistance)
{
    // The small frame keeps a fixed half width and takes its height from the camera's aspect. A
    // camera of width 16 and height 9 gets h = 400 / (16 / 9) = 225.
    const double x = camera.GetPositionEW(), y = camera.GetPositionNS(), z = camera.GetPositionFB();
    const double w = SP_CameraDrawingObj::kSmallFrameHalfWidth;
    const double h = w / (camera.GetWidth() / camera.GetHeight());
    // The frame is set frameDistance lower in FB than the camera. The camera point comes first in
    // the array, so any box built from these points reaches back to the eye.
    const double zf = z - frameDistance;
    return {UT_Vector3(x, y, z), UT_Vector3(x + w, y + h, zf), UT_Vector3(x - w, y + h, zf),
            UT_Vector3(x + w, y - h, zf), UT_Vector3(x - w, y - h, zf)};
}

// The camera levels of the document model measure their boxes through their
// drawing, which the model cannot call itself.
[[maybe_unused]] const bool kSpCameraViewBoxInstalled =
    (AS_InstallCameraViewBox([](const SP_CameraDrawingObj& drawing, UT_Box3& box, int32_t viewKind,
                                const UT_Matrix4& placement,
                                double frame) { drawing.ComputeViewBox(box, viewKind, placement, frame); }),
     true);

} // namespace

// Here t is the half width of the view camera's frame at this fov. The bracket runs from -t at 10
// degrees to +t at 150 and is 0 at 80, where -t + 2t·70/140 = 0 puts the handle right under the
// camera. Because t itself changes with the fov, the offset is not proportional to the fov.
double SP_CameraDrawingObj::FovToHandleOffset(double fov)
{
    const double t = kFrameDistance * SP_CameraDrawingTanHalf(fov);
    return kHandleReach * (-t + 2.0 * t * (fov - 10.0) / 140.0);
}

// This is the inverse used while dragging. The reach is measured with the reference fov's frame,
// so the mapping stays linear during a drag: a pointer under the camera gives 80, one reach to the
// right gives 150, and one reach to the left gives 10.
double SP_CameraDrawingObj::FovFromHandlePosition(CGraphicOps& ops, double referenceFov,
                                                  const UT_Point& devicePoint) const
{
    // Without a camera, the drag leaves the field of view where it started.
    if (!m_owner)
        return referenceFov;
    // The frame's centre is projected to device space and only its x is replaced by the pointer's.
    // Keeping the device depth means TransformToWorld lands back on the frame's plane, so xw is
    // measured along the frame.
    UT_Vector3 device = ops.TransformToDevice(UT_Vector3(0.0, 0.0, m_owner->GetPositionFB() - kFrameDistance));
    device.x = static_cast<float>(devicePoint.x);
    const double xw = ops.TransformToWorld(device).x;
    const double reach = kHandleReach * kFrameDistance * SP_CameraDrawingTanHalf(referenceFov);
    // Pointers beyond the reach are held within 10 to 150 by ClampFieldOfView.
    return AS_CameraLevelObj::ClampFieldOfView(80.0 + 70.0 * (xw - m_owner->GetPositionEW()) / reach);
}

// This is the distance at which a half width of 400 spans the fov. At 90 degrees it is 400 / 1 =
// 400; with no owner the 30-degree default gives about 1493.
double SP_CameraDrawingObj::GetFrameDistance(double frame) const
{
    const double fov = m_owner ? m_owner->GetFieldOfViewAt(frame) : 30.0;
    return kSmallFrameHalfWidth / SP_CameraDrawingTanHalf(fov);
}

// A rectangle whose half sides are s times the sine of each half angle is placed around (x, y),
// and its transformed bounds are measured along the axis. Half that extent over s is the sine of
// the placed half angle. With an identity placement and a half angle of 30 degrees, the extent is
// 100000, 0.5 · 100000 / s = 0.5, and asin gives back 30 degrees.
double SP_CameraDrawingObj::GetProjectedHalfAngle(double halfFov, int32_t axis, const UT_Matrix4& placement,
                                                  double x, double y, double aspect)
{
    // The corners are rounded to integers, so a large s keeps that rounding small against the
    // extent.
    constexpr double s = 100000.0;
    const RECT rect{static_cast<int32_t>(x - s * std::sin(halfFov)), static_cast<int32_t>(y + s * std::sin(halfFov / aspect)),
                    static_cast<int32_t>(x + s * std::sin(halfFov)), static_cast<int32_t>(y - s * std::sin(halfFov / aspect))};
    const UT_Rect bounds = SP_TransformRectBounds(rect, placement);
    const double extent = axis == 1 ? std::fabs(bounds.y0 - bounds.y1) : std::fabs(bounds.x1 - bounds.x0);
    // A placement that magnifies the cone by more than 1 / sin of the half
    // angle would take asin out of its domain: such a cone is a half turn.
    return std::asin(std::clamp(0.5 * extent / s, -1.0, 1.0));
}

// The owner's colour is set before the switch and every picture draws in it. View kinds 1, 2 and 3
// are the camera, side and top views; any other kind draws nothing.
void SP_CameraDrawingObj::Draw(CGraphicOps& ops, int16_t frame, int32_t selected, int32_t isViewCamera,
                               int32_t transparency)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas || !m_owner)
        return;
    ApplyPickColor(*canvas, ops);
    // The value is in 0xBBGGRR: full red for a selected camera, dark red otherwise.
    SetColorRGB(*canvas, ops, selected ? 0x0000FFu : 0x000040u);
    switch (ops.GetViewKind()) {
    case 1:
        DrawCameraView(*canvas, ops, frame, selected, isViewCamera, transparency);
        break;
    case 2:
        DrawSideView(*canvas, ops, frame);
        break;
    case 3:
        DrawTopView(*canvas, ops, frame);
        break;
    default:
        break;
    }
}

void SP_CameraDrawingObj::DrawCameraView(VS_Canvas& canvas, CGraphicOps& ops, int16_t frame, int32_t selected,
                                         int32_t isViewCamera, int32_t transparency)
{
    if (isViewCamera)
        DrawViewCameraFrame(canvas, ops, frame, selected, transparency);
    else
        DrawOtherCamera(canvas, ops, frame, selected, transparency);
}

// The frame lies kFrameDistance in front of the camera with the half width that the fov gives
// there, and its height follows the camera's aspect. zc places it one unit nearer the camera than
// that plane.
void SP_CameraDrawingObj::DrawViewCameraFrame(VS_Canvas& canvas, CGraphicOps& ops, int16_t frame, int32_t selected,
                                              int32_t transparency)
{
    const double fov = m_owner->GetFieldOfViewAt(frame);
    const double x = m_owner->GetPositionEW(), y = m_owner->GetPositionNS(), z = m_owner->GetPositionFB();
    const double t = kFrameDistance * SP_CameraDrawingTanHalf(fov);
    const double h = t / (m_owner->GetWidth() / m_owner->GetHeight());
    const double zc = z - kFrameDistance + 1.0;
    // Line width is canvas state that later drawings inherit, so it goes back to 1 right after the
    // outline.
    canvas.SetLineWidth(4);
    SP_CameraDrawingStrip(canvas, {UT_Vector3(x + t, y + h, zc), UT_Vector3(x + t, y - h, zc),
                                   UT_Vector3(x - t, y - h, zc), UT_Vector3(x - t, y + h, zc),
                                   UT_Vector3(x + t, y + h, zc)});
    canvas.SetLineWidth(1);
    // An unselected view camera shows only its outline: no fill and no handle.
    if (!selected)
        return;
    if (transparency) {
        // In a picking pass the fill keeps the pick colour, so the filled frame picks as the
        // camera.
        if (!GetPicking())
            SP_CameraDrawingTranslucentRed(canvas);
        SP_CameraDrawingFill(canvas, x, y, t, h, zc);
    }
    const int32_t first = m_owner->GetStartFrame();
    // The camera's frames run from its start frame through start + length - 1: a start of 10 and a
    // length of 5 give frames 10 to 14.
    const bool withinFrames = frame >= first && frame <= first + m_owner->GetCameraLength() - 1;
    // The handle shows at any frame for a fixed field of view; otherwise it shows only within the
    // camera's own frames.
    if (!m_owner->IsFixedFieldOfView() && !withinFrames)
        return;
    if (GetPicking())
        BeginPickable(ops, new SP_PickableHandle(0, 0.0));
    const CM_RGBA black = ops.ColorFromRGB(0);
    const uint8_t rgba[4] = {black.r, black.g, black.b, black.a};
    // The handle sits 8 units below the frame's bottom edge, shifted along x by the offset for the
    // current fov, so it moves as the fov changes.
    SP_DrawRotatedSquareHandle(ops, UT_Vector3(x + FovToHandleOffset(fov), y - h - 8.0, zc), 0.0f, 8.0f, rgba, rgba);
    if (GetPicking())
        EndPickable(ops);
}

// Other cameras show a 10-pixel dot at the eye. When selected, they also get the small frame at
// GetFrameDistance, two lines from each side of the frame back to the eye, and an optional
// translucent fill.
void SP_CameraDrawingObj::DrawOtherCamera(VS_Canvas& canvas, CGraphicOps&, int16_t frame, int32_t selected,
                                          int32_t transparency)
{
    const double x = m_owner->GetPositionEW(), y = m_owner->GetPositionNS(), z = m_owner->GetPositionFB();
    const double zf = z - GetFrameDistance(frame);
    const double w = kSmallFrameHalfWidth;
    const double h = w / (m_owner->GetWidth() / m_owner->GetHeight());
    canvas.SetPointSize(10);
    canvas.BeginPoints();
    canvas.Vertex(UT_Vector3(x, y, z));
    canvas.End();
    canvas.SetPointSize(1);
    // A picking pass stops after the dot, so only the dot picks another camera.
    if (!selected || GetPicking())
        return;
    const UT_Vector3 eye(x, y, z);
    canvas.SetLineWidth(3);
    SP_CameraDrawingStrip(canvas, {UT_Vector3(x + w, y + h, zf), UT_Vector3(x - w, y + h, zf),
                                   UT_Vector3(x - w, y - h, zf), UT_Vector3(x + w, y - h, zf),
                                   UT_Vector3(x + w, y + h, zf)});
    canvas.SetLineWidth(1);
    SP_CameraDrawingStrip(canvas, {UT_Vector3(x + w, y + h, zf), eye, UT_Vector3(x + w, y - h, zf)});
    SP_CameraDrawingStrip(canvas, {UT_Vector3(x - w, y + h, zf), eye, UT_Vector3(x - w, y - h, zf)});
    if (transparency) {
        SP_CameraDrawingTranslucentRed(canvas);
        SP_CameraDrawingFill(canvas, x, y, w, h, zf);
    }
}

// The model-view must hold the camera's placement; it is read here and restored at the end. The
// cone's placed half angle a gives k = cot a, the distance a ray travels along the viewing
// direction per unit across it in device space. The side view runs both rays right to the view's
// top and bottom edges; the top view runs them up to its left and right edges. For example, with a
// = 45°, k = 1 and the camera at device (100, 300), the side view's first ray ends at (410, 0).
void SP_CameraDrawingObj::DrawRays(VS_Canvas& canvas, CGraphicOps& ops, int16_t frame, int32_t sideView)
{
    UT_Matrix4 placement;
    canvas.GetModelViewMatrix(placement);
    const double x = m_owner->GetPositionEW(), y = m_owner->GetPositionNS(), z = m_owner->GetPositionFB();
    const double halfFov = m_owner->GetFieldOfViewAt(frame) * 0.5 * std::numbers::pi / 180.0;
    const double a = GetProjectedHalfAngle(halfFov, sideView ? 1 : 0, placement, x, y,
                                           m_owner->GetWidth() / m_owner->GetHeight());
    // This is the placed camera position in device coordinates; both rays start from it.
    const UT_Vector3 c = ops.TransformToDevice(placement.TransformPoint(UT_Vector3(x, y, z)));
    const double k = std::cos(a) / std::sin(a);
    // A cone squeezed to nothing (or a camera placed out of sight) has no
    // rays to show.
    if (!std::isfinite(k) || !std::isfinite(c.x) || !std::isfinite(c.y))
        return;
    const double width = ops.GetViewRect().Width(), height = ops.GetViewRect().Height();
    UT_Vector3 end1, end2;
    if (sideView) {
        end1 = UT_Vector3(c.x + c.y * k + 10.0, 0.0, 0.5);
        end2 = UT_Vector3(c.x + (height - c.y) * k + 10.0, height, 0.5);
    } else {
        end1 = UT_Vector3(0.0, c.y - (c.x * k + 10.0), 0.5);
        end2 = UT_Vector3(width, c.y - ((width - c.x) * k + 10.0), 0.5);
    }
    // All three points share device depth 0.5 before going back to world coordinates, so the rays
    // lie in one plane facing the viewer.
    const UT_Vector3 eye = ops.TransformToWorld(UT_Vector3(c.x, c.y, 0.5));
    end1 = ops.TransformToWorld(end1);
    end2 = ops.TransformToWorld(end2);
    // The endpoints are already in the world, so they are drawn under an identity model-view and
    // the placement is put back afterwards.
    canvas.SetModelViewMatrix(UT_Matrix4::Identity());
    // In a picking pass the rays are drawn 4 pixels wide, which gives a larger area to pick.
    if (GetPicking())
        canvas.SetLineWidth(4);
    SP_CameraDrawingStrip(canvas, {end1, eye, end2});
    if (GetPicking())
        canvas.SetLineWidth(1);
    canvas.SetModelViewMatrix(placement);
}

// Unlike ComputeViewBox, the camera view extends whatever box the caller passes in, and kinds
// other than 1 to 3 leave it untouched.
void SP_CameraDrawingObj::GetBounds(UT_Box3& box, double frame, int32_t viewKind) const
{
    if (viewKind == 2 || viewKind == 3) {
        box.SetEmpty();
        return;
    }
    if (viewKind != 1 || !m_owner)
        return;
    for (const UT_Vector3& p : SP_CameraDrawingOutline(*m_owner, GetFrameDistance(frame)))
        box.Extend(p);
    // The outline is placed by the camera level's world matrix, requested with kWithoutScale, at
    // the frame truncated to a whole number.
    box.Transform(AS_PegLevelObj::GetWorldMatrix(nullptr, static_cast<int32_t>(frame), m_owner->GetLevelId(),
                                                 AS_PegLevelObj::kWithoutScale));
}

// The box is emptied first, so a caller always receives only this camera's extent, placed by the
// matrix it supplies.
void SP_CameraDrawingObj::ComputeViewBox(UT_Box3& box, int32_t viewKind, const UT_Matrix4& placement,
                                         double frame) const
{
    box.SetEmpty();
    if (viewKind != 1 || !m_owner)
        return;
    for (const UT_Vector3& p : SP_CameraDrawingOutline(*m_owner, GetFrameDistance(frame)))
        box.Extend(placement.TransformPoint(p));
}
