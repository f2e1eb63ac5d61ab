#pragma once

#include "Tools/DT_CanvasTool.h"

#include <cstdint>
#include <memory>

class DT_RectRecorder;

// The zoom tool: a click zooms in one step about the clicked point (with the
// option key, out), a dragged rectangle is fitted into the view. The view
// changes only when the button goes up.
class DT_CanvasZoomTool : public DT_CanvasTool {
public:
    static constexpr uint32_t kCursorZoomOut = 7031;
    static constexpr uint32_t kCursorZoomIn = 7032;
    // A release within this many pixels of the press, in x and in y, is a
    // click.
    static constexpr int32_t kClickSlop = 3;

    struct DragRect {
        int32_t x0, y0, x1, y1;
    };
    static DragRect NormalizedDragRect(const POINT& press, const POINT& point);

    DT_CanvasZoomTool();
    ~DT_CanvasZoomTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnDoubleClick(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override { m_pressed = false; }
    bool OnKeyUp(DT_ToolContext&, uint16_t, int32_t, uint32_t) override { return false; }
    bool OnKeyDown(DT_ToolContext&, uint16_t, int32_t, uint32_t) override { return false; }
    void DrawFeedback(CGraphicOps& ops) override { DrawCanvasFeedback(ops); }
    void DrawCanvasFeedback(CGraphicOps&) override {}
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

    bool IsPressed() const { return m_pressed; }
    // A rectangle is being dragged out (an option-click never starts one).
    bool IsDraggingRect() const { return m_recorder != nullptr; }
    const DragRect& GetDragRect() const { return m_dragRect; }
    const DT_RectRecorder* GetRecorder() const { return m_recorder.get(); }

private:
    void ClickZoom(CGraphicOps& ops, const POINT& point);
    void RectZoom(DT_ToolContext& context, CGraphicOps& ops, const POINT& point);
    void EndRectDrag(DT_ToolContext& context);

    bool m_pressed = false;
    POINT m_pressPoint{0, 0};
    // The rubber band of a rectangle drag, shown over the view's saved
    // background.
    std::unique_ptr<DT_RectRecorder> m_recorder;
    DragRect m_dragRect{0, 0, 0, 0};
};
