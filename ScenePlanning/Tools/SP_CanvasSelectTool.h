#pragma once

#include "Tools/SP_CanvasTool.h"
#include "Types/WinRect.h"

#include <memory>

class C3DPoint;
class DC_InteractiveSelectCommand;
class UT_Matrix4;

// The default tool of the scene views: picks the camera, pegs, elements,
// camera handles and path points, selects what it picked and moves it. Only
// it reacts to a ghost path (SP_PickableGhostSpline).
//
// A drag moves the object by the whole displacement since the button-down
// through one interactive command, which records the move as one undoable
// step when the drag ends; the arrow keys nudge through one property
// command each ("Move").
class SP_CanvasSelectTool : public SP_CanvasTool {
public:
    SP_CanvasSelectTool();
    ~SP_CanvasSelectTool() override;

    NSCursorRef GetTrackingCursor(SP_ToolContext& context, const POINT& point) override;
    NSCursorRef UpdateCursor(SP_ToolContext& context, SP_PickableObject* picked) override;
    void OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double pressure) override;
    void OnDoubleClick(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points) override;
    void OnOtherMouseEvent(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    int32_t OnKeyDown(SP_ToolContext& context, uint16_t keyCode, int32_t repeat, uint32_t flags) override;

    void OnPickHandle(int32_t handle) override;
    void OnPickCameraLevel(AS_CameraLevelObj* camera) override;
    void OnPickPegLevel(AS_PegLevelObj* peg) override;
    void OnPickDrawingLevel(AS_BaseLevelElement* element) override;
    void OnPickFrameTick(AS_PegLevelObj* peg, int32_t frame) override;
    void OnPickSplinePoint(AS_PegLevelObj* peg, int32_t index) override;
    void OnPickGhost(AS_PegLevelObj* peg, AS_BaseLevelElement* element) override;
    void OnPickNothing() override;
    NSCursorRef CursorForHandle(int32_t handle) override;
    NSCursorRef CursorForCameraLevel(AS_CameraLevelObj* camera) override;
    NSCursorRef CursorForPegLevel(AS_PegLevelObj* peg, int32_t part) override;
    NSCursorRef CursorForDrawingLevel(AS_BaseLevelElement* element) override;
    NSCursorRef CursorForLinkLevel(AS_MediaLinkLevelObj* link) override;
    NSCursorRef CursorForFrameTick(AS_PegLevelObj* peg, int32_t frame) override;
    NSCursorRef CursorForSplinePoint(AS_PegLevelObj* peg, int32_t index) override;
    bool FollowsGhostPaths() override { return true; }
    bool IsTracking() override;
    void FinishTracking() override;
    // North-south arrows with Option held (a drag in depth), else the
    // four-way move cursor.
    virtual NSCursorRef GetMoveCursor();

    DC_InteractiveSelectCommand* GetRunningCommand() const { return m_command.get(); }

private:
    void SelectLevel(AS_DopeSheetLevelObj* level);
    std::unique_ptr<DC_InteractiveSelectCommand> CreateCommand(const SP_ToolContext& context) const;
    void EndCommand(SP_ToolContext& context, uint32_t flags, const POINT& point);
    // False when no position can be computed (the matrix of the parent
    // cannot be inverted, or a coordinate is no number).
    bool DepthPosition(SP_ToolContext& context, const POINT& last, C3DPoint& position) const;
    bool PlanePosition(SP_ToolContext& context, const POINT& last, C3DPoint& position) const;
    void PlaneMatrix(UT_Matrix4& matrix) const;
    void ChangeFieldOfView(SP_ToolContext& context, const POINT& last);
    int32_t MoveSelected(SP_ToolContext& context, int32_t axis, double step);

    NSCursorRef m_cursor;
    std::unique_ptr<DC_InteractiveSelectCommand> m_command;
    int32_t m_handleIndex = -1;
    // The level whose ghost point was picked on a peg's ghost path; null
    // otherwise.
    AS_BaseLevelElement* m_ghost = nullptr;
    POINT m_eventPoint{0, 0};
    uint32_t m_eventFlags = 0;
    POINT m_downPoint{0, 0};
    SP_ToolContext* m_context = nullptr;
};
