#pragma once

#include "Tools/SP_CanvasTool.h"
#include "Types/WinRect.h"

// The hand of the scene views: the scene follows the pointer while dragged,
// and the arrow keys pan a quarter of the view. It changes only the state of
// the view it acts in and records nothing.
class SP_CanvasGrabberTool : public SP_CanvasTool {
public:
    SP_CanvasGrabberTool();
    ~SP_CanvasGrabberTool() override = default;

    NSCursorRef GetTrackingCursor(SP_ToolContext& context, const POINT& point) override;
    void OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double pressure) override;
    void OnDoubleClick(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points) override;
    void OnOtherMouseEvent(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    int32_t OnKeyDown(SP_ToolContext& context, uint16_t keyCode, int32_t repeat, uint32_t flags) override;
    bool IsTracking() override { return m_pressed != 0; }
    void FinishTracking() override;

private:
    NSCursorRef m_cursor;
    NSCursorRef m_openHandCursor;
    NSCursorRef m_grabbingCursor;
    POINT m_previous{0, 0};
    int32_t m_pressed = 0;
    SP_ToolContext* m_context = nullptr;
    POINT m_eventPoint{0, 0};
    uint32_t m_eventFlags = 0;
};
