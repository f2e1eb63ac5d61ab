// The OpenGL layer renderer: what reaches the canvas (recorded), what Mesa
// draws from it (pixels, against a stored reference picture), and how the
// display-list cache serves repeated frames.
#include "TestPaths.h"
#include "support/GLLayerScene.h"
#include "support/LayerGLRecording.h"
#include "support/RecordingCanvas.h"
#include "support/VectorTestSupport.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Color/GR_GraphicOpsWashColorTransform.h"
#include "Color/GR_PickingColorTransform.h"
#include "Renderers/GR_LayerRendererGL.h"
#include "Quartz/GR_LayerRendererCG.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using LayerGLRgba = std::array<uint8_t, 4>;

// Sets style type, colour id and width on the stroke and returns it, so it can wrap MakeLine in
// one expression.
GR_VectorStroke* LayerGLStyled(GR_VectorStroke* s, uint8_t type, uint64_t color, double width)
{
    s->data.lineStyle = GR_LineStyle(type, color, width);
    return s;
}

// Counts the canvas-object cache keys whose owner is the given id, read as int32. With a layer id,
// this counts the lists recorded for that layer.
size_t LayerGLOwnerEntries(uint32_t owner)
{
    size_t n = 0;
    for (const VS_CanvasObjKey& k : VS_CanvasObjManager::Instance().Keys())
        n += k.owner == int32_t(owner) ? 1 : 0;
    return n;
}

} // namespace

// A width-2 segment from (10,10) to (40,10) is recorded as two draws: 3 * (2 + 5 + 5) = 36
// triangle vertices, then a two-vertex line strip.
TEST(LayerRendererGL, OneWideSegmentIsABandWithTwoRoundCapsAndALineStrip)
{
    LayerGLRecording r;
    r.canvas.SetBlending(0);
    GR_BezierPath2d path;
    path.AddLine(GR_Point2d(10, 10), GR_Point2d(40, 10));
    r.renderer.DrawStrokeWithColor(path, CM_RGBA(0, 0, 0, 255), 0, 2.0, 1.0);
    ASSERT_EQ(r.canvas.draws.size(), 2u);
    EXPECT_EQ(r.canvas.draws[0].op, "DrawTriangles");
    // Two triangles of band, six sectors of 30 degrees at either end in
    // five triangles each.
    EXPECT_EQ(r.canvas.draws[0].vertices.size(), 3u * (2 + 5 + 5));
    EXPECT_EQ(r.canvas.draws[1].op, "DrawLineStrip");
    EXPECT_EQ(r.canvas.draws[1].vertices.size(), 2u);
    // Every vertex lies within the half-width of the segment.
    for (const UT_Vector3& v : r.canvas.draws[0].vertices) {
        // dx is the distance past the nearer end along x, and 0 between x = 10 and x = 40. The
        // hypot is therefore the distance to the segment; for example, vertex (8,10) gives dx = -2
        // and a distance of exactly 2.
        const double dx = v.x < 10 ? v.x - 10 : (v.x > 40 ? v.x - 40 : 0.0);
        EXPECT_LE(std::hypot(dx, v.y - 10), 2.0 + 1e-5);
    }
}

// A style with colour 0 and width 0 is still drawn. The top byte of the first recorded colour word
// must be 255 even with blending on.
TEST(LayerRendererGL, DrawStrokeDrawsEvenAnInvisibleStyleOpaque)
{
    LayerGLRecording r;
    r.canvas.SetBlending(1);
    GR_BezierPath2d path;
    path.AddLine(GR_Point2d(10, 10), GR_Point2d(40, 10));
    r.renderer.DrawStroke(path, GR_LineStyle(0, 0, 0.0), 1.0);
    ASSERT_FALSE(r.canvas.draws.empty());
    const uint32_t word = r.canvas.draws[0].colors.at(0);
    EXPECT_EQ(word >> 24, 255u) << "alpha";
}

// Twelve lines with x running from 5k to 5k + 3 are made in ascending or descending k. The
// recorded x sequence must be identical, so draw order follows something other than allocation
// addresses.
TEST(LayerRendererGL, StrokeOrderDoesNotDependOnAddresses)
{
    // The same strokes made in two allocation orders draw identically.
    auto record = [](bool reverse) {
        LayerGLRecording r;
        r.canvas.SetBlending(0);
        GR_Layer layer;
        std::vector<GR_VectorStroke*> strokes;
        for (int i = 0; i < 12; ++i) {
            const int k = reverse ? 11 - i : i;
            strokes.push_back(LayerGLStyled(MakeLine(5 * k, 0, 5 * k + 3, 60), 4, 0, 1.0));
        }
        for (GR_VectorStroke* s : strokes)
            layer.AddStroke(s);
        r.renderer.DrawLayer(&layer);
        std::vector<float> xs;
        for (const RecordedDraw& d : r.canvas.draws)
            for (const UT_Vector3& v : d.vertices)
                xs.push_back(v.x);
        return xs;
    };
    const std::vector<float> forward = record(false);
    EXPECT_FALSE(forward.empty());
    EXPECT_EQ(forward, record(true));
}

