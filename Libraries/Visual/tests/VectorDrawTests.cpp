// Drawing a vector drawing: which layers reach the layer renderer, checked
// against a canvas that records instead of drawing; and the opacity of
// regions as the view resolves their colours.

#include "support/RecordingCanvas.h"
#include "support/VectorTestSupport.h"

#include "Color/CM_Color.h"
#include "Color/CM_PaletteList.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"

#include "Color/CM_Palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records each layer handed to DrawLayer, in call order, into the vector that drawn points at;
// every other drawing call does nothing, so the tests see only which layers got past culling.
class CountingRenderer : public GR_LayerRenderer {
public:
    std::vector<GR_Layer*>* drawn = nullptr;
    void DrawLayer(GR_Layer* layer) override { drawn->push_back(layer); }
    int32_t DrawStroke(const GR_BezierPath2d&, const GR_LineStyle&, double) override { return 0; }
    int32_t DrawStrokeWithColor(const GR_BezierPath2d&, CM_RGBA, int32_t, double, double) override { return 0; }
    int32_t DrawVectorStroke(const GR_VectorStroke&) override { return 0; }
    void DrawContour(const GR_Contour&, int32_t) override {}
    void DrawStrokePath(const GR_VectorStroke&, int32_t) override {}
    void FillContour(CGraphicOps&, const GR_Contour&) override {}
};

class VectorDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* renderer = new CountingRenderer;
        // drawn must point at a live vector before anything is drawn, since DrawLayer writes
        // through it without a check.
        renderer->drawn = &drawn;
        canvas.InstallLayerRenderer(renderer);
        ops.SetCanvas(&canvas);
        ops.SetViewRect(RECT{0, 0, 200, 100});
        ops.UpdateViewMatrices();
        // Device coordinates equal drawing coordinates, so a layer's frame
        // is its own box, and what shows is the canvas's viewport.
        canvas.deviceOverride = UT_Matrix4::Identity();
        // The viewport spans the same rectangle that visible holds, from (-100, -50) to (100, 50),
        // so its bounds are the culling edges the tests place strokes against.
        canvas.SetViewport(-100, -50, 200, 100);
        visible.AddPoint(GR_Point2d(-100, -50), 1);
        visible.AddPoint(GR_Point2d(100, 50), 1);
        // Identity model-view and projection leave the drawing's origin at depth 0, inside the
        // depth range; one test moves it out on purpose.
        canvas.modelView = UT_Matrix4::Identity();
        canvas.projection = UT_Matrix4::Identity();
    }

    GR_Layer* AddLayerWithLine(double x0, double y0, double x1, double y1)
    {
        auto* layer = new GR_Layer;
        GR_VectorStroke* s = MakeLine(x0, y0, x1, y1);
        s->data.lineStyle = GR_LineStyle(3, 1, 1.0);
        layer->AddStroke(s);
        // Inserting at the current count appends, so the expected lists below assume layers reach
        // the renderer in the order they were added.
        drawing.InsertLayer(layer, uint32_t(drawing.GetLayerCount()));
        return layer;
    }

    RecordingCanvas canvas;
    CGraphicOps ops;
    GR_Box2d visible;
    std::vector<GR_Layer*> drawn;
    GR_VectorDrawingObj drawing;
};

} // namespace

TEST_F(VectorDraw, CullsLayersOutsideTheVisibleArea)
{
    const double cx = (visible.minX + visible.maxX) / 2;
    const double cy = (visible.minY + visible.maxY) / 2;
    // The centre is (0, 0), so this bar runs from (0, 0) to (1, 1), well inside.
    GR_Layer* inside = AddLayerWithLine(cx, cy, cx + 1, cy + 1);
    // Starts at x = 150, past maxX = 100, so its whole box lies outside and it is never drawn.
    AddLayerWithLine(visible.maxX + 50, cy, visible.maxX + 60, cy + 1);
    // Starts exactly at x = 100: a box that only touches the visible edge still counts as visible.
    GR_Layer* touching = AddLayerWithLine(visible.maxX, cy, visible.maxX + 10, cy + 1);
    drawing.Draw(ops);
    EXPECT_EQ(drawn, (std::vector<GR_Layer*>{inside, touching}));
}

