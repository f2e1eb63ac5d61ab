// Wide strokes drawn by the OpenGL layer renderer as one mesh each: the
// picture of opaque ink is the one the round-capped pieces gave (checked
// against a stored picture), translucent ink covers every pixel once, and
// the triangle count follows the points, not the points times a cap.
#include "TestPaths.h"
#include "support/CairoCanvasSupport.h"
#include "support/GLLayerScene.h"
#include "support/LayerGLRecording.h"
#include "support/RecordingCanvas.h"
#include "support/VectorTestSupport.h"

#include "Renderers/GR_LayerRendererGL.h"
#include "Stroke/GR_LineStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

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
    // Arcs are polygons: a pixel on the edge may turn, but only to a colour
    // the stored picture has right beside it.
    const EdgePixelChanges changes = GLLayerSceneEdgeChanges(picture, stored, 96);
    EXPECT_EQ(changes.unexplained, 0);
    EXPECT_LE(changes.differing, 40) << "only a few edge pixels may move";
}

namespace {

struct StrokeMeshJoint
{
    GR_Point2d from, at, to;
    double width;
};

double StrokeMeshDistance(const GR_Point2d& p, const GR_Point2d& a, const GR_Point2d& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

} // namespace

// Joints of two segments too short for a corner, where a fan round the
// point left Mesa's rasteriser a sliver between the joint and a band's end
// and a pixel of the paper showed through the stroke. No pixel whose centre
// lies a pixel or more inside the outline may stay white.
TEST(StrokeMeshPixels, NoPaperShowsThroughShortSegmentJoints)
{
    const StrokeMeshJoint joints[] = {
        {GR_Point2d(211.6819781938481, 152.40066827159399), GR_Point2d(212.51038210100498, 152.7230908625707),
         GR_Point2d(212.1872610602091, 153.55122258733431), 3.6503984977010582},
        {GR_Point2d(333.74267159151276, 272.67422230788804), GR_Point2d(332.59080678465091, 272.97086773860013),
         GR_Point2d(332.83594157424761, 271.80695194277183), 4.6605776224419966},
        {GR_Point2d(454.2997806601137, 308.03589996445669), GR_Point2d(452.51613188788014, 308.4437349684751),
         GR_Point2d(454.15610605741148, 309.25504074095721), 4.2853427754194442},
        {GR_Point2d(165.44369914344898, 392.16241238231902), GR_Point2d(164.89970328097817, 392.72654126518637),
         GR_Point2d(165.28669852873642, 392.04506670727312), 2.4767157301485483},
        {GR_Point2d(250.77509442596576, 176.12121427696249), GR_Point2d(248.87557894571242, 176.71108723548645),
         GR_Point2d(248.99294427384757, 178.69661853634059), 4.0384621858460088},
    };
    GLLayerScene scene(512);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    ASSERT_TRUE(scene.Begin());
    GR_LayerRenderer* renderer = scene.canvas->GetLayerRenderer(scene.ops);
    for (const StrokeMeshJoint& j : joints) {
        GR_BezierPath2d path;
        path.AddLine(j.from, j.at);
        path.AddLine(j.at, j.to);
        renderer->DrawStrokeWithColor(path, CM_RGBA(0, 0, 0, 255), 0, j.width, 1.0);
    }
    for (const StrokeMeshJoint& j : joints)
        for (int y = int(j.at.y) - 8; y <= int(j.at.y) + 8; ++y)
            for (int x = int(j.at.x) - 8; x <= int(j.at.x) + 8; ++x) {
                const GR_Point2d centre(x + 0.5, y + 0.5);
                const double inside =
                    j.width - std::min(StrokeMeshDistance(centre, j.from, j.at), StrokeMeshDistance(centre, j.at, j.to));
                if (inside >= 1.0) {
                    EXPECT_NE(scene.Pixel(x, y)[0], 255) << "paper at (" << x << ", " << y << ")";
                }
            }
    scene.End();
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
    LayerGLRecording recorder(false);
    RecordingCanvas& canvas = recorder.canvas;
    GR_LayerRendererGL& renderer = recorder.renderer;

    // A straight run of 40 segments: a band of 80 triangles and two caps.
    GR_BezierPath2d straight;
    for (int i = 0; i < 40; ++i)
        straight.AddLine(GR_Point2d(10 + i, 10), GR_Point2d(11 + i, 10));
    renderer.DrawStrokeWithColor(straight, CM_RGBA(0, 0, 0, 255), 0, 2.0, 1.0);
    ASSERT_EQ(canvas.draws.size(), 2u);
    EXPECT_EQ(canvas.draws[0].vertices.size(), 3u * (80 + 10));

    // A zigzag turning 90 degrees at each of its 9 inner points: three
    // sectors of join on the outside of each turn.
    canvas.draws.clear();
    GR_BezierPath2d zigzag;
    for (int i = 0; i < 10; ++i)
        zigzag.AddLine(GR_Point2d(10 + 5 * i, 10 + 5 * (i % 2)), GR_Point2d(15 + 5 * i, 10 + 5 * ((i + 1) % 2)));
    renderer.DrawStrokeWithColor(zigzag, CM_RGBA(0, 0, 0, 255), 0, 2.0, 1.0);
    ASSERT_EQ(canvas.draws.size(), 2u);
    EXPECT_EQ(canvas.draws[0].vertices.size(), 3u * (20 + 9 * 3 + 10));
}

namespace {

// Segments of `length`, turning by `turn` degrees left and right in turn.
GR_BezierPath2d StrokeMeshWiggle(double length, double turn, int segments)
{
    GR_BezierPath2d path;
    GR_Point2d at(20.25, 50.5);
    double heading = 0.0;
    for (int i = 0; i < segments; ++i) {
        const GR_Point2d to(at.x + length * std::cos(heading), at.y + length * std::sin(heading));
        path.AddLine(at, to);
        at = to;
        heading += (i % 2 ? -turn : turn) * std::acos(-1.0) / 180.0;
    }
    return path;
}

struct StrokeMeshEdgeCase
{
    const char* name;
    GR_BezierPath2d path;
    double width;
};

} // namespace

// No vertex of a stroke's mesh may lie inside an edge of another of its
// triangles: across such a T the rasteriser may leave a pixel uncovered
// (a speck of what lies under the stroke). A straight band with its caps, a
// zigzag whose corners meet inside each turn, and segments too short for a
// corner at gentle, square and sharp turns either way, where the outside of
// the turn is rounded about the point between two band ends.
TEST(StrokeMesh, NoVertexLiesInsideAnotherTrianglesEdge)
{
    LayerGLRecording recorder(false);
    GR_LayerRendererGL& renderer = recorder.renderer;

    GR_BezierPath2d straight;
    straight.AddLine(GR_Point2d(10, 10), GR_Point2d(40, 10));
    GR_BezierPath2d zigzag;
    for (int i = 0; i < 4; ++i)
        zigzag.AddLine(GR_Point2d(10 + 20 * i, 10 + 20 * (i % 2)), GR_Point2d(30 + 20 * i, 10 + 20 * ((i + 1) % 2)));
    const StrokeMeshEdgeCase cases[] = {
        {"straight", straight, 2.0},
        {"zigzag", zigzag, 2.0},
        {"short 20 degrees", StrokeMeshWiggle(0.3, 20, 6), 2.0},
        {"short 45 degrees", StrokeMeshWiggle(0.5, 45, 6), 3.0},
        {"short 88 degrees", StrokeMeshWiggle(1.0, 88, 6), 2.0},
        {"short 93 degrees wide", StrokeMeshWiggle(1.0, 93, 6), 8.0},
        {"short 135 degrees", StrokeMeshWiggle(2.0, 135, 6), 2.5},
        {"short 178 degrees", StrokeMeshWiggle(4.0, 178, 6), 1.5},
    };
    for (const StrokeMeshEdgeCase& c : cases) {
        renderer.DrawStrokeWithColor(c.path, CM_RGBA(0, 0, 0, 255), 0, c.width, 1.0);
        const std::vector<GR_Point2d>& v = renderer.MeshVertices();
        const std::vector<uint32_t>& t = renderer.MeshIndices();
        ASSERT_FALSE(t.empty()) << c.name;
        int inside = 0;
        std::string first;
        for (size_t k = 0; k < t.size(); ++k) {
            const GR_Point2d& a = v[t[k]];
            const GR_Point2d& b = v[t[k % 3 == 2 ? k - 2 : k + 1]];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            for (const GR_Point2d& p : v) {
                const double along = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / length;
                const double across = ((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x)) / length;
                if (std::abs(across) < 1e-9 && along > 1e-9 && along < length - 1e-9 && inside++ == 0)
                    first = "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") inside (" +
                            std::to_string(a.x) + ", " + std::to_string(a.y) + ")-(" + std::to_string(b.x) + ", " +
                            std::to_string(b.y) + ")";
            }
        }
        EXPECT_EQ(inside, 0) << c.name << ": " << first;
    }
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

namespace {

// The bands drawn before meshes shared their corners: for each segment a
// quad with its own normals, on the outside of each turn a fan round the
// point (sectors of at most 30 degrees), and half discs at the ends. Drawn
// straight onto the canvas, stroke after stroke, as the reference.
struct StrokeMeshPieces
{
    VS_Canvas& canvas;

    static GR_Point2d Normal(const GR_Point2d& a, const GR_Point2d& b)
    {
        const double nx = -(b.y - a.y), ny = b.x - a.x;
        const double length = std::hypot(nx, ny);
        return GR_Point2d(nx / length, ny / length);
    }
    void Put(double x, double y) { canvas.Vertex(UT_Vector3(x, y, 0.0)); }
    void Arc(const GR_Point2d& c, const GR_Point2d& from, double turn, double w)
    {
        const double pi = 3.14159265358979323846;
        const int sectors = int(std::ceil(std::abs(turn) / (pi / 6.0) - 1e-9));
        double dx = from.x, dy = from.y;
        for (int k = 1; k <= sectors; ++k) {
            const double a = turn * k / sectors;
            const double ex = from.x * std::cos(a) - from.y * std::sin(a);
            const double ey = from.x * std::sin(a) + from.y * std::cos(a);
            Put(c.x + w * dx, c.y + w * dy);
            Put(c.x, c.y);
            Put(c.x + w * ex, c.y + w * ey);
            dx = ex;
            dy = ey;
        }
    }
    void Stroke(const std::vector<GR_Point2d>& points, GR_LayerRendererGL::Range range, double w)
    {
        std::vector<GR_Point2d> q;
        for (int32_t i = 0; i < range.count; ++i) {
            const GR_Point2d& p = points[size_t(range.first + i)];
            if (q.empty() || p.x != q.back().x || p.y != q.back().y)
                q.push_back(p);
        }
        if (q.size() < 2)
            return;
        const double pi = 3.14159265358979323846;
        const size_t last = q.size() - 1;
        GR_Point2d n = Normal(q[0], q[1]);
        Arc(q[0], n, pi, w);
        for (size_t i = 1; i <= last; ++i) {
            Put(q[i - 1].x + w * n.x, q[i - 1].y + w * n.y);
            Put(q[i - 1].x - w * n.x, q[i - 1].y - w * n.y);
            Put(q[i].x + w * n.x, q[i].y + w * n.y);
            Put(q[i].x - w * n.x, q[i].y - w * n.y);
            Put(q[i].x + w * n.x, q[i].y + w * n.y);
            Put(q[i - 1].x - w * n.x, q[i - 1].y - w * n.y);
            if (i == last)
                break;
            const GR_Point2d next = Normal(q[i], q[i + 1]);
            const double turn = std::atan2(n.x * next.y - n.y * next.x, n.x * next.x + n.y * next.y);
            if (turn > 0.0)
                Arc(q[i], GR_Point2d(-n.x, -n.y), turn, w);
            else if (turn < 0.0)
                Arc(q[i], n, turn, w);
            n = next;
        }
        Arc(q[last], GR_Point2d(-n.x, -n.y), pi, w);
    }
};

// A dense layer of curved strokes of the widths of a drawing at its own
// scale (bands 4.4 to 9.2 pixels wide, no centre lines), in `inks`.
void StrokeMeshBuildDenseLayer(GR_Layer& layer, const std::vector<uint64_t>& inks, int count)
{
    std::mt19937 rng(6302);
    auto unit = [&rng] { return double(rng()) / 4294967296.0; };
    for (int i = 0; i < count; ++i) {
        GR_BezierPath2d path;
        GR_Point2d p(16 + 224 * unit(), 16 + 224 * unit());
        for (int seg = 0; seg < 3; ++seg) {
            GR_Bezier2d curve;
            curve.points[0] = p;
            for (int k = 1; k < 4; ++k)
                curve.points[k] = GR_Point2d(p.x + 80 * unit() - 40, p.y + 80 * unit() - 40);
            path.AddSegment(curve);
            p = curve.points[3];
        }
        layer.AddStroke(StrokeMeshStyled(new GR_VectorStroke(path), inks[size_t(i) % inks.size()], 2.2 + 2.4 * unit()));
    }
}

} // namespace

// The meshes with shared corners against the overlapping pieces drawn
// before, on 150 curved strokes in six opaque inks at 256 x 256: a pixel may
// change only on an edge (to a colour the reference has beside it), and at
// most one inked pixel in 1,000 does (27 of 54,998 when this was written,
// with corners allowed a tenth of a pixel beyond the round join; corners
// allowed 2 pixels gave 85, one of them off the edges).
TEST(StrokeMeshPixels, SharedCornersKeepThePictureOfOverlappingPieces)
{
    GLLayerScene scene(256);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    scene.canvas->SetUsesLayerPictures(false);
    std::vector<uint64_t> inks;
    for (const CM_RGBA& ink : {CM_RGBA(200, 30, 30, 255), CM_RGBA(30, 150, 40, 255), CM_RGBA(20, 40, 180, 255),
                               CM_RGBA(90, 90, 20, 255), CM_RGBA(0, 0, 0, 255), CM_RGBA(150, 20, 150, 255)})
        inks.push_back(scene.AddSolid(ink));
    GR_Layer layer;
    StrokeMeshBuildDenseLayer(layer, inks, 150);
    auto pixels = [&scene] {
        std::vector<uint32_t> out;
        for (int y = 0; y < scene.size; ++y)
            for (int x = 0; x < scene.size; ++x) {
                const StrokeMeshRgba p = scene.Pixel(x, y);
                out.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
            }
        return out;
    };
    ASSERT_TRUE(scene.Begin());
    scene.Draw(layer);
    const std::vector<uint32_t> meshes = pixels();
    scene.End();

    // The reference over the same points, in the renderer's order of drawing.
    auto* renderer = dynamic_cast<GR_LayerRendererGL*>(scene.canvas->GetLayerRenderer(scene.ops));
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(scene.Begin());
    VS_Canvas* canvas = scene.canvas.get();
    StrokeMeshPieces pieces{*canvas};
    for (auto it = renderer->Strokes().rbegin(); it != renderer->Strokes().rend(); ++it) {
        const GR_LayerRendererGL::Resolved style = renderer->ResolveStrokeStyle(scene.ops, it->first->data.lineStyle);
        ASSERT_EQ(style.hairline, 0);
        canvas->BeginTriangles();
        canvas->Color(VS_Color(style.color.r, style.color.g, style.color.b, style.color.a));
        pieces.Stroke(renderer->Points(), it->second, style.width);
        canvas->End();
    }
    const std::vector<uint32_t> reference = pixels();
    scene.End();

    const int size = scene.size;
    int inked = 0, differing = 0, unexplained = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const uint32_t was = reference[size_t(y * size + x)], now = meshes[size_t(y * size + x)];
            inked += was != 0xffffffu ? 1 : 0;
            if (now == was)
                continue;
            ++differing;
            bool beside = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < size && y + dy >= 0 && y + dy < size)
                        beside = beside || reference[size_t((y + dy) * size + x + dx)] == now;
            unexplained += beside ? 0 : 1;
        }
    std::printf("inked %d, differing %d\n", inked, differing);
    EXPECT_GT(inked, size * size / 4) << "a dense picture";
    EXPECT_EQ(unexplained, 0);
    EXPECT_LE(differing, inked / 1000);
}

