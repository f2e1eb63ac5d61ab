#pragma once

#include "Tools/SP_CanvasTool.h"
#include "Types/WinRect.h"

#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class DC_InteractiveRotateCommand;

// Turns the selected drawing element or peg. The rotate command kept for
// the selection draws the gadget, knows the centre and the angle; the tool
// keeps it in step with the selection, routes the picks and the mouse to it
// and records the turn through it at the button-up. Drags start only in the
// camera view, on a handle or on the selected element's body.
class SP_CanvasRotateTool : public SP_CanvasTool {
public:
    SP_CanvasRotateTool();
    ~SP_CanvasRotateTool() override;

    NSCursorRef GetTrackingCursor(SP_ToolContext& context, const POINT& point) override;
    NSCursorRef UpdateCursor(SP_ToolContext& context, SP_PickableObject* picked) override;
    void OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double pressure) override;
    void OnDoubleClick(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points) override;
    void OnOtherMouseEvent(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    int32_t OnKeyDown(SP_ToolContext&, uint16_t, int32_t, uint32_t) override { return 0; }
    void DrawOverlay(CGraphicOps& ops) override;
    void OnPickHandle(int32_t handle) override;
    void OnPickPegLevel(AS_PegLevelObj*) override {}
    void OnPickDrawingLevel(AS_BaseLevelElement* element) override;
    void OnPickFrameTick(AS_PegLevelObj*, int32_t) override {}
    NSCursorRef CursorForDrawingLevel(AS_BaseLevelElement* element) override;
    NSCursorRef CursorForLinkLevel(AS_MediaLinkLevelObj* link) override;
    bool IsTracking() override;
    void FinishTracking() override;

    DC_InteractiveRotateCommand* GetCommand() const { return m_command.get(); }
    AS_DopeSheetLevelObj* GetPickedLevel() const { return m_pickedLevel; }

private:
    void EnsureCommand();
    void Remember(uint32_t flags, const POINT& point);

    std::unique_ptr<DC_InteractiveRotateCommand> m_command;
    AS_DopeSheetLevelObj* m_pickedLevel = nullptr;
    POINT m_buttonDown{0, 0};
    NSCursorRef m_cursor = nullptr;
    POINT m_eventPoint{0, 0};
    uint32_t m_eventFlags = 0;
    SP_ToolContext* m_lastContext = nullptr;
};
