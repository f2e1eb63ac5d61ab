#pragma once

#include <cstdint>

class AS_View;
class CCanvasObjList;
class CGraphicOps;
class SP_PickableObject;
struct POINT;

// What the scene-planning tool manager asks of one of the three scene views
// (camera, side, top). The views sit above the manager's library, so the
// manager reaches them only through this face; the scene view implements it.
class SP_SceneViewInterface {
public:
    // The view's state: its kind (1 camera, 2 side, 3 top) and the camera
    // level it shows.
    virtual AS_View* GetSceneViewModel() = 0;
    virtual CCanvasObjList* GetSceneLayers() = 0;
    virtual CGraphicOps* GetSceneGraphicOps() = 0;
    // Whole-view redisplay.
    virtual void RedisplayScene() = 0;
    // After a pan or zoom of the view's state: brings the centre back into
    // the scroll range, then redisplays.
    virtual void ClampSceneScroll() { RedisplayScene(); }
    // What lies under the point (view coordinates); with mode 1 the nearby
    // points are tried when the point itself hits nothing. Null for nothing.
    virtual SP_PickableObject* PickSceneObject(const POINT& point, int32_t mode) = 0;
    virtual void ResetSceneZoom() = 0;
    virtual void CenterSceneView() = 0;
    virtual void SwitchSceneViews() = 0;
    virtual void SnapSceneToCamera() = 0;
    // The manager's responder joins or leaves the window's responder chain
    // through the view that is current.
    virtual void InsertSceneResponders() = 0;
    virtual void RemoveSceneResponders() = 0;
    // The mouse in view coordinates; true when it lies inside the view's
    // bounds (left and top inclusive, right and bottom exclusive).
    virtual bool GetSceneMouseLocation(POINT& point) = 0;
    // When the mouse lies inside the view: shows the manager's cursor for
    // the mouse position (GetCursor), as after a tool change. A view that
    // leaves it keeps its cursor until the mouse moves.
    virtual void RefreshSceneCursor() {}
    virtual void OnScenePlaybackStart() {}
    virtual void OnScenePlaybackStop() {}

protected:
    ~SP_SceneViewInterface() = default;
};
