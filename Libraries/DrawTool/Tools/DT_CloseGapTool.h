#pragma once

#include "Tool/CDrawTool.h"
#include "Tools/DT_GapBridgePlan.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGraphicOps;
class DT_LassoRecorder;
class GR_BezierPath2d;

// Closes small gaps so that the regions behind them can be painted: the
// user draws a line across or along the gaps; the strokes within 20 device
// pixels of it that the line passes one after another are joined, each to
// the next, by a straight invisible boundary between their closest points,
// and cut there so that the bridges meet them at anchors. One undo step
// ("Stroke Tool").
class DT_CloseGapTool : public CDrawTool {
public:
    static constexpr uint32_t kCursorId = 7018;
    static constexpr double kReachPixels = 20.0;

    DT_CloseGapTool();
    ~DT_CloseGapTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override;
    void DrawFeedback(CGraphicOps& ops) override;
    bool DrawsFeedback() const override { return false; }
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

    // The strokes the flattened path comes within `radius` (world units)
    // of, at most one per flattened point, in the path's order.
    static void CollectHits(DT_ToolContext& context, double radius, const GR_BezierPath2d& path,
                            std::vector<DT_CloseGapHit>& hits);
    // Joins the places the hits name, in the order the line reached them,
    // as one named edit of the context's drawing.
    static void CloseGaps(DT_ToolContext& context, const std::vector<DT_CloseGapHit>& hits);

    bool IsRecording() const { return m_recorder != nullptr; }

private:
    std::unique_ptr<DT_LassoRecorder> m_recorder;
    NSCursorRef m_cursorHandle = nullptr;
};
