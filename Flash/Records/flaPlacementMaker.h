#pragma once

class AS_CameraLevelObj;
class AS_CompositionOrder;
class UT_Matrix4;
class flaPlacement;
struct UT_Box3;

// The placement of SWF matrix terms of a 4x4 matrix (row vectors, divided
// by its w): position, scale with the mirror's sign, and rotation.
flaPlacement* flaPlacementFromMatrix(const UT_Matrix4& m);

// Turns the matrix of an element as a view shows it into a placement in
// frame units (0..1 across, 0..aspect down, y downwards).
class flaPlacementMaker {
public:
    // Camera and order only in scene-planning mode (null otherwise); neither
    // is owned. aspect is the frame's height / width.
    flaPlacementMaker(AS_CameraLevelObj* camera, AS_CompositionOrder* order, double aspect);

    // The caller owns the placement; null when the element lies behind the
    // viewer (w below 0.05).
    flaPlacement* ForDrawingView(const UT_Matrix4& p, int depth) const;
    // Seen through the scene's camera at the frame; null as above, or
    // without a camera or a scene-planning order.
    flaPlacement* ForSceneElement(const UT_Matrix4& p, int depth, double frame, const UT_Box3& bounds) const;

private:
    UT_Matrix4 ToDrawing() const;
    UT_Matrix4 ToFrame() const;
    static flaPlacement* Finish(const UT_Matrix4& q, int depth);

    AS_CameraLevelObj* m_camera;
    AS_CompositionOrder* m_order;
    double m_aspect;
};
