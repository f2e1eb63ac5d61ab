#pragma once

#include "Tool/CDrawTool.h"

#include "Color/GR_Color.h"
#include "Geometry/GR_Point2d.h"
#include "View/CCanvasObj.h"

#include <cstdint>

class GR_Contour;
class GR_DrawingObj;
class GR_VectorStroke;

// The paint bucket and its opposite. A click fills the region under the
// pointer with the pen's colour (or recolours the line there); in unpaint
// mode it removes the fill (or hides the line). With a gradient pen colour
// the paint tool lets the user drag out the gradient's axis first. With
// shift the same click goes to the drawing of every frame of the level that
// is not locked. Every application is one undo step ("Paint Tool",
// "Unpaint Tool").
class DT_BasePaintTool : public CDrawTool {
public:
    enum Mode : int32_t { kPaint = 0, kUnpaint = 1 };
    static constexpr uint32_t kPaintCursorId = 7014;
    static constexpr uint32_t kUnpaintCursorId = 7015;

    // The overlay of a gradient drag: the axis and a handle at each end.
    class RadiusCanvasObj : public CCanvasObj {
    public:
        RadiusCanvasObj(const GR_Point2d& a, const GR_Point2d& b) : first(a), second(b) {}
        void Draw(CGraphicOps& ops) override;
        GR_Point2d first;
        GR_Point2d second;
    };

    explicit DT_BasePaintTool(int32_t mode);
    ~DT_BasePaintTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override;
    bool OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    void DrawFeedback(CGraphicOps& ops) override;
    bool DrawsFeedback() const override { return false; }
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

    // One named edit at the point (the release point of a gradient drag,
    // else the press point).
    void Apply(DT_ToolContext& context, uint32_t flags, const POINT& point);
    bool HasMovedBeyondClick(const POINT& point) const;
    void PaintAt(DT_ToolContext& context, GR_DrawingObj* drawing, const POINT& press, const POINT& release,
                 int32_t mode);
    void PaintLine(DT_ToolContext& context, GR_DrawingObj* drawing, GR_VectorStroke* stroke, int32_t mode);
    void PaintRegion(DT_ToolContext& context, GR_DrawingObj* drawing, GR_Contour* region, const GR_Point2d& wp,
                     const GR_Point2d& wr, int32_t mode);
    GR_GradientGeometry ComputeGradientGeometry(DT_ToolContext& context, GR_Contour* region, const GR_Point2d& wp,
                                                const GR_Point2d& wr);
    // Fills the region at the point of the current drawing, inside the
    // caller's named edit.
    void FillAtPoint(DT_ToolContext& context, const GR_Point2d& point);

    int32_t GetMode() const { return m_mode; }
    bool IsDraggingGradient() const { return m_gradientDrag != 0; }

private:
    // The gradient type of the pen's palette colour (0 solid).
    int32_t PenGradientType(DT_ToolContext& context, uint64_t colorId) const;
    void DrawRadius(DT_ToolContext& context, const GR_Point2d& a, const GR_Point2d& b);

    POINT m_pressPoint{0, 0};
    int32_t m_gradientDrag = 0;
    NSCursorRef m_cursorHandle = nullptr;
    int32_t m_mode;
};

class DT_PaintTool : public DT_BasePaintTool {
public:
    DT_PaintTool() : DT_BasePaintTool(kPaint) {}
};

class DT_UnpaintTool : public DT_BasePaintTool {
public:
    DT_UnpaintTool() : DT_BasePaintTool(kUnpaint) {}
};
