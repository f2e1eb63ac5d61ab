#pragma once

#include "Tool/CDrawTool.h"

#include "Stroke/GR_LineStyle.h"

#include <cstdint>
#include <memory>

class CGraphicOps;
class GR_BezierPath2d;

// The rectangle tool: press at one corner, drag to the opposite one,
// release. With shift the box is a square. The shape is shown as an overlay
// while dragged and becomes one closed stroke in a new top layer, one undo
// step under GetCommandName. Subclasses change only the shape's path.
class CRectTool : public CDrawTool {
public:
    static constexpr uint32_t kCursorId = 7011;

    CRectTool();
    ~CRectTool() override;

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

    virtual const char* GetCommandName() const;
    // Rebuilds the shape from the press point to `point`; toWorld 0 leaves
    // it in device coordinates.
    virtual void BuildShape(DT_ToolContext& context, uint32_t flags, const POINT& point, int32_t toWorld);

    // The shape being drawn, null between gestures.
    const GR_BezierPath2d* GetPath() const { return m_path.get(); }
    POINT GetStartPoint() const { return m_startPoint; }
    POINT GetLastPoint() const { return m_lastPoint; }

protected:
    class RectangleCanvasObj;

    void ShowOverlay(DT_ToolContext& context);
    void Commit(DT_ToolContext& context);

    std::unique_ptr<GR_BezierPath2d> m_path;
    GR_LineStyle m_lineStyle;
    POINT m_startPoint{0, 0};
    POINT m_lastPoint{0, 0};
    NSCursorRef m_cursorHandle = nullptr;
};
