// The brush's live segments as the user sees them while dragging: drawn one
// by one on the view's canvas, on the Cairo back end and on the OpenGL one
// (Mesa, off screen). Both must show the same stroke, as wide as the pen's
// pressure makes it.

#include "Brush/GR_BrushPath.h"

#include "support/CairoCanvasSupport.h"
#include "support/GLLayerScene.h"

#include "Types/WinRect.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBrushPixelsSize = 200;
constexpr double kBrushPixelsPi = 3.14159265358979323846;

// Rows indexed by world y (upwards), columns by world x: one world unit is
// one pixel, the origin the bottom left corner, on both back ends.
using BrushMask = std::vector<std::vector<bool>>;

struct BrushSample {
    POINT device;
    double pressure;
};

struct BrushDrag {
    const char* name;
    int32_t minRadius;
    int32_t maxRadius;
    std::vector<BrushSample> samples;
};

void PrintTo(const BrushDrag& d, std::ostream* os) { *os << d.name; }

// A pixel-for-pixel view of the drawing, as the drawing window sets it up.
void BrushPixelsView(CGraphicOps& ops, VS_Canvas& canvas)
{
    ops.SetFieldSize(kBrushPixelsSize);
    ops.SetCenter(kBrushPixelsSize / 2.0, kBrushPixelsSize / 2.0);
    ops.SetViewRect(RECT{0, 0, kBrushPixelsSize, kBrushPixelsSize});
    ops.UpdateViewMatrices();
    ops.SetCanvas(&canvas);
}

// What the brush tool does while the button is held: every new sample
// extends the stroke and its newest segment is painted at once.
GR_BrushPath BrushPixelsDrag(VS_Canvas& canvas, CGraphicOps& ops, const BrushDrag& drag)
{
    const uint8_t white[4] = {255, 255, 255, 255};
    canvas.SetBackgroundColor(white);
    canvas.SetAntialiasing(0);
    canvas.SetBlending(0);
    GR_BrushPath brush;
    brush.SetWidthRange(drag.minRadius, drag.maxRadius);
    EXPECT_TRUE(canvas.BeginDrawing(nullptr, 1));
    canvas.Color(VS_Color(0, 0, 0, 255));
    for (const BrushSample& s : drag.samples) {
        brush.AddPoint(ops, s.device, s.pressure);
        brush.RenderLastSegment(ops);
    }
    canvas.EndDrawing(1);
    return brush;
}

// Cairo bitmap rows run downwards, OpenGL's read-back rows upwards.
BrushMask BrushPixelsRead(VS_Canvas& canvas, bool rowsDown)
{
    BrushMask mask(kBrushPixelsSize, std::vector<bool>(kBrushPixelsSize));
    for (int32_t y = 0; y < kBrushPixelsSize; ++y)
        for (int32_t x = 0; x < kBrushPixelsSize; ++x) {
            const CairoSupport_Rgba p = CairoSupport_Pixel(canvas, x, rowsDown ? kBrushPixelsSize - 1 - y : y);
            mask[y][x] = p.r < 128 && p.g < 128 && p.b < 128;
        }
    return mask;
}

bool BrushPixelsInked(const BrushMask& m, double x, double y)
{
    const int32_t u = int32_t(std::floor(x)), v = int32_t(std::floor(y));
    return u >= 0 && v >= 0 && u < kBrushPixelsSize && v < kBrushPixelsSize && m[v][u];
}

struct BrushPixelsCairo {
    BrushPixelsCairo() : canvas(CairoSupport_MakeCanvas(kBrushPixelsSize, kBrushPixelsSize))
    {
        BrushPixelsView(ops, *canvas);
    }
    ~BrushPixelsCairo() { ops.SetCanvas(nullptr); }
    GR_BrushPath Drag(const BrushDrag& drag) { return BrushPixelsDrag(*canvas, ops, drag); }
    BrushMask Read() { return BrushPixelsRead(*canvas, true); }

    std::unique_ptr<VS_CoreBitmapCanvas> canvas;
    CGraphicOps ops;
};

struct BrushPixelsGL {
    BrushPixelsGL() : scene(kBrushPixelsSize) { BrushPixelsView(scene.ops, *scene.canvas); }
    ~BrushPixelsGL() { scene.ops.SetCanvas(nullptr); }
    GR_BrushPath Drag(const BrushDrag& drag) { return BrushPixelsDrag(*scene.canvas, scene.ops, drag); }
    BrushMask Read() { return BrushPixelsRead(*scene.canvas, false); }

    GLLayerScene scene;
};

// Left to right along device row 100 from x0 to x1, the pressure rising
// from 0 to 1.
BrushDrag BrushPixelsRising(const char* name, int32_t minRadius, int32_t maxRadius, int32_t x0, int32_t x1,
                            int32_t step)
{
    BrushDrag d{name, minRadius, maxRadius, {}};
    for (int32_t x = x0; x <= x1; x += step)
        d.samples.push_back({POINT{x, 100}, double(x - x0) / (x1 - x0)});
    return d;
}

BrushDrag BrushPixelsRising() { return BrushPixelsRising("rising", 2, 24, 30, 150, 4); }

// A wave whose pressure swells and fades again, sampled unevenly as a
// real pointer is.
BrushDrag BrushPixelsWave()
{
    BrushDrag d{"wave", 1, 14, {}};
    double x = 25.0;
    for (int32_t i = 0; x < 175.0; ++i) {
        const double y = 100.0 + 45.0 * std::sin(x / 22.0);
        d.samples.push_back({POINT{int32_t(x), int32_t(y)}, std::sin((x - 25.0) / 150.0 * kBrushPixelsPi)});
        x += 1.0 + (i % 4) * 2.5;
    }
    return d;
}