// In render mode 2 with a picking transform, the draws' first colours are collected. The four
// type-2 sides and the painted region give 5 distinct colours. Afterwards the transform's pick
// colour must be restored, and no list may be cached for the layer.
TEST(LayerRendererGL, PickingGivesEveryRegionAndStrokeItsColourAndPutsItBack)
{
    LayerGLRecording r;
    GR_Layer layer;
    const uint64_t id = 7;
    for (GR_VectorStroke* s : AddSquare(layer, 10, 10, 30, 30))
        LayerGLStyled(s, 2, id, 0.0);
    layer.AddStroke(LayerGLStyled(MakeLine(50, 50, 60, 60), 0, id, 0.0));
    layer.RootComponents()[0]->inner[0]->PaintRegion(GR_ColorRef(new GR_Color(id)));
    GR_PickingColorTransform picking;
    picking.SetPickColor(CM_RGBA(9, 9, 9, 255));
    r.ops.SetColorTransform(&picking);
    r.ops.SetRenderMode(2);
    r.renderer.DrawLayer(&layer);
    std::set<uint32_t> colours;
    for (const RecordedDraw& d : r.canvas.draws)
        colours.insert(d.colors.at(0));
    // One region and four type-2 sides; the type-0 line is not drawn.
    EXPECT_EQ(colours.size(), 5u);
    EXPECT_EQ(picking.GetPickColor(), CM_RGBA(9, 9, 9, 255));
    EXPECT_EQ(LayerGLOwnerEntries(layer.GetId()), 0u) << "a picking pass caches nothing";
}

// Two blue strokes of alpha 128 cross at (16,16), while (6,16) is covered only by the horizontal
// stroke. Within one layer the crossing matches the single coverage. Split over two layers, blue
// is blended twice over white, so red drops further.
TEST(LayerRendererGLPixels, TranslucentStrokesOfOneLayerBlendOnce)
{
    GLLayerScene scene(32);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    const uint64_t glass = scene.AddSolid(CM_RGBA(0, 0, 255, 128));
    GR_Layer one;
    one.AddStroke(LayerGLStyled(MakeLine(2, 16, 30, 16), 4, glass, 3.0));
    one.AddStroke(LayerGLStyled(MakeLine(16, 2, 16, 30), 4, glass, 3.0));
    GR_Layer first, second;
    first.AddStroke(LayerGLStyled(MakeLine(2, 16, 30, 16), 4, glass, 3.0));
    second.AddStroke(LayerGLStyled(MakeLine(16, 2, 16, 30), 4, glass, 3.0));

    ASSERT_TRUE(scene.Begin());
    scene.Draw(one);
    const LayerGLRgba single = scene.Pixel(6, 16);
    const LayerGLRgba crossing = scene.Pixel(16, 16);
    scene.End();
    EXPECT_NE(single, (LayerGLRgba{255, 255, 255, 255}));
    EXPECT_EQ(crossing, single) << "one layer's overlap is painted once";

    ASSERT_TRUE(scene.Begin());
    scene.Draw(first);
    scene.Draw(second);
    const LayerGLRgba twice = scene.Pixel(16, 16);
    EXPECT_EQ(scene.Pixel(6, 16), single);
    scene.End();
    EXPECT_LT(twice[0], single[0]) << "two layers blend twice";
}

