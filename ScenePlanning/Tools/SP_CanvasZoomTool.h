#pragma once

#include "Tools/SP_CanvasTool.h"
#include "Types/WinRect.h"

class AS_View;

// The magnifier of the scene views: a click zooms one step about the point
// (out with Option), a marquee zooms so that it fills the view. It changes
// only the state of the view it acts in and records nothing.
class SP_CanvasZoomTool : public SP_CanvasTool {
public:
    // A press and release no farther apart than this in either direction is
    // a click.
    static constexpr int32_t kClickTolerance = 24;

    SP_CanvasZoomTool();
    ~SP_CanvasZoomTool() override = default;

    NSCursorRef GetTrackingCursor(SP_ToolContext& context, const POINT& point) override;
    void OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double pressure) override;
    void OnDoubleClick(SP_ToolContext& context, uint32_t flags, const POINT* points) override;
    void OnButtonUp(SP_ToolContext& context, uint32_t flags, const POINT* points) override;
    void OnOtherMouseEvent(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    int32_t OnKeyDown(SP_ToolContext& context, uint16_t keyCode, int32_t repeat, uint32_t flags) override;
    void DrawOverlay(CGraphicOps& ops) override;
    bool DrawsOverlayWithoutSelection() const override { return true; }
    bool IsTracking() override { return m_pressed != 0; }
    void FinishTracking() override;

private:
    void ZoomAbout(SP_ToolContext& context, const POINT& point, bool in);
    void ZoomToMarquee(SP_ToolContext& context, const POINT& release);

    NSCursorRef m_zoomInCursor;
    NSCursorRef m_zoomOutCursor;
    NSCursorRef m_cursor;
    int32_t m_pressed = 0;
    int32_t m_zoomedAtPress = 0;
    POINT m_downPoint{0, 0};
    POINT m_dragPoint{0, 0};
    AS_View* m_viewAtPress = nullptr;
    SP_ToolContext* m_context = nullptr;
    POINT m_eventPoint{0, 0};
    uint32_t m_eventFlags = 0;
};
