#pragma once

#include "Tools/DT_CanvasTool.h"

#include <cstdint>

// Turns the view about its centre. While dragging, preview frames show the
// turned view with a dial over it; the view's own rotation changes when the
// button goes up.
class DT_CanvasRotateTool : public DT_CanvasTool {
public:
    static constexpr uint32_t kCursorId = 7029;

    struct Delta {
        bool ok;
        float radians;
    };
    // The angle from the press to the point about the pivot, in radians;
    // not ok when either point is the pivot, which has no direction.
    static Delta RotationDelta(const POINT& pivot, const POINT& press, const POINT& point);
    // The rotation in degrees after turning by `radians`.
    static double RotatedBy(double degrees, float radians);

    DT_CanvasRotateTool();

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override { m_pressed = false; }
    bool OnKeyUp(DT_ToolContext&, uint16_t, int32_t, uint32_t) override { return false; }
    bool OnKeyDown(DT_ToolContext&, uint16_t, int32_t, uint32_t) override { return false; }
    void DrawFeedback(CGraphicOps& ops) override { DrawCanvasFeedback(ops); }
    // The dial, in the view's unit square turned with the view.
    void DrawCanvasFeedback(CGraphicOps& ops) override;
    NSCursorRef GetCursor(DT_ToolContext&, const POINT*) override { return m_cursorHandle; }
    bool AllowsBitmappedScrolling() override { return false; }

    bool IsPressed() const { return m_pressed; }
    const POINT& GetPivot() const { return m_pivot; }

private:
    bool m_pressed = false;
    NSCursorRef m_cursorHandle = nullptr;
    POINT m_pressPoint{0, 0};
    POINT m_pivot{0, 0};
};
