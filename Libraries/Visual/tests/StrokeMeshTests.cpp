// Wide strokes drawn by the OpenGL layer renderer as one mesh each: the
// picture of opaque ink is the one the round-capped pieces gave (checked
// against a stored picture), translucent ink covers every pixel once, and
// the triangle count follows the points, not the points times a cap.
#include "TestPaths.h"
#include "support/CairoCanvasSupport.h"
#include "support/GLLayerScene.h"
#include "support/RecordingCanvas.h"
#include "support/VectorTestSupport.h"

#include "Renderers/GR_LayerRendererGL.h"
#include "Stroke/GR_LineStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using StrokeMeshRgba = std::array<uint8_t, 4>;

GR_VectorStroke* StrokeMeshStyled(GR_VectorStroke* s, uint64_t color, double width)
{
    s->data.lineStyle = GR_LineStyle(4, color, width);
    return s;
}

// Strokes with sharp and gentle turns, a reversal, a repeated point, a loop
// that crosses itself and a curve.
void StrokeMeshBuildScene(GLLayerScene& scene, GR_Layer& layer, CM_RGBA ink)
{
    const uint64_t c = scene.AddSolid(ink);
    layer.AddStroke(StrokeMeshStyled(
        MakePolyline({GR_Point2d(8, 8), GR_Point2d(30, 56), GR_Point2d(34, 10), GR_Point2d(56, 50), GR_Point2d(12, 30)}),
        c, 3.5));
    layer.AddStroke(StrokeMeshStyled(
        MakePolyline({GR_Point2d(62, 10), GR_Point2d(88, 14), GR_Point2d(64, 18), GR_Point2d(64, 18), GR_Point2d(86, 30)}),
        c, 2.5));
    layer.AddStroke(StrokeMeshStyled(
        MakePolyline({GR_Point2d(60, 60), GR_Point2d(88, 88), GR_Point2d(88, 62), GR_Point2d(60, 88)}), c, 3.0));
    GR_Bezier2d bend;
    bend.points[0] = GR_Point2d(8, 80), bend.points[1] = GR_Point2d(20, 50);
    bend.points[2] = GR_Point2d(40, 110), bend.points[3] = GR_Point2d(52, 70);
    GR_BezierPath2d curve;
    curve.AddSegment(bend);
    layer.AddStroke(StrokeMeshStyled(new GR_VectorStroke(curve), c, 2.0));
    layer.AddStroke(StrokeMeshStyled(MakeLine(44, 80, 44, 80.0001), c, 2.0));
}

std::string StrokeMeshGoldenPath() { return TestDataDir() + "/StrokeMesh.ppm"; }

// Distinct colours of the picture with their pixel counts.
std::map<uint32_t, int> StrokeMeshColours(GLLayerScene& scene)
{
    std::map<uint32_t, int> counts;
    for (int y = 0; y < scene.size; ++y)
        for (int x = 0; x < scene.size; ++x) {
            const StrokeMeshRgba p = scene.Pixel(x, y);
            ++counts[uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16];
        }
    return counts;
}

} // namespace

// Set QUENLO_UPDATE_GOLDEN=1 to write the reference after a deliberate change.
TEST(StrokeMeshPixels, OpaqueStrokesKeepTheirPicture)
{
    GLLayerScene scene(96);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    GR_Layer layer;
    StrokeMeshBuildScene(scene, layer, CM_RGBA(20, 40, 160, 255));
    ASSERT_TRUE(scene.Begin());
    scene.Draw(layer);
    scene.End();
    const std::string picture = scene.Picture();
    const std::optional<std::string> reference = GLLayerSceneReference(StrokeMeshGoldenPath(), picture);
    if (!reference)
        GTEST_SKIP() << "reference written to " << StrokeMeshGoldenPath();
    const std::string& stored = *reference;
    ASSERT_EQ(stored.size(), picture.size()) << "missing reference? run with QUENLO_UPDATE_GOLDEN=1";
    const size_t header = picture.size() - size_t(96 * 96 * 3);
    auto at = [&](const std::string& p, int x, int y) { return p.substr(header + size_t(y * 96 + x) * 3, 3); };
    // Arcs are polygons: a pixel on the edge may turn, but only to a colour
    // the stored picture has right beside it.
    int differing = 0, unexplained = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const std::string now = at(picture, x, y);
            if (now == at(stored, x, y))
                continue;
            ++differing;
            bool beside = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < 96 && y + dy >= 0 && y + dy < 96)
                        beside = beside || at(stored, x + dx, y + dy) == now;
            unexplained += beside ? 0 : 1;
        }
    EXPECT_EQ(unexplained, 0);
    EXPECT_LE(differing, 40) << "only a few edge pixels may move";
}

