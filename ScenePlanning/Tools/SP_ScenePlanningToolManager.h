#pragma once

#include <cstdint>

class SP_CanvasTool;
struct POINT;

// The scene-planning tool manager as the camera lists and the tools reach
// it. There is at most one; GetInstance answers null until it has been made.
// The manager fills every registered camera list from the current scene and
// applies a choice made in one of them (CameraListHandler). The manager
// itself (SP_ScenePlanningToolManagerImp, which is also the views' tool
// manager) lives above the commands and the drawing tools; this face lets the
// libraries below reach it.
class SP_ScenePlanningToolManager {
public:
    static SP_ScenePlanningToolManager* GetInstance();

    // Refills every camera list: the cameras of the current scene in level
    // order, the current camera selected.
    virtual void UpdateCameraLists() = 0;
    // Makes the camera chosen in the current list the scene's current one
    // (one undoable step), then selects it in every list.
    virtual void OnCameraListSelection() = 0;
    // The mouse position in the current view, in view coordinates; false
    // when no view is current.
    virtual bool GetMouseLocationInCurrentView(POINT& point) { return false; }
    // Picks in the current view and hands the picked object (or nothing) to
    // the tool, which then tells the selection's observers.
    virtual void PickAndDispatch(SP_CanvasTool* tool, const POINT& point, int32_t mode) {}
    // Tells every selection observer the current selection kind.
    virtual void BroadcastSelection() {}

protected:
    // The new manager becomes the instance; destroying it clears it.
    SP_ScenePlanningToolManager();
    virtual ~SP_ScenePlanningToolManager();
    SP_ScenePlanningToolManager(const SP_ScenePlanningToolManager&) = delete;
    SP_ScenePlanningToolManager& operator=(const SP_ScenePlanningToolManager&) = delete;
};
