#pragma once

#include "Tool/CDrawTool.h"

#include "Geometry/GR_Point2d.h"

#include <cstdint>
#include <memory>

class DT_BezierPathRecorder;
class GR_BezierPath2d;
class GR_Contour;

// Paints every unpainted region that a dragged rectangle (a lasso with
// Option) reaches, with the pen's colour, as one "Paint Unpainted Tool" step.
// Regions are found on a flattened copy of the drawing, so a region bounded
// by strokes of several layers counts as one.
class DT_PaintUnpaintedTool : public CDrawTool {
public:
    static constexpr uint32_t kCursorLasso = 7049;
    static constexpr uint32_t kCursorRect = 7016;

    DT_PaintUnpaintedTool() = default;
    ~DT_PaintUnpaintedTool() override;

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

    // Paints the unpainted inner regions the world outline reaches, as one
    // named edit; nothing reached records nothing.
    void PaintUnpaintedRegions(DT_ToolContext& context, const GR_BezierPath2d& outline);
    // A point inside the region: the middle of the first two crossings of a
    // line across its box with its boundary and its holes'; (0, 0) when the
    // line crosses fewer than twice.
    static GR_Point2d FindContourInteriorPoint(const GR_Contour& contour);

    const DT_BezierPathRecorder* GetRecorder() const { return m_recorder.get(); }

private:
    static bool IsReached(const GR_Contour& contour, const GR_BezierPath2d& outline);

    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
};
