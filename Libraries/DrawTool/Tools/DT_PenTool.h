#pragma once

#include "Tool/CDrawTool.h"

#include "Geometry/GR_BezierPath2d.h"
#include "Stroke/GR_LineStyle.h"

#include <cstdint>

class CGraphicOps;
struct UT_Point;

// The freehand line tool: records the pointer's path while the button is
// held, drawing each new piece at once, and on release adds the path, fitted
// to smooth curves within a tolerance that follows the pen's smoothing and
// the view's zoom, as one stroke in a new top layer ("Pencil Tool").
class DT_PenTool : public CDrawTool {
public:
    // The recorded path never holds more points than a 16-bit anchor index
    // reaches; a longer gesture is thinned to every other point.
    static constexpr size_t kMaxRecordedPoints = 65535;
    static constexpr uint32_t kCursorId = 7018;

    DT_PenTool();
    ~DT_PenTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override;
    void DrawFeedback(CGraphicOps& ops) override;
    bool DrawsFeedback() const override { return !m_path.points.empty(); }
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

    const GR_BezierPath2d& GetRecordedPath() const { return m_path; }
    const GR_LineStyle& GetLineStyle() const { return m_lineStyle; }
    // The fitting tolerance in world units for a smoothing value and the
    // view's limited pixel size.
    static double FittingTolerance(double smoothing, double pixelSize);

private:
    void Record(const UT_Point& world);
    void ThinRecordedPath();
    void DrawLive(CGraphicOps& ops, const GR_BezierPath2d& piece);
    void Commit(DT_ToolContext& context);

    GR_BezierPath2d m_path;
    GR_LineStyle m_lineStyle;
    NSCursorRef m_cursorHandle = nullptr;
};