TEST_F(VectorDraw, NothingWhenTheOriginLeavesTheDepthRange)
{
    AddLayerWithLine(visible.minX, visible.minY, visible.maxX, visible.maxY);
    // Moving the origin 1.5 along z puts it outside the depth range, so the whole drawing is
    // skipped even though its strokes cover the view; at 1.0 it sits on the edge and draws.
    canvas.modelView = UT_Matrix4::Translation(UT_Vector3(0.0, 0.0, 1.5));
    drawing.Draw(ops);
    EXPECT_TRUE(drawn.empty());
    canvas.modelView = UT_Matrix4::Translation(UT_Vector3(0.0, 0.0, 1.0));
    drawing.Draw(ops);
    EXPECT_EQ(drawn.size(), 1u) << "the edge of the depth range still draws";
}

TEST_F(VectorDraw, AnEditedLayerIsCulledByItsNewBounds)
{
    // Lies wholly to the right of the view at first; after the new stroke near (-99, -49) is
    // added, its bounds reach inside, so culling must use the updated bounds, not those from the
    // first draw.
    GR_Layer* layer = AddLayerWithLine(visible.maxX + 50, visible.minY, visible.maxX + 60, visible.minY + 1);
    drawing.Draw(ops);
    EXPECT_TRUE(drawn.empty());
    GR_VectorStroke* s = MakeLine(visible.minX + 1, visible.minY + 1, visible.minX + 2, visible.minY + 2);
    s->data.lineStyle = GR_LineStyle(3, 1, 1.0);
    layer->AddStroke(s);
    drawing.Draw(ops);
    EXPECT_EQ(drawn, (std::vector<GR_Layer*>{layer}));
}

namespace {

// A palette list holding one opaque and one translucent colour.
struct Palettes {
    CM_PaletteList list;
    uint64_t opaque = 0;
    uint64_t translucent = 0;
    Palettes()
    {
        CM_Palette* p = list.AddPalette("P", "A");
        auto* a = new CM_Color("opaque", CM_Color::kSolid, -1, 0);
        a->AddMarker(CM_GradientData(0.0, CM_RGBA(1, 2, 3, 255)));
        auto* b = new CM_Color("glass", CM_Color::kSolid, -1, 0);
        b->AddMarker(CM_GradientData(0.0, CM_RGBA(1, 2, 3, 100)));
        p->AddColor(a);
        p->AddColor(b);
        opaque = uint64_t(a->GetId());
        // Ids are read after AddColor, which the tests then pass as colour references.
        translucent = uint64_t(b->GetId());
    }
};

} // namespace

TEST(RegionOpacity, AnUnpaintedIslandMakesTheFaceTranslucent)
{
    Palettes palettes;
    CGraphicOps ops;
    ops.SetPaletteList(&palettes.list);
    GR_Layer layer;
    AddSquare(layer, 0, 0, 10, 10);
    AddSquare(layer, 3, 3, 6, 6);
    // The 3..6 square becomes an island nested in the face of the 0..10 square.
    GR_Contour* face = layer.RootComponents()[0]->inner[0];
    const GR_Component* island = face->nested[0];
    // Painting the face leaves the island's own face unfilled, so the face is not yet opaque.
    face->PaintRegion(GR_ColorRef(new GR_Color(palettes.opaque)));
    EXPECT_EQ(face->IsOpaqueFilled(ops), 0) << "the island's own face is unpainted";
    island->inner[0]->SetFillColor(GR_ColorRef(new GR_Color(palettes.opaque)));
    EXPECT_EQ(face->IsOpaqueFilled(ops), 1);
    island->inner[0]->SetFillColor(GR_ColorRef(new GR_Color(palettes.translucent)));
    EXPECT_EQ(face->IsOpaqueFilled(ops), 0);
    // Only the translucent island contributes, so the bounds span 3..6 rather than the face's
    // 0..10.
    const GR_Box2d glass = layer.GetTranslucentFillBounds(ops);
    EXPECT_EQ(glass.minX, 3.0);
    EXPECT_EQ(glass.maxX, 6.0);
}