namespace {

struct StrokeMeshTranslucentCase
{
    const char* name;
    bool inLayer;
    int32_t antialiasing;
};

void PrintTo(const StrokeMeshTranslucentCase& c, std::ostream* os) { *os << c.name; }

class StrokeMeshTranslucent : public ::testing::TestWithParam<StrokeMeshTranslucentCase>
{};

} // namespace

TEST_P(StrokeMeshTranslucent, EveryCoveredPixelIsBlendedOnce)
{
    const StrokeMeshTranslucentCase& c = GetParam();
    GLLayerScene scene(96);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    scene.canvas->SetAntialiasing(c.antialiasing);
    GR_Layer layer;
    const CM_RGBA glass(0, 0, 255, 128);
    StrokeMeshBuildScene(scene, layer, glass);
    ASSERT_TRUE(scene.Begin());
    if (c.inLayer) {
        scene.Draw(layer);
    } else {
        GR_LayerRenderer* renderer = scene.canvas->GetLayerRenderer(scene.ops);
        for (auto it = layer.StrokesBegin(); it != layer.StrokesEnd(); ++it)
            renderer->DrawStrokeWithColor((*it)->GetPath(), glass, 0, (*it)->data.lineStyle.GetWidth(), 1.0);
    }
    const std::map<uint32_t, int> colours = StrokeMeshColours(scene);
    scene.End();
    // White paper and one tint; a joint painted twice would be darker.
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours.count(0xffffffu), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrokeMeshTranslucent,
                         ::testing::Values(StrokeMeshTranslucentCase{"Layer", true, 0},
                                           StrokeMeshTranslucentCase{"LayerSmoothLines", true, 1},
                                           StrokeMeshTranslucentCase{"LoneStroke", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each stroke of the scene separately, one joint after another: the mesh
// grows by its band and a few join sectors per point, never by two caps.
TEST(StrokeMesh, TrianglesFollowThePointsNotTwoCapsPerSegment)
{
    RecordingCanvas canvas;
    canvas.kind = VS_Canvas::kOpenGL;
    canvas.SetBlending(0);
    CGraphicOps ops;
    ops.SetViewRect(RECT{0, 0, 100, 100});
    ops.SetFieldSize(100);
    ops.SetCenter(50, 50);
    ops.UpdateViewMatrices();
    ops.SetCanvas(&canvas);
    GR_LayerRendererGL renderer;
    renderer.SetGraphicOps(&ops);

    // A straight run of 40 segments: a band of 80 triangles and two caps.
    GR_BezierPath2d straight;
    for (int i = 0; i < 40; ++i)
        straight.AddLine(GR_Point2d(10 + i, 10), GR_Point2d(11 + i, 10));
    renderer.DrawStrokeWithColor(straight, CM_RGBA(0, 0, 0, 255), 0, 2.0, 1.0);
    ASSERT_EQ(canvas.draws.size(), 2u);
    EXPECT_EQ(canvas.draws[0].vertices.size(), 3u * (80 + 12));

    // A zigzag turning 90 degrees at each of its 9 inner points: three
    // sectors of join on the outside of each turn.
    canvas.draws.clear();
    GR_BezierPath2d zigzag;
    for (int i = 0; i < 10; ++i)
        zigzag.AddLine(GR_Point2d(10 + 5 * i, 10 + 5 * (i % 2)), GR_Point2d(15 + 5 * i, 10 + 5 * ((i + 1) % 2)));
    renderer.DrawStrokeWithColor(zigzag, CM_RGBA(0, 0, 0, 255), 0, 2.0, 1.0);
    ASSERT_EQ(canvas.draws.size(), 2u);
    EXPECT_EQ(canvas.draws[0].vertices.size(), 3u * (20 + 9 * 3 + 12));
}

namespace {

// The same layer drawn by the Cairo back end into a picture whose world
// units are its pixels with y up, as in the OpenGL scene.
struct StrokeMeshCairo
{
    explicit StrokeMeshCairo(GLLayerScene& scene) : canvas(CairoSupport_MakeCanvas(scene.size, scene.size))
    {
        const uint8_t white[4] = {255, 255, 255, 255};
        canvas->SetBackgroundColor(white);
        canvas->SetBlending(1);
        ops.SetPaletteList(&scene.palettes);
        ops.SetCanvas(canvas.get());
        UT_Matrix4 upright = UT_Matrix4::Identity();
        upright.Scale(2.0 / scene.size, 2.0 / scene.size, 1.0);
        upright.Translate(UT_Vector3(-1.0, -1.0, 0.0));
        canvas->SetProjectionMatrix(upright);
        canvas->SetModelViewMatrix(UT_Matrix4::Identity());
    }
    void Draw(GR_Layer& layer)
    {
        ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
        canvas->GetLayerRenderer(ops)->DrawLayer(&layer);
        canvas->EndDrawing(0);
    }
    uint32_t Rgb(int x, int y)
    {
        const CairoSupport_Rgba p = CairoSupport_Pixel(*canvas, x, y);
        return uint32_t(p.r) | uint32_t(p.g) << 8 | uint32_t(p.b) << 16;
    }
    std::unique_ptr<VS_CoreBitmapCanvas> canvas;
    CGraphicOps ops;
};

} // namespace

// Round joins and caps in Cairo too: the outline is the OpenGL one, give or
// take a pixel at the edge, with no mitred spikes at the sharp turns.
TEST(StrokeMeshCairoPixels, OpaqueOutlineIsTheOpenGLOne)
{
    GLLayerScene scene(96);
    GR_Layer layer;
    StrokeMeshBuildScene(scene, layer, CM_RGBA(20, 40, 160, 255));
    StrokeMeshCairo cairo(scene);
    cairo.Draw(layer);
    std::ifstream in(StrokeMeshGoldenPath(), std::ios::binary);
    ASSERT_TRUE(in);
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t header = stored.size() - size_t(96 * 96 * 3);
    auto gl = [&](int x, int y) {
        const size_t i = header + size_t(y * 96 + x) * 3;
        return uint32_t(uint8_t(stored[i])) | uint32_t(uint8_t(stored[i + 1])) << 8 |
               uint32_t(uint8_t(stored[i + 2])) << 16;
    };
    int differing = 0, unexplained = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const uint32_t now = cairo.Rgb(x, y);
            if (now == gl(x, y))
                continue;
            ++differing;
            bool beside = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (x + dx >= 0 && x + dx < 96 && y + dy >= 0 && y + dy < 96)
                        beside = beside || gl(x + dx, y + dy) == now;
            unexplained += beside ? 0 : 1;
        }
    // Where the stroke passes back within a pixel of itself the two
    // rasterisers may disagree on the sliver between.
    EXPECT_LE(unexplained, 2);
    EXPECT_LE(differing, 500) << "edge pixels only";
}

TEST(StrokeMeshCairoPixels, TranslucentStrokeIsBlendedOnce)
{
    GLLayerScene scene(96);
    GR_Layer layer;
    StrokeMeshBuildScene(scene, layer, CM_RGBA(0, 0, 255, 128));
    StrokeMeshCairo cairo(scene);
    cairo.Draw(layer);
    std::map<uint32_t, int> colours;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            ++colours[cairo.Rgb(x, y)];
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours.count(0xffffffu), 1u);
}
