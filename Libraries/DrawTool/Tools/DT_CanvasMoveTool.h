#pragma once

#include "Tools/DT_CanvasTool.h"

#include <cstdint>

// The grabber (hand): dragging pans the view. While dragging only preview
// frames move; the view's own centre changes when the button goes up.
class DT_CanvasMoveTool : public DT_CanvasTool {
public:
    static constexpr uint32_t kCursorIdle = 7028;
    static constexpr uint32_t kCursorDrag = 7026;

    DT_CanvasMoveTool();

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override { m_pressed = false; }
    bool OnKeyUp(DT_ToolContext&, uint16_t, int32_t, uint32_t) override { return false; }
    bool OnKeyDown(DT_ToolContext&, uint16_t, int32_t, uint32_t) override { return false; }
    void DrawFeedback(CGraphicOps&) override {}
    void DrawCanvasFeedback(CGraphicOps&) override {}
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

    bool IsPressed() const { return m_pressed; }

private:
    // Moves the centre so that the world point under the press goes under
    // `point`; recomputes the matrices.
    void Pan(CGraphicOps& ops, const POINT& point) const;

    bool m_pressed = false;
    POINT m_pressPoint{0, 0};
    NSCursorRef m_idleCursor = nullptr;
    NSCursorRef m_dragCursor = nullptr;
};