// The same strokes in one translucent ink: each layer's ink is laid once
// wherever strokes cross or turn, so the picture has the paper and one tint.
TEST(StrokeMeshPixels, DenseTranslucentLayerIsBlendedOnce)
{
    GLLayerScene scene(256);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    scene.canvas->SetUsesLayerPictures(false);
    GR_Layer layer;
    StrokeMeshBuildDenseLayer(layer, {scene.AddSolid(CM_RGBA(0, 0, 255, 128))}, 150);
    ASSERT_TRUE(scene.Begin());
    scene.Draw(layer);
    const std::map<uint32_t, int> colours = StrokeMeshColours(scene);
    scene.End();
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours.count(0xffffffu), 1u);
}

namespace {

struct StrokeMeshLayeredCase
{
    const char* name;
    // The frame writes depth of its own from the start.
    bool depthTest;
    // The first layer alone in a frame, the others in a frame drawn over it
    // without clearing.
    bool secondFrame;
};

void PrintTo(const StrokeMeshLayeredCase& c, std::ostream* os) { *os << c.name; }

class StrokeMeshLayered : public ::testing::TestWithParam<StrokeMeshLayeredCase>
{};

} // namespace

// Three layers, one half-transparent black stroke each, all crossing at the
// centre, the first and last also beside it: every layer's ink lies once over what the layers before it left,
// also where an earlier layer's translucent ink is, so the grey darkens
// layer by layer.
TEST_P(StrokeMeshLayered, EachLayersTranslucentInkCoversTheLayersBefore)
{
    const StrokeMeshLayeredCase& c = GetParam();
    GLLayerScene scene(64);
    if (!scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    scene.canvas->SetUsesLayerPictures(false);
    scene.canvas->SetDepthTest(c.depthTest ? 1 : 0, 1);
    const uint64_t glass = scene.AddSolid(CM_RGBA(0, 0, 0, 128));
    GR_Layer layers[3];
    layers[0].AddStroke(StrokeMeshStyled(MakeLine(6, 32, 58, 32), glass, 3.0));
    layers[1].AddStroke(StrokeMeshStyled(MakeLine(32, 6, 32, 58), glass, 3.0));
    layers[2].AddStroke(StrokeMeshStyled(MakeLine(6, 26, 58, 38), glass, 3.0));
    ASSERT_TRUE(scene.Begin());
    scene.Draw(layers[0]);
    if (c.secondFrame) {
        scene.End();
        ASSERT_TRUE(scene.canvas->BeginDrawing(nullptr, 0));
    }
    scene.Draw(layers[1]);
    scene.Draw(layers[2]);
    const int once = scene.Pixel(32, 50)[0], twice = scene.Pixel(20, 31)[0], thrice = scene.Pixel(32, 32)[0];
    scene.End();
    EXPECT_NEAR(once, 127, 2);
    EXPECT_NEAR(twice, 63, 3);
    EXPECT_NEAR(thrice, 31, 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrokeMeshLayered,
                         ::testing::Values(StrokeMeshLayeredCase{"OneFrame", false, false},
                                           StrokeMeshLayeredCase{"DepthTestedFrame", true, false},
                                           StrokeMeshLayeredCase{"FrameDrawnOverTheLast", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
