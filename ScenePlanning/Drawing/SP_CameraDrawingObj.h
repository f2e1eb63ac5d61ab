#pragma once

#include "Drawing/SP_DrawingObj.h"

#include <cstdint>

class AS_CameraLevelObj;
class CGraphicOps;
class UT_Matrix4;
class VS_Canvas;
struct UT_Box3;
struct UT_Point;

// The scene-planning drawing of a camera, embedded in the camera level, which
// sets itself as the owner when it is constructed. In the camera view it
// draws the camera's frame (for the camera the view looks through, with the
// field-of-view handle under the frame); in the side and top views the two
// edge rays of its view cone, out to the view's edges.
//
// The drawing itself lives in the scene-planning drawing library, above the
// document model that embeds the object: the model only constructs it.
class SP_CameraDrawingObj : public SP_DrawingObj {
public:
    // The view camera's frame lies this far in front of the camera.
    static constexpr double kFrameDistance = 4000.0;
    // Other cameras draw a frame of this half width.
    static constexpr double kSmallFrameHalfWidth = 400.0;
    // The handle covers this share of the frame's half width on each side.
    static constexpr double kHandleReach = 0.9;

    SP_CameraDrawingObj() = default;
    ~SP_CameraDrawingObj() override = default;

    AS_CameraLevelObj* GetOwner() const { return m_owner; }
    void SetOwner(AS_CameraLevelObj* owner) { m_owner = owner; }

    // The canvas model-view must hold the camera's placement and the picking
    // flag must be set. The view kind of `ops` chooses the picture.
    void Draw(CGraphicOps& ops, int16_t frame, int32_t selected, int32_t isViewCamera, int32_t transparency);
    // Camera view: the camera and its small frame, placed in the scene at the
    // frame; top and side views: emptied, so that cameras never widen them;
    // other kinds leave the box.
    void GetBounds(UT_Box3& box, double frame, int32_t viewKind) const;
    // The box this drawing covers at the frame in a view of the given kind,
    // placed by `placement` (the camera's world matrix there), for the
    // scene's render list. The camera view: the camera and its small frame;
    // the top and side views draw a camera at mid-depth whatever the scene's
    // box, so there it covers nothing, and neither does it in other kinds.
    void ComputeViewBox(UT_Box3& box, int32_t viewKind, const UT_Matrix4& placement, double frame) const;

    // Where the field-of-view handle sits along the frame's bottom edge,
    // relative to the camera: -0.9 of the frame's half width at 10 degrees,
    // +0.9 at 150.
    static double FovToHandleOffset(double fov);
    // The field of view whose handle lies under the device point, measured
    // against the frame of the reference field of view (the one at the start
    // of a drag); within 10 to 150 degrees.
    double FovFromHandlePosition(CGraphicOps& ops, double referenceFov, const UT_Point& devicePoint) const;
    // How far in front of the camera its small frame lies at the frame.
    double GetFrameDistance(double frame) const;
    // The half angle in radians of the view cone as placed by `placement`,
    // in the vertical (axis 1) or horizontal (axis 0) plane. A placement
    // that widens the cone past a half turn gives a right angle.
    static double GetProjectedHalfAngle(double halfFov, int32_t axis, const UT_Matrix4& placement, double x,
                                        double y, double aspect);

private:
    void DrawCameraView(VS_Canvas& canvas, CGraphicOps& ops, int16_t frame, int32_t selected, int32_t isViewCamera,
                        int32_t transparency);
    void DrawViewCameraFrame(VS_Canvas& canvas, CGraphicOps& ops, int16_t frame, int32_t selected,
                             int32_t transparency);
    void DrawOtherCamera(VS_Canvas& canvas, CGraphicOps& ops, int16_t frame, int32_t selected,
                         int32_t transparency);
    void DrawRays(VS_Canvas& canvas, CGraphicOps& ops, int16_t frame, int32_t sideView);
    void DrawSideView(VS_Canvas& canvas, CGraphicOps& ops, int16_t frame) { DrawRays(canvas, ops, frame, 1); }
    void DrawTopView(VS_Canvas& canvas, CGraphicOps& ops, int16_t frame) { DrawRays(canvas, ops, frame, 0); }

    AS_CameraLevelObj* m_owner = nullptr;
};