// A click: one disc of the pressure's radius.
BrushDrag BrushPixelsDot() { return {"dot", 10, 90, {{POINT{100, 100}, 1.0}}}; }

// Half the ink's height in the column through x, counted from y.
double BrushPixelsHalfHeight(const BrushMask& m, int32_t x, int32_t y)
{
    int32_t up = 0, down = 0;
    while (BrushPixelsInked(m, x + 0.5, y + up + 1.5))
        ++up;
    while (BrushPixelsInked(m, x + 0.5, y - down - 0.5))
        ++down;
    return (up + down + 1) / 2.0;
}

// The ink must be as wide as the profile says at every recorded point away
// from the stroke's two ends, and grow with the pressure.
void BrushPixelsExpectWidening(const BrushMask& mask, const GR_BrushPath& brush)
{
    const int n = brush.path.PointCount();
    ASSERT_GE(n, 10);
    double s = 0.0, previous = 0.0;
    for (int i = 1; i < n - 1; ++i) {
        const GR_Point2d a = brush.path.GetPoint(i - 1), p = brush.path.GetPoint(i);
        s += std::hypot(p.x - a.x, p.y - a.y);
        if (i < 3)
            continue;
        const double half = BrushPixelsHalfHeight(mask, int32_t(std::floor(p.x)), int32_t(std::floor(p.y)));
        EXPECT_NEAR(half, brush.RadiusAt(s), 1.0) << "at x = " << p.x;
        EXPECT_GE(half, previous) << "at x = " << p.x;
        previous = half;
    }
    EXPECT_GE(previous, brush.maxRadius - 2.0);
}

} // namespace

TEST(BrushPixels, CairoSegmentsWidenAsThePressureRises)
{
    BrushPixelsCairo cairo;
    const GR_BrushPath brush = cairo.Drag(BrushPixelsRising());
    const GR_Point2d start = brush.path.GetPoint(0);
    ASSERT_NEAR(start.x, 30.0, 1e-9) << "one world unit is one pixel";
    BrushPixelsExpectWidening(cairo.Read(), brush);
}

TEST(BrushPixels, OpenGLSegmentsWidenAsThePressureRises)
{
    BrushPixelsGL gl;
    if (!gl.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    const GR_BrushPath brush = gl.Drag(BrushPixelsRising());
    BrushPixelsExpectWidening(gl.Read(), brush);
}

// The Cairo disc is a true circle: no side of it falls short of the radius
// and none reaches beyond it, in any direction.
TEST(BrushPixels, CairoDotIsRound)
{
    BrushPixelsCairo cairo;
    const BrushDrag drag = BrushPixelsDot();
    const GR_BrushPath brush = cairo.Drag(drag);
    const BrushMask mask = cairo.Read();
    const GR_Point2d c = brush.path.GetPoint(0);
    for (int degrees = 0; degrees < 360; ++degrees) {
        const double a = degrees * kBrushPixelsPi / 180.0;
        double t = 0.0;
        while (t < 100.0 && BrushPixelsInked(mask, c.x + t * std::cos(a), c.y + t * std::sin(a)))
            t += 0.125;
        // A pixel is inked when its centre is inside: the sampled edge lies
        // within half a pixel's diagonal of the circle.
        EXPECT_NEAR(t, drag.maxRadius, 0.8) << "at " << degrees << " degrees";
    }
}

// Outside a frame the view's context is gone: a segment then paints nothing.
TEST(BrushPixels, CairoPaintsNothingBetweenFrames)
{
    BrushPixelsCairo cairo;
    GR_BrushPath brush = cairo.Drag(BrushPixelsDot());
    const BrushMask before = cairo.Read();
    brush.AddPoint(cairo.ops, POINT{20, 20}, 1.0);
    brush.RenderLastSegment(cairo.ops);
    EXPECT_EQ(cairo.Read(), before);
}

class BrushPixelsBackEnds : public ::testing::TestWithParam<BrushDrag> {};

// The same drag on both back ends inks the same pixels; the rasterisers may
// disagree only along the outline, where the Cairo circles are round and
// OpenGL's have 28 sides.
TEST_P(BrushPixelsBackEnds, CairoInksWhatOpenGLInks)
{
    BrushPixelsGL gl;
    if (!gl.scene.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    gl.Drag(GetParam());
    const BrushMask byGL = gl.Read();
    BrushPixelsCairo cairo;
    cairo.Drag(GetParam());
    const BrushMask byCairo = cairo.Read();

    auto nearEdge = [&](int32_t x, int32_t y) {
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (BrushPixelsInked(byGL, x + dx + 0.5, y + dy + 0.5) != byGL[y][x])
                    return true;
        return false;
    };
    int inked = 0, differing = 0;
    for (int32_t y = 0; y < kBrushPixelsSize; ++y)
        for (int32_t x = 0; x < kBrushPixelsSize; ++x) {
            inked += byGL[y][x] ? 1 : 0;
            if (byGL[y][x] == byCairo[y][x])
                continue;
            ++differing;
            EXPECT_TRUE(nearEdge(x, y)) << "far from the outline at " << x << ", " << y;
        }
    ASSERT_GT(inked, 500) << "the stroke must reach the canvas";
    EXPECT_LE(differing * 100, inked * 3) << differing << " of " << inked << " inked pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Drags, BrushPixelsBackEnds,
                         ::testing::Values(BrushPixelsRising(), BrushPixelsRising("wide", 1, 45, 30, 150, 3),
                                           // Pressed hard at once: each new disc holds the last.
                                           BrushPixelsRising("press", 4, 90, 20, 80, 2), BrushPixelsWave(),
                                           BrushPixelsDot()),
                         [](const ::testing::TestParamInfo<BrushDrag>& info) {
                             return std::string(info.param.name) + std::to_string(info.index);
                         });