namespace {

// The reference scene: a face with a linear gradient, a hole, a radial
// island, an opaque island and outlined strokes.
void LayerGLBuildGolden(GLLayerScene& scene, GR_Layer& layer)
{
    const uint64_t ink = scene.AddSolid(CM_RGBA(20, 20, 20, 255));
    const uint64_t green = scene.AddSolid(CM_RGBA(0, 160, 0, 255));
    const uint64_t linear = scene.AddColor(
        CM_Color::kLinear, {CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)), CM_GradientData(1.0, CM_RGBA(0, 0, 255, 255))});
    const uint64_t radial = scene.AddColor(CM_Color::kRadial, {CM_GradientData(0.25, CM_RGBA(255, 255, 0, 255)),
                                                               CM_GradientData(1.0, CM_RGBA(0, 128, 128, 255))});
    for (GR_VectorStroke* s : AddSquare(layer, 8, 8, 88, 88))
        LayerGLStyled(s, 4, ink, 1.5);
    for (GR_VectorStroke* s : AddSquare(layer, 20, 20, 40, 40))
        LayerGLStyled(s, 3, ink, 0.0);
    for (GR_VectorStroke* s : AddSquare(layer, 56, 56, 80, 80))
        LayerGLStyled(s, 1, ink, 0.0);
    for (GR_VectorStroke* s : AddSquare(layer, 56, 16, 76, 36))
        LayerGLStyled(s, 1, ink, 0.0);
    GR_Contour* face = nullptr;
    for (GR_Component* c : layer.RootComponents())
        face = c->inner.empty() ? face : c->inner[0];
    ASSERT_NE(face, nullptr);
    // The gradient runs horizontally across the face from x = 8 (red) to x = 88 (blue) at y = 48.
    face->SetFillColor(GR_ColorRef(new GR_Color(linear, GR_GradientGeometry{8, 48, 88, 48})));
    for (GR_Component* island : face->nested) {
        GR_Contour* inner = island->inner.at(0);
        // Islands are told apart by their bounds. The hole at (20,20) matches neither branch and
        // is left unfilled.
        if (inner->bounds.minX == 56 && inner->bounds.minY == 56)
            inner->SetFillColor(GR_ColorRef(new GR_Color(radial, GR_GradientGeometry{68, 68, 80, 68})));
        else if (inner->bounds.minX == 56)
            inner->SetFillColor(GR_ColorRef(new GR_Color(green)));
    }
}

std::string LayerGLGoldenPath() { return TestDataDir() + "/LayerRendererGL.ppm"; }

} // namespace

// Set QUENLO_UPDATE_GOLDEN=1 to write the reference after a deliberate change.
TEST(LayerRendererGLPixels, LayerMatchesTheStoredReferencePicture)
{
    // Renders the reference scene and compares it byte by byte, with a tolerance of 2, against the
    // stored picture. When GLLayerSceneReference returns nothing, the test reports where the
    // reference was written and is skipped.
    GLLayerScene scene(96);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    GR_Layer layer;
    LayerGLBuildGolden(scene, layer);
    ASSERT_TRUE(scene.Begin());
    scene.Draw(layer);
    scene.End();
    const std::string picture = scene.Picture();
    ASSERT_FALSE(picture.empty());
    const std::optional<std::string> reference = GLLayerSceneReference(LayerGLGoldenPath(), picture);
    if (!reference)
        GTEST_SKIP() << "reference written to " << LayerGLGoldenPath();
    const std::string& stored = *reference;
    ASSERT_EQ(stored.size(), picture.size()) << "missing reference? run with QUENLO_UPDATE_GOLDEN=1";
    int differing = 0;
    for (size_t i = 0; i < picture.size(); i += 1)
        differing += std::abs(int(uint8_t(stored[i])) - int(uint8_t(picture[i]))) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0);

    // Spot checks that do not depend on the stored picture.
    GLLayerScene check(96);
    GR_Layer again;
    LayerGLBuildGolden(check, again);
    ASSERT_TRUE(check.Begin());
    check.Draw(again);
    EXPECT_EQ(check.Pixel(30, 30), (LayerGLRgba{255, 255, 255, 255})) << "the unpainted island is a hole";
    EXPECT_EQ(check.Pixel(66, 26), (LayerGLRgba{0, 160, 0, 255})) << "the opaque island";
    const LayerGLRgba left = check.Pixel(12, 60), right = check.Pixel(84, 60);
    EXPECT_GT(left[0], 200);
    EXPECT_GT(right[2], 200);
    EXPECT_EQ(check.Pixel(68, 68), (LayerGLRgba{255, 255, 0, 255})) << "the radial centre";
    check.End();
}

