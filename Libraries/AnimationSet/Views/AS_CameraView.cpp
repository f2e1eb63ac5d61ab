/*
 * Builds the camera view's matrices: a look-at from the camera's position along negative z,
 * preceded by the inverse peg motion at the frame, and a perspective frustum whose near and far
 * planes come from the scene box as seen through that view.
 */
#include "Views/AS_CameraView.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Geometry/UT_Box3.h"
#include "Pegs/AS_PegLevelObj.h"

#include <algorithm>
#include <cmath>
#include <numbers>

AS_CameraView::AS_CameraView(bool exactFrame)
{
    if (!exactFrame)
        return;
    m_current.baseZoom = 1.0;
    m_stored.baseZoom = 1.0;
}

UT_Matrix4 AS_CameraView::GetViewMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3&)
{
    const double x = m_camera->GetPositionEW(), y = m_camera->GetPositionNS(), z = m_camera->GetPositionFB();
    UT_Matrix4 look;
    look.SetLookAt(UT_Vector3(x, y, z), UT_Vector3(x, y, z - 1.0), UT_Vector3(0.0, 1.0, 0.0), 0.0);
    // Non-finite frames become 0; others are truncated toward zero and clamped, because converting
    // an out-of-range double to int32_t is undefined. 12.7 gives 12 and -3.5 gives -3.
    const double whole = std::isfinite(frame) ? std::clamp(std::trunc(frame), -2147483648.0, 2147483647.0) : 0.0;
    const UT_Matrix4 pegs = AS_PegLevelObj::GetWorldMatrix(order, static_cast<int32_t>(whole), m_camera->GetLevelId(),
                                                           AS_PegLevelObj::kInverseWithoutScale);
    return pegs * look;
}

// Equals -0.875 / viewZ: a corner at z = -0.5 gives 1.75, while one behind the viewer (positive z)
// gives 1.
double AS_CameraView::NearPlane(double viewZ)
{
    // A quotient, not a product: with the camera thousands of units away the
    // near plane stays at 1.
    return std::max(1.0, std::min(3500.0, (-7.0 / viewZ) * 0.125));
}

UT_Matrix4 AS_CameraView::GetProjectionMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3& box)
{
    const UT_Matrix4 view = GetViewMatrix(order, frame, box);
    const UT_Vector3 a = view.TransformPoint(box.GetMax());
    const UT_Vector3 b = view.TransformPoint(box.GetMin());
    const double near = NearPlane(a.z);
    // A far corner at z = -8000 gives 9000; the far plane never comes closer than 4500.
    const double far = std::max(4500.0, -double(b.z) * 1.125);
    const AS_ViewState& state = m_current;
    const double f =
        std::max(state.minFieldOfView, std::min(state.maxFieldOfView, m_camera->GetFieldOfViewAt(frame)));
    const double x = near * std::tan(f / 2.0 * std::numbers::pi / 180.0);
    const double y = x / m_aspect;
    const double zoom = GetZoom();
    UT_Matrix4 projection;
    projection.SetFrustum(-x * zoom, x * zoom, y * zoom, -y * zoom, near, far);
    const double cameraAspect = m_camera->GetWidth() / m_camera->GetHeight();
    // A 16:9 window over a 4:3 camera gives a fit of 0.75.
    if (m_aspect > cameraAspect) {
        m_fitScale = cameraAspect / m_aspect;
        projection.Scale(m_fitScale, m_fitScale, 1.0);
    }
    return projection * CentreTranslation();
}
