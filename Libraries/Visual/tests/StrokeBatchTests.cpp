// The strokes of a layer reach an OpenGL canvas in runs, one primitive for
// each run of wide strokes or of hairlines, and Mesa paints the same picture
// from them as from the primitive or two per stroke drawn before (checked
// against a picture stored from that drawing).
#include "TestPaths.h"
#include "support/GLLayerScene.h"
#include "support/LayerGLRecording.h"
#include "support/RecordingCanvas.h"
#include "support/VectorTestSupport.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Geometry/GR_Bezier2d.h"
#include "Renderers/GR_LayerRendererGL.h"
#include "Stroke/GR_LineStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

// A layer renderer drawing onto a recording canvas of the OpenGL kind whose
// world units are its pixels.
struct StrokeBatchRecording : LayerGLRecording
{
    StrokeBatchRecording() : LayerGLRecording(false) {}
    size_t Count(const std::string& op) const
    {
        size_t n = 0;
        for (const RecordedDraw& d : canvas.draws)
            n += d.op == op ? 1 : 0;
        return n;
    }
};

GR_VectorStroke* StrokeBatchStyled(GR_VectorStroke* s, uint8_t type, uint64_t color, double width)
{
    s->data.lineStyle = GR_LineStyle(type, color, width);
    return s;
}

struct StrokeBatchCase
{
    const char* name;
    uint8_t type;
    double width;
    size_t triangleDraws;
    size_t lineDraws;
};

void PrintTo(const StrokeBatchCase& c, std::ostream* os) { *os << c.name; }

class StrokeBatchRuns : public ::testing::TestWithParam<StrokeBatchCase>
{};

} // namespace

// Twenty strokes of one kind crossing at one point: one primitive, but a
// band and a line each for thin bands, whose centre lines stay and lie
// under the next band.
TEST_P(StrokeBatchRuns, TwentyStrokesOfOneKindAreOnePrimitive)
{
    const StrokeBatchCase& c = GetParam();
    StrokeBatchRecording r;
    GR_Layer layer;
    for (int i = 0; i < 20; ++i)
        layer.AddStroke(StrokeBatchStyled(MakeLine(5 + 4 * i, 10, 95 - 4 * i, 90), c.type, 0, c.width));
    r.renderer.DrawLayer(&layer);
    EXPECT_EQ(r.Count("DrawIndexedTriangles"), c.triangleDraws);
    EXPECT_EQ(r.Count("DrawLines") + r.Count("DrawLineStrip"), c.lineDraws);
    for (const RecordedDraw& d : r.canvas.draws)
        EXPECT_EQ(d.colors.size(), d.vertices.size()) << d.op;
}

INSTANTIATE_TEST_SUITE_P(Cases, StrokeBatchRuns,
                         ::testing::Values(StrokeBatchCase{"hairlines", 3, 0.0, 0, 1},
                                           StrokeBatchCase{"wide", 4, 3.0, 1, 0},
                                           StrokeBatchCase{"thin", 4, 0.8, 20, 20}),
                         [](const ::testing::TestParamInfo<StrokeBatchCase>& info) { return info.param.name; });

// Hairlines and bands that never meet: one triangle list and one list of
// lines, whatever order they come in.
TEST(StrokeBatch, StrokesApartShareTheirPrimitivesWhateverTheirKinds)
{
    StrokeBatchRecording r;
    GR_Layer layer;
    for (int i = 0; i < 6; ++i)
        layer.AddStroke(StrokeBatchStyled(MakeLine(5 + 16 * i, 10, 5 + 16 * i, 90), i % 2 ? 3 : 4, 0, 3.0));
    r.renderer.DrawLayer(&layer);
    EXPECT_EQ(r.Count("DrawIndexedTriangles"), 1u);
    EXPECT_EQ(r.Count("DrawLines"), 1u);
    EXPECT_EQ(r.canvas.draws.size(), 2u);
}

