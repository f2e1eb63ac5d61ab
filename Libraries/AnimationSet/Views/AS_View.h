#pragma once

#include "Geometry/UT_Matrix4.h"
#include "Views/AS_ViewState.h"

#include <cstdint>

class AS_CameraLevelObj;
class AS_SPCompositionOrder;
struct UT_Box3;

// Turns scene space into the picture of one scene-planning view (top, side
// or through the camera): a view matrix and a projection matrix from the
// scene's box, in row-vector convention. Zoom is kept in whole steps of 4/3
// from a base zoom; a larger zoom shows more of the scene. Views are not
// stored with the project.
class AS_View {
public:
    AS_View();
    virtual ~AS_View() = default;
    AS_View(const AS_View&) = delete;
    AS_View& operator=(const AS_View&) = delete;

    // 1 camera, 2 side, 3 top.
    virtual int32_t GetViewKind() const = 0;
    // Red in the lowest byte.
    virtual uint32_t GetBackgroundColour() const = 0;
    // Moves the centre by the pixel offset scaled by the zoom.
    virtual void Pan(double dx, double dy);
    virtual UT_Matrix4 GetProjectionMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3& box) = 0;
    virtual UT_Matrix4 GetViewMatrix(AS_SPCompositionOrder* order, double frame, const UT_Box3& box) = 0;
    // Out shows more, in less; the step is brought within range at the next
    // zoom computation.
    virtual void StepZoomOut();
    virtual void StepZoomIn();

    AS_CameraLevelObj* GetCamera() const { return m_camera; }
    void SetCamera(AS_CameraLevelObj* camera) { m_camera = camera; }
    void SetViewSize(double width, double height);
    double GetAspect() const { return m_aspect; }
    double GetZoom();
    // A ratio above 1 magnifies, by whole steps while the rest exceeds 4/3;
    // exactly 1 goes back to step 0.
    void ZoomBy(double ratio);
    // The zoom step is the state that reproduces a zoom exactly; a zoom
    // factor saved as a float comes back through the nearest step.
    int32_t GetZoomStep() const { return m_current.zoomStep; }
    void SetZoomStep(int32_t step);
    void RestoreZoom(double zoom);
    void ResetZoom();
    void ResetCentre();
    void Reset();
    void SetCentre(const C2DPoint& centre);
    AS_ViewState& GetCurrentState() { return m_current; }
    const AS_ViewState& GetStoredState() const { return m_stored; }
    void SwapStates();
    UT_Matrix4 GetSceneProjection(double frame, const UT_Box3& box);

protected:
    void ComputeZoom();
    // The pan translation every projection ends with.
    UT_Matrix4 CentreTranslation();

    AS_CameraLevelObj* m_camera = nullptr;
    double m_aspect = 1.0;
    double m_width = 500.0;
    double m_height = 500.0;
    int32_t m_dirty = 1;
    double m_zoom = 1.0;
    AS_ViewState m_current;
    AS_ViewState m_stored;
};