// One red square region is recorded as one list on the first frame. The list then keeps replaying
// through a palette edit and a wash transform. Zooming to 3 records a second list. An edit drops
// both lists, and the re-recorded list picks up the new blue.
TEST(LayerRendererGLCache, ASecondFrameReplaysTheRecordedList)
{
    GLLayerScene scene(32);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    CM_Color* colour = new CM_Color("c", CM_Color::kSolid, -1, 0);
    colour->AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
    scene.palette->AddColor(colour);
    GR_Layer layer;
    for (GR_VectorStroke* s : AddSquare(layer, 4, 4, 28, 28))
        LayerGLStyled(s, 1, 0, 0.0);
    layer.RootComponents()[0]->inner[0]->PaintRegion(GR_ColorRef(new GR_Color(uint64_t(colour->GetId()))));

    ASSERT_TRUE(scene.Begin());
    scene.Draw(layer);
    scene.End();
    EXPECT_EQ(LayerGLOwnerEntries(layer.GetId()), 1u);
    EXPECT_EQ(scene.Pixel(16, 16), (LayerGLRgba{255, 0, 0, 255}));

    // The palette changes behind the cache's back: the list still replays.
    CM_GradientData marker = colour->GetMarkers().at(0);
    marker.color = CM_RGBA(0, 0, 255, 255);
    colour->UpdateMarker(marker);
    ASSERT_TRUE(scene.Begin());
    scene.Draw(layer);
    scene.End();
    EXPECT_EQ(LayerGLOwnerEntries(layer.GetId()), 1u);
    EXPECT_EQ(scene.Pixel(16, 16), (LayerGLRgba{255, 0, 0, 255})) << "replayed, not recorded again";

    // A colour transform is applied at replay, without a new list.
    GR_GraphicOpsWashColorTransform wash(0.5);
    scene.ops.SetColorTransform(&wash);
    ASSERT_TRUE(scene.Begin());
    scene.Draw(layer);
    scene.End();
    // Restores the normal transform so later frames are not washed.
    scene.ops.SetColorTransform(&GR_GraphicNormalColorTransform::Instance());
    EXPECT_EQ(LayerGLOwnerEntries(layer.GetId()), 1u);
    EXPECT_NE(scene.Pixel(16, 16), (LayerGLRgba{255, 0, 0, 255}));

    // Zooming in past twice the recorded scale records a second list.
    scene.ops.SetZoom(3.0);
    scene.ops.UpdateViewMatrices();
    scene.ops.SetCanvas(scene.canvas.get());
    ASSERT_TRUE(scene.Begin());
    scene.Draw(layer);
    scene.End();
    EXPECT_EQ(LayerGLOwnerEntries(layer.GetId()), 2u);
    // The zoom is reset to 1 and the ops rebound before the edit, so the fresh list is recorded at
    // the original scale.
    scene.ops.SetZoom(1.0);
    scene.ops.UpdateViewMatrices();
    scene.ops.SetCanvas(scene.canvas.get());

    // An edit of the layer drops its lists; the next frame records anew.
    layer.AddStroke(LayerGLStyled(MakeLine(30, 1, 31, 1), 1, 0, 0.0));
    EXPECT_EQ(LayerGLOwnerEntries(layer.GetId()), 0u);
    ASSERT_TRUE(scene.Begin());
    scene.Draw(layer);
    scene.End();
    EXPECT_EQ(scene.Pixel(16, 16), (LayerGLRgba{0, 0, 255, 255}));
}

// Create looks at the kind of the ops' canvas. kOpenGL gives a GR_LayerRendererGL and kQuartz
// gives a GR_LayerRendererCG. Both keep the ops they were made with.
TEST(LayerRendererGLCreate, TheCanvasKindChoosesTheRenderer)
{
    RecordingCanvas canvas;
    CGraphicOps ops;
    ops.SetCanvas(&canvas);
    canvas.kind = VS_Canvas::kOpenGL;
    std::unique_ptr<GR_LayerRenderer> gl(GR_LayerRenderer::Create(ops));
    ASSERT_NE(dynamic_cast<GR_LayerRendererGL*>(gl.get()), nullptr);
    EXPECT_EQ(gl->GetGraphicOps(), &ops);
    canvas.kind = VS_Canvas::kQuartz;
    std::unique_ptr<GR_LayerRenderer> other(GR_LayerRenderer::Create(ops));
    EXPECT_EQ(dynamic_cast<GR_LayerRendererGL*>(other.get()), nullptr);
    ASSERT_NE(dynamic_cast<GR_LayerRendererCG*>(other.get()), nullptr);
    EXPECT_EQ(other->GetGraphicOps(), &ops);
}

// Map key 1 is the lone square and key 2 the big square. Drawing in key order puts the lone
// square's four sides first (x of at least 60), then the big square's (x of at most 40) at index
// 4, then its island, giving 12 line strips.
TEST(LayerRendererGL, ContoursAreOutlinedInKeyOrderWithTheirIslands)
{
    LayerGLRecording r;
    GR_Layer layer;
    AddSquare(layer, 0, 0, 40, 40);
    AddSquare(layer, 10, 10, 20, 20);
    AddSquare(layer, 60, 60, 70, 70);
    GR_Contour* big = nullptr;
    GR_Contour* lone = nullptr;
    for (GR_Component* c : layer.RootComponents())
        (c->bounds.minX == 0 ? big : lone) = c->inner.at(0);
    ASSERT_TRUE(big && lone);
    r.renderer.DrawContours(GR_ContourMap{{2, big}, {1, lone}});
    ASSERT_EQ(r.canvas.draws.size(), 12u) << "four sides each: the lone square, the big one, its island";
    EXPECT_GE(r.canvas.draws[0].vertices.at(0).x, 60.0f);
    EXPECT_LE(r.canvas.draws[4].vertices.at(0).x, 40.0f);
    for (const RecordedDraw& d : r.canvas.draws)
        EXPECT_EQ(d.op, "DrawLineStrip");
}
