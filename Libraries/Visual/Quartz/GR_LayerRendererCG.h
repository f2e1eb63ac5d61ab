#pragma once

#include "Canvas/VS_Color.h"
#include "Renderers/GR_LayerRenderer.h"

class GR_Component;

// The layer renderer of the Cairo canvases: regions and strokes go to the
// canvas as bezier paths with their paints, which the canvas fills and
// strokes itself; nothing is tessellated.
class GR_LayerRendererCG : public GR_LayerRenderer
{
public:
    // What a pen resolves to: whether to draw, as a hairline or with a
    // width in world units, and in which paint.
    struct Resolved
    {
        int32_t draw = 0;
        int32_t hairline = 0;
        float width = 0.0f;
        VS_GradientData paint;
    };

    // The order in which the strokes of a layer are drawn, so that where
    // two meet the later one shows (and is picked): by first point, point
    // count and pen, then by creation for twins. Never by address, so that
    // every run draws the same picture.
    static bool DrawsBefore(const GR_VectorStroke* a, const GR_VectorStroke* b);

    void DrawLayer(GR_Layer* layer) override;
    int32_t DrawStroke(const GR_BezierPath2d& path, const GR_LineStyle& style, double scale) override;
    int32_t DrawStrokeWithColor(const GR_BezierPath2d& path, CM_RGBA color, int32_t hairline, double width,
                                double scale) override;
    int32_t DrawVectorStroke(const GR_VectorStroke& stroke) override;
    void DrawContour(const GR_Contour& contour, int32_t highlight) override;
    void DrawStrokePath(const GR_VectorStroke& stroke, int32_t outline) override;
    void FillContour(CGraphicOps& ops, const GR_Contour& contour) override;

    Resolved ResolveStrokeStyle(const GR_LineStyle& style);
    void DrawPath(const GR_BezierPath2d& path, const VS_GradientData& paint, int32_t hairline, float width,
                  int32_t outline);

protected:
    void DrawRecorded(const VS_CanvasObjRef& list) override;

private:
    void DrawLayerContent(GR_Layer* layer);
    void FillComponent(GR_Component& component);
};
