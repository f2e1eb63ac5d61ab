#pragma once

#include "Tool/CDrawTool.h"

#include "Geometry/GR_BezierPath2d.h"
#include "Stroke/GR_LineStyle.h"

#include <cstdint>

class CGraphicOps;

// The straight line tool: press at the start, drag to the end, release. The
// line is shown as an overlay while dragged; with shift it snaps to the
// nearest multiple of 15 degrees on screen, keeping its length. Option at
// the press, right after a committed line, starts the new line where the
// last one ended. Each line becomes one two-point stroke in a new top layer
// ("Line Tool").
class CLineTool : public CDrawTool {
public:
    static constexpr uint32_t kCursorId = 7008;
    // The modifier keys' own code for shift, as key events carry it.
    static constexpr uint16_t kShiftKeyCode = 56;

    CLineTool();
    ~CLineTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override;
    bool OnKeyUp(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    bool OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    void DrawFeedback(CGraphicOps& ops) override;
    bool DrawsFeedback() const override { return false; }
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

    // The end moved to the nearest multiple of 15 degrees around the start,
    // at the same length, in device coordinates.
    static POINT SnapToAngle(POINT start, POINT end);

    POINT GetStartPoint() const { return m_startPoint; }
    POINT GetEndPoint() const { return m_endPoint; }
    bool IsChainBlocked() const { return m_chainBlocked != 0; }
    bool IsButtonDown() const { return m_buttonDown != 0; }

private:
    class LineCanvasObj;

    void ShowOverlay(DT_ToolContext& context);
    void Commit(DT_ToolContext& context);

    GR_BezierPath2d m_path;
    GR_LineStyle m_lineStyle;
    POINT m_startPoint{0, 0};
    POINT m_endPoint{0, 0};
    int32_t m_chainBlocked = 1;
    int32_t m_buttonDown = 0;
    NSCursorRef m_cursorHandle = nullptr;
};
