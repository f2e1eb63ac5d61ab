#pragma once

#include "Tool/CDrawTool.h"

#include "Bitmap/BM_PixelMap.h"
#include "Bitmap/BM_PixelTypes.h"
#include "Color/CM_RGBA.h"

#include <cstdint>
#include <memory>
#include <vector>

class GR_BrushPath;
class GR_StrokeData;
class UT_Matrix4;

// The pressure brushes' common part: records the pointer path with the
// pressure of every event, paints each new piece into the view at once, and
// turns the finished stroke into filled outlines by painting it into an
// offscreen raster and tracing the painted region back into curves.
class DT_BrushTool : public CDrawTool {
public:
    // The side of the square raster and of the tracer's work map.
    static constexpr int32_t kRasterSize = 2048;
    // A small stroke is magnified into the raster at most this many times.
    static constexpr double kMaxMagnification = 3.0;

    DT_BrushTool();
    ~DT_BrushTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override;
    void DrawFeedback(CGraphicOps& ops) override;
    bool DrawsFeedback() const override { return false; }
    DT_CursorPtr UpdateCursorObject(DT_ToolContext& context, const POINT* point) override;
    virtual bool IsBrushTool() const { return true; }

    void SetFeedbackColor(const CM_RGBA& color) { m_feedbackColor = color; }
    const CM_RGBA& GetFeedbackColor() const { return m_feedbackColor; }
    void DrawLastSegment(CGraphicOps& view);
    // The finished stroke as closed outlines in drawing coordinates, filled
    // on their inner side with the pen's colour (appended to `out`, owned
    // by the caller). False only when there is no stroke.
    bool BuildStrokes(DT_ToolContext& context, std::vector<GR_StrokeData*>& out, double smoothness,
                      bool smoothPressure);
    // rect: the stroke's device box in, the part of the raster the tracer
    // reads out. The stroke is magnified by a whole factor of at most three
    // or reduced by a whole divisor, always so far that it fits the raster.
    static void ComputeRasterMatrices(RECT& rect, UT_Matrix4& toRaster, UT_Matrix4& fromRaster);
    // Smooths and refits each traced outline, maps it from raster pixels
    // into drawing coordinates and moves it into `out`; `traced` is emptied.
    static void ConvertOutlines(std::vector<GR_StrokeData*>& out, std::vector<GR_StrokeData*>& traced,
                                const UT_Matrix4& fromRaster, const CGraphicOps& ops);

    const GR_BrushPath* GetStroke() const { return m_stroke.get(); }
    bool IsButtonDown() const { return m_buttonDown != 0; }
    double GetPressure() const { return m_pressure; }

protected:
    std::unique_ptr<GR_BrushPath> m_stroke;
    int32_t m_buttonDown = 0;
    CM_RGBA m_feedbackColor{0, 0, 0, 255};
    double m_pressure = 0.0;
    BM_PixelMap<BM_Pixel2> m_workMap;
};
