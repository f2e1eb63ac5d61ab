#pragma once

#include "Views/AS_View.h"

// Looks through the scene's camera, in perspective, following the inverse
// motion of the pegs the camera hangs on. A window wider than the camera
// frame is scaled so that the frame fits.
class AS_CameraView : public AS_View {
public:
    // The interactive view, with a margin of 1 % around the camera frame.
    AS_CameraView() = default;
    // For the frame exporters: base zoom 1 in both states, so that a frame
    // shows exactly the camera frame.
    explicit AS_CameraView(bool exactFrame);

    int32_t GetViewKind() const override { return 1; }
    uint32_t GetBackgroundColour() const override { return 0xFFFFFFFFu; }
    // The camera must be set.
    UT_Matrix4 GetProjectionMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3& box) override;
    UT_Matrix4 GetViewMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3& box) override;

    // The last fit applied; kept when a projection needs none.
    double GetFitScale() const { return m_fitScale; }
    // Where the near plane of a projection lies for the box's corner nearest
    // the viewer, as seen through the view matrix.
    static double NearPlane(double viewZ);

private:
    double m_fitScale = 1.0;
};
