/*
 * Builds the top view's matrices: an eye 1000 units above the scene box's largest y, looking down
 * negative y with negative z as up, and an orthographic box sized by the zoom.
 */
#include "Views/AS_TopView.h"

#include "Geometry/UT_Box3.h"

#include <algorithm>

UT_Matrix4 AS_TopView::GetViewMatrix(AS_SPCompositionOrder*, double, const UT_Box3& box)
{
    UT_Matrix4 view;
    view.SetIdentity();
    if (!m_camera)
        return view;
    const double top = box.GetMax().y;
    view.SetLookAt(UT_Vector3(0.0, top + 1000.0, 0.0), UT_Vector3(0.0, top + 999.0, 0.0), UT_Vector3(0.0, 0.0, -1.0),
                   0.0);
    return view;
}

UT_Matrix4 AS_TopView::GetProjectionMatrix(AS_SPCompositionOrder*, double, const UT_Box3& box)
{
    // Half the width; the height follows from the aspect, so an aspect of 2 at zoom 1 gives a
    // half-height of 2500.
    const double w = GetZoom() * 5000.0;
    const double h = w / m_aspect;
    const double far = std::max(1001.0, double(box.GetMax().y) - double(box.GetMin().y) + 1001.0);
    UT_Matrix4 projection;
    projection.SetOrthographic(-w, w, h, -h, 1.0, 2.0 * far);
    return projection * CentreTranslation();
}