// In one primitive every vertex carries its own stroke's colour.
TEST(StrokeBatch, EveryVertexCarriesItsStrokesColour)
{
    StrokeBatchRecording r;
    CM_PaletteList palettes;
    CM_Palette* palette = palettes.AddPalette("P", "A");
    uint64_t ids[2];
    const CM_RGBA inks[2] = {CM_RGBA(200, 0, 0, 255), CM_RGBA(0, 0, 200, 255)};
    for (int k = 0; k < 2; ++k) {
        auto* c = new CM_Color("c", CM_Color::kSolid, -1, 0);
        c->AddMarker(CM_GradientData(0.0, inks[k]));
        palette->AddColor(c);
        ids[k] = uint64_t(c->GetId());
    }
    r.ops.SetPaletteList(&palettes);
    GR_Layer layer;
    for (int i = 0; i < 6; ++i)
        layer.AddStroke(StrokeBatchStyled(MakeLine(10 + 12 * i, 10, 10 + 12 * i, 90), 4, ids[i % 2], 3.0));
    r.renderer.DrawLayer(&layer);
    ASSERT_EQ(r.canvas.draws.size(), 1u);
    const RecordedDraw& d = r.canvas.draws.front();
    ASSERT_EQ(d.colors.size(), d.vertices.size());
    for (size_t v = 0; v < d.vertices.size(); ++v) {
        const int i = int(std::lround((d.vertices[v].x - 10.0) / 12.0));
        ASSERT_GE(i, 0);
        ASSERT_LT(i, 6);
        const CM_RGBA& ink = inks[i % 2];
        EXPECT_EQ(d.colors[v], VS_MakeColorWord(ink.r, ink.g, ink.b, ink.a)) << "vertex " << v;
    }
}

namespace {

// Two layers of interleaved hairlines, thin bands (which keep their centre
// lines), wide bands and curves: one all opaque, one with translucent ink
// (painted through the depth mask once its first translucent stroke comes).
void StrokeBatchBuildScene(GLLayerScene& scene, GR_Layer& opaque, GR_Layer& mixed)
{
    const uint64_t inks[] = {scene.AddSolid(CM_RGBA(200, 30, 30, 255)), scene.AddSolid(CM_RGBA(30, 150, 40, 255)),
                             scene.AddSolid(CM_RGBA(20, 40, 180, 255)), scene.AddSolid(CM_RGBA(90, 90, 20, 255)),
                             scene.AddSolid(CM_RGBA(0, 0, 255, 128)), scene.AddSolid(CM_RGBA(255, 120, 0, 96))};
    const double widths[] = {0.0, 0.6, 1.2, 2.0, 3.5};
    std::mt19937 rng(63);
    auto unit = [&rng] { return double(rng()) / 4294967296.0; };
    for (int l = 0; l < 2; ++l) {
        GR_Layer& layer = l == 0 ? opaque : mixed;
        for (int i = 0; i < 70; ++i) {
            GR_BezierPath2d path;
            GR_Point2d p(8 + 112 * unit(), 8 + 112 * unit());
            for (int seg = 0; seg < 2; ++seg) {
                GR_Bezier2d curve;
                curve.points[0] = p;
                for (int k = 1; k < 4; ++k)
                    curve.points[k] = GR_Point2d(p.x + 48 * unit() - 24, p.y + 48 * unit() - 24);
                path.AddSegment(curve);
                p = curve.points[3];
            }
            const int kind = int(5 * unit());
            const uint64_t ink = inks[size_t((l == 0 ? 4 : 6) * unit())];
            layer.AddStroke(StrokeBatchStyled(new GR_VectorStroke(path), kind == 0 ? 3 : 4, ink, widths[kind]));
        }
    }
}

std::string StrokeBatchGoldenPath() { return TestDataDir() + "/StrokeBatch.ppm"; }

} // namespace

// Set QUENLO_UPDATE_GOLDEN=1 to write the reference after a deliberate change.
TEST(StrokeBatchPixels, BatchedStrokesKeepTheirPicture)
{
    GLLayerScene scene(128);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    GR_Layer opaque, mixed;
    StrokeBatchBuildScene(scene, opaque, mixed);
    scene.canvas->SetUsesLayerPictures(false);
    ASSERT_TRUE(scene.Begin());
    scene.Draw(opaque);
    scene.Draw(mixed);
    scene.End();
    const std::string picture = scene.Picture();
    ASSERT_FALSE(picture.empty());
    const std::optional<std::string> reference = GLLayerSceneReference(StrokeBatchGoldenPath(), picture);
    if (!reference)
        GTEST_SKIP() << "reference written to " << StrokeBatchGoldenPath();
    const std::string& stored = *reference;
    ASSERT_EQ(stored.size(), picture.size()) << "missing reference? run with QUENLO_UPDATE_GOLDEN=1";
    // The reference was drawn from bands of overlapping pieces; the meshes
    // with shared corners draw the same outline, save where a corner within
    // a tenth of a pixel of the round join stands for it: a pixel on an edge
    // may turn, only to a colour the reference has right beside it, and only
    // a few in the whole picture (11 of 16,384 when this was written).
    const EdgePixelChanges changes = GLLayerSceneEdgeChanges(picture, stored, 128);
    // Where translucent ink lies over other strokes an edge pixel that
    // turns may show a blend found nowhere beside it (1 when written).
    EXPECT_LE(changes.unexplained, 2);
    EXPECT_LE(changes.differing, 24) << "edge pixels only";
}
