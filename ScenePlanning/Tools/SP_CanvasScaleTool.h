#pragma once

#include "Geometry/UT_Matrix4.h"
#include "Points/C3DPoint.h"
#include "Tools/SP_CanvasTool.h"
#include "Types/WinRect.h"

#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class C3DFunction;
class DC_InteractiveScaleCommand;

// Scales the selected drawing element or peg: by the handles of a frame
// drawn around it in the camera view (0 the far horizontal edge, 1 the far
// vertical edge, 2 the far corner, 3 the pivot), or by the arrow keys in any
// view. A drag is one interactive scale command, recorded at the button-up.
class SP_CanvasScaleTool : public SP_CanvasTool {
public:
    // The frame around a level in its own units, the pivot and the far edges
    // from it.
    struct Frame {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        C3DPoint pivot;
        double xFar = 0, yFar = 0;
    };

    SP_CanvasScaleTool();
    ~SP_CanvasScaleTool() override;

    NSCursorRef GetTrackingCursor(SP_ToolContext& context, const POINT& point) override;
    NSCursorRef UpdateCursor(SP_ToolContext& context, SP_PickableObject* picked) override;
    void OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double pressure) override;
    void OnDoubleClick(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points) override;
    void OnOtherMouseEvent(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    int32_t OnKeyDown(SP_ToolContext& context, uint16_t keyCode, int32_t repeat, uint32_t flags) override;
    void DrawOverlay(CGraphicOps& ops) override;
    void OnPickHandle(int32_t handle) override;
    void OnPickPegLevel(AS_PegLevelObj*) override {}
    void OnPickDrawingLevel(AS_BaseLevelElement*) override {}
    bool IsTracking() override;
    void FinishTracking() override;

    // The frame of a drawing element or a peg at the frame; false for any
    // other level.
    static bool ComputeFrame(AS_DopeSheetLevelObj* level, int32_t frame, Frame& out);
    // The level's own transform at the frame times its parents' placement.
    static UT_Matrix4 LevelMatrix(AS_DopeSheetLevelObj* level, int32_t frame, const UT_Matrix4& parent);
    // Scales for a local point (horizontal, vertical), from the start scales;
    // `constrainedByShift` and `keepsProportions` pick the corner rule.
    static void ComputeScales(const Frame& frame, const C3DPoint& local, int32_t handle, double currentH,
                              double currentV, double startH, double startV, bool constrainedByShift,
                              bool keepsProportions, double& horizontal, double& vertical);
    // The screen angle of a handle's axis through the matrix to the device.
    static double HandleScreenAngle(CGraphicOps& ops, const UT_Matrix4& levelMatrix, const Frame& frame,
                                    int32_t handle);
    // The oriented cursor for an angle; the arrow for one that is no number.
    static NSCursorRef CursorForAngle(double degrees);

    int32_t GetHandleIndex() const { return m_handle; }
    DC_InteractiveScaleCommand* GetCommand() const { return m_command.get(); }

private:
    static void GetScales(AS_DopeSheetLevelObj* level, int32_t frame, double& horizontal, double& vertical);
    static bool KeepsProportions(AS_DopeSheetLevelObj* level);
    void DiscardCommand(SP_ToolContext& context);
    void UpdateHandleCursor(SP_ToolContext& context);
    // The event point in the level's local space at the depth of its origin;
    // false when the level's matrix cannot be inverted.
    bool LocalPoint(CGraphicOps& ops, const POINT& point, int32_t frame, C3DPoint& out);
    void DragScale(SP_ToolContext& context, const POINT& point, int32_t frame);
    void DragPivot(SP_ToolContext& context, const POINT& point, int32_t frame);
    int32_t ScaleElementByKey(SP_ToolContext& context, AS_BaseLevelElement* element, uint16_t key, bool shift);
    int32_t ScalePegByKey(SP_ToolContext& context, AS_PegLevelObj* peg, uint16_t key, bool shift);
    void Remember(uint32_t flags, const POINT& point);
    int32_t CurrentFrame() const;

    UT_Matrix4 m_parentMatrix;
    AS_DopeSheetLevelObj* m_level = nullptr;
    std::unique_ptr<DC_InteractiveScaleCommand> m_command;
    int32_t m_handle = -1;
    double m_startH = 1.0;
    double m_startV = 1.0;
    C3DPoint m_pivot;
    std::unique_ptr<C3DFunction> m_positionSnapshot;
    POINT m_eventPoint{0, 0};
    uint32_t m_eventFlags = 0;
    NSCursorRef m_cursor = nullptr;
    SP_ToolContext* m_lastContext = nullptr;
};
