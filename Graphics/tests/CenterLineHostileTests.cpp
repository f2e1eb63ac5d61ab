// Centre lines of drawings read from outside files, whose strokes need not
// form a planar graph: crossing and overlapping outlines give some result or
// none, never a crash.

#include "support/VectorTestSupport.h"

#include "CenterLine/GR_CenterLineExtractor.h"
#include "Color/GR_Color.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_DrawingEditAccess.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

namespace {

class CenterLineHostileAccess : public GR_DrawingEditAccess {
public:
    int added = 0;
    GR_VectorStroke* AddStroke(const GR_StrokeData& data, GR_Layer* layer) override
    {
        auto* stroke = new GR_VectorStroke(data, layer);
        if (!layer->AddStroke(stroke)) {
            delete stroke;
            return nullptr;
        }
        ++added;
        return stroke;
    }
    void SetStrokeLineStyle(GR_VectorStroke* stroke, const GR_LineStyle& style) override
    {
        stroke->data.lineStyle = style;
    }
};

} // namespace

TEST(CenterLineHostile, CrossingOutlinesInOneLayer)
{
    // A zigzag closed stroke that crosses itself, and a square crossing it,
    // never merged into a planar graph; every inner face is filled.
    GR_Layer layer;
    layer.AddStroke(MakePolyline({{0, 0}, {40, 40}, {40, 0}, {0, 40}, {0, 0}}));
    layer.AddStroke(MakePolyline({{10, -10}, {30, -10}, {30, 50}, {10, 50}, {10, -10}}));
    layer.AddStroke(MakePolyline({{5, 20}, {35, 20}, {35, 21}, {5, 21}, {5, 20}}));
    for (GR_Contour* c : layer.Contours())
        c->SetFillColor(GR_ColorRef(new GR_Color(7)));
    GR_Layer result;
    GR_LineStyle style(GR_LineStyle::kColorAndWidth, 99, 1.0);
    CenterLineHostileAccess access;
    GR_CenterLineExtractor extractor;
    const int skipped = extractor.Extract(layer, layer, result, style, access, 0.5);
    EXPECT_GE(skipped, 0);
    EXPECT_EQ(size_t(access.added), result.GetStrokeCount());
}
