/*
 * Builds the side view's matrices: an eye 1000 units past the scene box's largest x, looking back
 * along negative x with y up, and an orthographic box sized by the zoom.
 */
#include "Views/AS_SideView.h"

#include "Geometry/UT_Box3.h"

#include <algorithm>

AS_SideView::AS_SideView(const C3DPoint& initialPoint, double initialValue)
    : m_initialValue(initialValue), m_initialPoint(initialPoint.GetX(), initialPoint.GetY(), initialPoint.GetZ())
{
}

UT_Matrix4 AS_SideView::GetViewMatrix(AS_SPCompositionOrder*, double, const UT_Box3& box)
{
    UT_Matrix4 view;
    view.SetIdentity();
    if (!m_camera)
        return view;
    const double right = box.GetMax().x;
    view.SetLookAt(UT_Vector3(right + 1000.0, 0.0, 0.0), UT_Vector3(right + 999.0, 0.0, 0.0),
                   UT_Vector3(0.0, 1.0, 0.0), 0.0);
    return view;
}

UT_Matrix4 AS_SideView::GetProjectionMatrix(AS_SPCompositionOrder*, double, const UT_Box3& box)
{
    const double h = GetZoom() * 5000.0;
    const double w = h * m_aspect;
    // Reaches past the box: for x from -2000 to 3000, far is 6001 and the plane lies at 12002,
    // beyond the box's far face 6000 from the eye.
    const double far = std::max(1001.0, double(box.GetMax().x) - double(box.GetMin().x) + 1001.0);
    UT_Matrix4 projection;
    projection.SetOrthographic(-w, w, h, -h, 1.0, 2.0 * far);
    return projection * CentreTranslation();
}
