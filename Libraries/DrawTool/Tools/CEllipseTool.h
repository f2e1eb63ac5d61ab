#pragma once

#include "Tools/CRectTool.h"

struct GR_Point2d;

// The ellipse tool: the rectangle tool's gesture, with the ellipse inscribed
// in the box (a circle with shift) as four cubic segments.
class CEllipseTool : public CRectTool {
public:
    static constexpr uint32_t kCursorId = 7007;
    // Half the cubic-bezier circle constant: how far the control points lie
    // from their anchors, as a fraction of the box's side.
    static constexpr double kHalfCircleConstant = 0.2761423749154;

    CEllipseTool() = default;
    ~CEllipseTool() override = default;

    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;
    const char* GetCommandName() const override;
    void BuildShape(DT_ToolContext& context, uint32_t flags, const POINT& point, int32_t toWorld) override;

    // Thirteen points from the middle of the box's top edge round through the
    // right, bottom and left middles back to it; anchors every third point.
    // The box is in device coordinates; the points are stored in world
    // coordinates of the context's view when it has one.
    static void BuildEllipsePath(const GR_Point2d& min, const GR_Point2d& max, GR_BezierPath2d& path,
                                 DT_ToolContext& context);
};
