#pragma once

#include "Geometry/UT_Matrix4.h"
#include "Points/C3DPoint.h"
#include "Tools/SP_CanvasTool.h"
#include "Types/WinRect.h"

#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class AS_View;
class C3DFunctionPoint;
class DC_InteractiveSelectSplinePointByChildCommand;

// Edits the motion path of the selected peg: selects its points, inserts
// points where the path is clicked (Option: a key at the nearest whole
// frame; Shift: a plain point at the exact frame), deletes the selected
// point, jumps to a key point's frame (Shift-click) and drags an element or
// camera hung on the peg so that the peg's path point at the current frame
// follows. Gestures that do not concern the path go to a select tool of its
// own.
class SP_CanvasControlPointTool : public SP_CanvasTool {
public:
    // Where a click met the path: the point in the peg's own space and the
    // path's frame value there.
    struct PathHit {
        C3DPoint point;
        double frame = 0.0;
    };

    SP_CanvasControlPointTool();
    ~SP_CanvasControlPointTool() override;

    void Deactivate() override;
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
    void OnPickDrawingLevel(AS_BaseLevelElement* element) override;
    void OnPickPegLevel(AS_PegLevelObj* peg) override;
    void OnPickSplinePoint(AS_PegLevelObj* peg, int32_t index) override;
    void OnPickFrameTick(AS_PegLevelObj*, int32_t) override {}
    NSCursorRef CursorForHandle(int32_t handle) override;
    NSCursorRef CursorForCameraLevel(AS_CameraLevelObj* camera) override;
    NSCursorRef CursorForPegLevel(AS_PegLevelObj* peg, int32_t part) override;
    NSCursorRef CursorForDrawingLevel(AS_BaseLevelElement* element) override;
    NSCursorRef CursorForLinkLevel(AS_MediaLinkLevelObj* link) override;
    NSCursorRef CursorForFrameTick(AS_PegLevelObj* peg, int32_t frame) override;
    NSCursorRef CursorForSplinePoint(AS_PegLevelObj* peg, int32_t index) override;
    bool ShowsPathPoints() override { return true; }
    bool IsTracking() override;
    void FinishTracking() override;

    // The click against the peg's path in the view; false when it misses.
    bool HitTestPath(CGraphicOps& ops, int32_t viewKind, const AS_View* view, const POINT& click, PathHit& hit);

    AS_PegLevelObj* GetPeg() const { return m_peg; }
    C3DFunctionPoint* GetSelectedPathPoint() const { return m_selectedPoint; }

private:
    void ComputeMatrices(CGraphicOps& ops);
    int32_t InsertPathPoint(SP_ToolContext& context, const C3DPoint& point, double frame, bool key);
    void DeleteSelectedPoint(SP_ToolContext& context);
    void StartCommand(SP_ToolContext& context, const POINT& point);
    void Delegate(SP_ToolContext& context, uint32_t flags, const POINT& point, double pressure);
    void DragCommand(SP_ToolContext& context, const POINT& point);
    void Remember(uint32_t flags, const POINT& point);
    int32_t CurrentFrame() const;

    AS_View* m_viewModel = nullptr;
    AS_PegLevelObj* m_peg = nullptr;
    C3DFunctionPoint* m_selectedPoint = nullptr;
    UT_Matrix4 m_pegMatrix;
    std::unique_ptr<SP_CanvasTool> m_delegate;
    AS_DopeSheetLevelObj* m_pickedLevel = nullptr;
    std::unique_ptr<DC_InteractiveSelectSplinePointByChildCommand> m_command;
    int32_t m_handle = -1;
    POINT m_buttonDown{0, 0};
    NSCursorRef m_shiftCursor = nullptr;
    NSCursorRef m_optionCursor = nullptr;
    NSCursorRef m_pathPointCursor = nullptr;
    NSCursorRef m_cursor = nullptr;
    POINT m_lastPoint{0, 0};
    uint32_t m_lastFlags = 0;
    SP_ToolContext* m_lastContext = nullptr;
};
