#include "Records/flaPlacementMaker.h"

#include "Composition/AS_SPCompositionOrder.h"
#include "Geometry/UT_Box3.h"
#include "Geometry/UT_Matrix4.h"
#include "Records/flaPlacement.h"
#include "Views/AS_CameraView.h"

flaPlacement* flaPlacementFromMatrix(const UT_Matrix4& m)
{
    const double w = m.m[15];
    const double a = m.m[0] / w;
    const double b = m.m[1] / w;
    const double c = m.m[4] / w;
    const double d = m.m[5] / w;
    auto* placement = new flaPlacement;
    placement->SetX(float(m.m[12] / w));
    placement->SetY(float(m.m[13] / w));
    placement->SetFromTerms(a, b, c, d);
    // Reading a MATRIX gives the rotation of the other sense; a matrix of
    // the scene must come out as its own terms when written.
    placement->SetRotation(-placement->GetRotation());
    return placement;
}

flaPlacementMaker::flaPlacementMaker(AS_CameraLevelObj* camera, AS_CompositionOrder* order, double aspect)
    : m_camera(camera), m_order(order), m_aspect(aspect)
{
}

// From frame units into the drawing's: 5000 across, origin in the centre,
// y upwards.
UT_Matrix4 flaPlacementMaker::ToDrawing() const
{
    return UT_Matrix4::Translation(UT_Vector3(-0.5, -0.5 * m_aspect, 0)) *
           UT_Matrix4::Scaling(UT_Vector3(5000, -5000, 1));
}

// From the view's unit square back to frame units.
UT_Matrix4 flaPlacementMaker::ToFrame() const
{
    return UT_Matrix4::Scaling(UT_Vector3(0.5, -0.5 * m_aspect, 1)) *
           UT_Matrix4::Translation(UT_Vector3(0.5, 0.5 * m_aspect, 0));
}

flaPlacement* flaPlacementMaker::Finish(const UT_Matrix4& q, int depth)
{
    if (!(q.m[15] >= 0.05f))
        return nullptr;
    flaPlacement* placement = flaPlacementFromMatrix(q);
    placement->SetDepth(depth);
    return placement;
}

flaPlacement* flaPlacementMaker::ForDrawingView(const UT_Matrix4& p, int depth) const
{
    const UT_Matrix4 b = UT_Matrix4::Scaling(UT_Vector3(0.0004, 1.0 / (2500.0 * m_aspect), 1));
    return Finish(ToDrawing() * p * b * ToFrame(), depth);
}

flaPlacement* flaPlacementMaker::ForSceneElement(const UT_Matrix4& p, int depth, double frame,
                                                 const UT_Box3& bounds) const
{
    auto* order = dynamic_cast<AS_SPCompositionOrder*>(m_order);
    if (!m_camera || !order)
        return nullptr;
    // The movie frame is the camera frame, as the other frame exporters show
    // it: the interactive view's margin would shrink every scene by 1 %.
    AS_CameraView view(true);
    view.SetCamera(m_camera);
    view.SetViewSize(1.0 / m_aspect, 1.0);
    const UT_Matrix4 v = view.GetViewMatrix(order, frame, bounds);
    const UT_Matrix4 r = view.GetProjectionMatrix(order, frame, bounds);
    return Finish(ToDrawing() * p * v * r * ToFrame(), depth);
}
