// The OpenGL bitmap canvas on Mesa (surfaceless EGL): its frames land in its
// bitmap the right way up and in the bitmap's byte order, the same picture
// as the Cairo bitmap canvas draws; its bitmap and context lifecycle; and
// gradients that never reach a context other than the canvas's own.

#include "support/CairoCanvasSupport.h"

#include "Color/CM_Color.h"
#include "Color/CM_ColorRegistry.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_Color.h"
#include "OpenGL/VS_BitmapCanvasGL.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t kBitmapCanvasGLW = 20, kBitmapCanvasGLH = 12;

using BitmapCanvasGLBytes = std::array<uint8_t, 4>;

const VS_Color kBitmapCanvasGLRed(200, 40, 10, 255);
const VS_Color kBitmapCanvasGLGreen(20, 180, 60, 255);
const VS_Color kBitmapCanvasGLBlue(0, 0, 255, 255);
const uint8_t kBitmapCanvasGLBackground[4] = {30, 60, 90, 255};

BitmapCanvasGLBytes BitmapCanvasGLRaw(const BM_Bitmap& map, int32_t x, int32_t y)
{
    BitmapCanvasGLBytes b;
    std::memcpy(b.data(), map.GetPixels() + size_t(y) * map.GetRowBytes() + size_t(x) * 4, 4);
    return b;
}

// Red, green, blue and alpha of a 32-bit pixel of any of the three orders.
BitmapCanvasGLBytes BitmapCanvasGLRgba(const BM_Bitmap& map, int32_t x, int32_t y)
{
    const BitmapCanvasGLBytes p = BitmapCanvasGLRaw(map, x, y);
    switch (map.GetPixelFormat()) {
    case kBM_FormatArgb32: return {p[1], p[2], p[3], p[0]};
    case kBM_FormatBgra32: return {p[2], p[1], p[0], p[3]};
    default: return p;
    }
}

void BitmapCanvasGLTriangles(VS_Canvas& canvas, const VS_Color& color, std::initializer_list<UT_Vector3> points)
{
    canvas.BeginTriangles();
    canvas.Color(color);
    for (const UT_Vector3& p : points)
        canvas.Vertex(p);
    canvas.End();
}

void BitmapCanvasGLRect(VS_Canvas& canvas, const VS_Color& color, float x0, float y0, float x1, float y1)
{
    BitmapCanvasGLTriangles(canvas, color,
                            {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
}

// Nothing in it is symmetric: red near the top left, green near the bottom
// right, a blue triangle with a slanted side (no pixel centre on it) below
// the red. Model units are pixels, y running down from the top row.
void BitmapCanvasGLScene(VS_Canvas& canvas)
{
    BitmapCanvasGLRect(canvas, kBitmapCanvasGLRed, 1, 1, 7, 4);
    BitmapCanvasGLRect(canvas, kBitmapCanvasGLGreen, 12, 8, 19, 11);
    BitmapCanvasGLTriangles(canvas, kBitmapCanvasGLBlue, {{3, 6, 0}, {11, 6, 0}, {3, 11, 0}});
}

// A canvas set up like the Cairo support canvases, or null without OpenGL.
std::unique_ptr<VS_BitmapCanvasGL> BitmapCanvasGLMake(int32_t width, int32_t height)
{
    auto canvas = std::make_unique<VS_BitmapCanvasGL>();
    canvas->SetViewport(0, 0, width, height);
    if (!canvas->GetBitmap() || !canvas->BeginDrawing(nullptr, 1))
        return nullptr;
    canvas->EndDrawing(0);
    canvas->SetProjectionMatrix(CairoSupport_PixelProjection(width, height));
    canvas->SetModelViewMatrix(UT_Matrix4::Identity());
    canvas->SetAntialiasing(0);
    canvas->SetBlending(0);
    canvas->SetBackgroundColor(kBitmapCanvasGLBackground);
    return canvas;
}

bool BitmapCanvasGLDraw(VS_Canvas& canvas)
{
    if (!canvas.BeginDrawing(nullptr, 1))
        return false;
    BitmapCanvasGLScene(canvas);
    canvas.EndDrawing(0);
    return true;
}

} // namespace

TEST(BitmapCanvasGL, DrawsTheCairoPictureTopRowFirstInArgbOrder)
{
    auto gl = BitmapCanvasGLMake(kBitmapCanvasGLW, kBitmapCanvasGLH);
    if (!gl)
        GTEST_SKIP() << "no off-screen OpenGL here";
    ASSERT_TRUE(BitmapCanvasGLDraw(*gl));
    const BM_Bitmap& map = *gl->GetBitmap();
    ASSERT_EQ(map.GetPixelFormat(), kBM_FormatArgb32);

    // Byte order and orientation straight from memory: alpha first, row 0
    // at the top.
    EXPECT_EQ(BitmapCanvasGLRaw(map, 0, 0), (BitmapCanvasGLBytes{255, 30, 60, 90}));
    EXPECT_EQ(BitmapCanvasGLRaw(map, 2, 2), (BitmapCanvasGLBytes{255, 200, 40, 10}));
    EXPECT_EQ(BitmapCanvasGLRaw(map, 4, kBitmapCanvasGLH - 3), (BitmapCanvasGLBytes{255, 0, 0, 255}));
    EXPECT_EQ(BitmapCanvasGLRaw(map, 17, 9), (BitmapCanvasGLBytes{255, 20, 180, 60}));
    EXPECT_EQ(BitmapCanvasGLRaw(map, 17, 2), (BitmapCanvasGLBytes{255, 30, 60, 90}));

    auto cairo = CairoSupport_MakeCanvas(kBitmapCanvasGLW, kBitmapCanvasGLH);
    cairo->SetBackgroundColor(kBitmapCanvasGLBackground);
    ASSERT_TRUE(BitmapCanvasGLDraw(*cairo));
    // Tolerance: none. With antialiasing off both rasterisers ink the pixels
    // whose centres lie inside a shape, and no centre lies on an edge here;
    // opaque colours go through both unchanged.
    for (int32_t y = 0; y < kBitmapCanvasGLH; ++y)
        for (int32_t x = 0; x < kBitmapCanvasGLW; ++x)
            ASSERT_EQ(BitmapCanvasGLRgba(map, x, y), BitmapCanvasGLRgba(*cairo->GetBitmap(), x, y))
                << x << ", " << y;
}

TEST(BitmapCanvasGL, BitmapsOfOtherOrdersGetTheirOwnBytes)
{
    struct Case
    {
        BM_Bitmap* map;
        BitmapCanvasGLBytes red;
    };
    const Case cases[] = {
        {new BM_PixelMap<BM_PixelArgb32>(kBitmapCanvasGLW, kBitmapCanvasGLH), {255, 200, 40, 10}},
        {new BM_PixelMap<BM_PixelRgba32>(kBitmapCanvasGLW, kBitmapCanvasGLH), {200, 40, 10, 255}},
        {new BM_PixelMap<BM_PixelBgra32>(kBitmapCanvasGLW, kBitmapCanvasGLH), {10, 40, 200, 255}},
    };
    for (const Case& c : cases) {
        auto canvas = BitmapCanvasGLMake(kBitmapCanvasGLW, kBitmapCanvasGLH);
        if (!canvas) {
            delete c.map;
            GTEST_SKIP() << "no off-screen OpenGL here";
        }
        canvas->SetBitmap(c.map, true);
        ASSERT_TRUE(BitmapCanvasGLDraw(*canvas)) << c.map->GetPixelFormat();
        EXPECT_EQ(BitmapCanvasGLRaw(*c.map, 2, 2), c.red) << c.map->GetPixelFormat();
        EXPECT_EQ(BitmapCanvasGLRgba(*c.map, 4, kBitmapCanvasGLH - 3), (BitmapCanvasGLBytes{0, 0, 255, 255}));
    }

    // A bitmap the canvas cannot draw into leaves it without a frame.
    auto canvas = BitmapCanvasGLMake(4, 4);
    ASSERT_NE(canvas, nullptr);
    canvas->SetBitmap(new BM_PixelMap<BM_PixelGray8>(4, 4), true);
    EXPECT_FALSE(canvas->BeginDrawing(nullptr, 1));
    EXPECT_EQ(canvas->IsDrawing(), 0);
}

TEST(BitmapCanvasGL, AFrameWithoutClearingDrawsOverTheBitmapsPicture)
{
    auto canvas = BitmapCanvasGLMake(kBitmapCanvasGLW, kBitmapCanvasGLH);
    if (!canvas)
        GTEST_SKIP() << "no off-screen OpenGL here";
    BM_Bitmap& map = *canvas->GetBitmap();
    // A picture put into the bitmap from outside: every byte tells its
    // place, alpha included.
    auto pattern = [](int32_t x, int32_t y) {
        return BitmapCanvasGLBytes{uint8_t(250 - x), uint8_t(x * 12), uint8_t(y * 20), uint8_t(7 + x + y)};
    };
    for (int32_t y = 0; y < kBitmapCanvasGLH; ++y)
        for (int32_t x = 0; x < kBitmapCanvasGLW; ++x)
            std::memcpy(map.GetPixels() + size_t(y) * map.GetRowBytes() + size_t(x) * 4, pattern(x, y).data(), 4);

    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 0));
    BitmapCanvasGLRect(*canvas, kBitmapCanvasGLGreen, 12, 8, 19, 11);
    canvas->EndDrawing(0);
    for (int32_t y = 0; y < kBitmapCanvasGLH; ++y)
        for (int32_t x = 0; x < kBitmapCanvasGLW; ++x) {
            const bool green = x >= 12 && x < 19 && y >= 8 && y < 11;
            const BitmapCanvasGLBytes want = green ? BitmapCanvasGLBytes{255, 20, 180, 60} : pattern(x, y);
            ASSERT_EQ(BitmapCanvasGLRaw(map, x, y), want)
                << x << ", " << y;
        }
}

TEST(BitmapCanvasGL, BitmapsComeFromTheFirstSizeAndLeaveWithTheirContext)
{
    VS_BitmapCanvasGL sized(8, 6, 32);
    if (!sized.BeginDrawing(nullptr, 1))
        GTEST_SKIP() << "no off-screen OpenGL here";
    sized.EndDrawing(0);
    ASSERT_NE(sized.GetBitmap(), nullptr);
    EXPECT_EQ(sized.GetBitmap()->GetPixelFormat(), kBM_FormatArgb32);
    EXPECT_EQ(sized.GetBitmap()->GetWidth(), 8u);
    EXPECT_EQ(sized.OwnsBitmap(), 1);
    EXPECT_EQ(sized.GetNativeContext() != nullptr, true);

    // Only depth 32 makes a bitmap.
    VS_BitmapCanvasGL shallow(8, 6, 16);
    EXPECT_EQ(shallow.GetBitmap(), nullptr);
    EXPECT_FALSE(shallow.BeginDrawing(nullptr, 1));

    // The first viewport makes the bitmap; a later size keeps it.
    VS_BitmapCanvasGL viewed;
    viewed.SetViewport(0, 0, 10, 7);
    BM_Bitmap* first = viewed.GetBitmap();
    ASSERT_NE(first, nullptr);
    viewed.SetViewport(0, 0, 30, 20);
    EXPECT_EQ(viewed.GetBitmap(), first);
    EXPECT_EQ(first->GetHeight(), 7u);
    EXPECT_TRUE(viewed.BeginDrawing(nullptr, 1));
    viewed.EndDrawing(0);

    // A detached bitmap takes the canvas's frames with it.
    BM_Bitmap* detached = nullptr;
    viewed.DetachBitmap(&detached);
    std::unique_ptr<BM_Bitmap> owned(detached);
    EXPECT_EQ(detached, first);
    EXPECT_FALSE(viewed.BeginDrawing(nullptr, 1));
    EXPECT_EQ(viewed.IsDrawing(), 0);
}

TEST(BitmapCanvasGL, TakesOverTheStateOfAnotherCanvas)
{
    auto view = CairoSupport_MakeCanvas(9, 5);
    const uint8_t background[4] = {1, 2, 3, 255};
    view->SetBackgroundColor(background);
    const UT_Matrix4 mv = UT_Matrix4::Scaling(UT_Vector3(2.0, 3.0, 1.0));
    view->SetModelViewMatrix(mv);
    VS_BitmapCanvasGL copy(*view);
    int32_t w = 0, h = 0;
    copy.GetViewport(nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(copy.GetBackgroundColor(), view->GetBackgroundColor());
    UT_Matrix4 m;
    copy.GetModelViewMatrix(m);
    EXPECT_EQ(m, mv);
    if (copy.GetBitmap()) {
        EXPECT_EQ(copy.GetBitmap()->GetWidth(), 9u);
        EXPECT_EQ(copy.GetBitmap()->GetHeight(), 5u);
    }
}

namespace {

// The linear gradient red at 0, blue at 1 along a slanted axis of a 64 x 16
// picture, rendered by the OpenGL bitmap canvas and by the Cairo canvas.
class BitmapCanvasGLGradient : public ::testing::Test
{
protected:
    static constexpr int kW = 64, kH = 16;

    void SetUp() override
    {
        color.AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
        color.AddMarker(CM_GradientData(1.0, CM_RGBA(0, 0, 255, 255)));
        CM_RegisterColor(palette.GetRegistry(), &color);
        ops.SetPaletteList(&palette);
        axis.x0 = 8, axis.y0 = 2, axis.x1 = 40, axis.y1 = 14;
    }
    void TearDown() override { CM_UnregisterColor(palette.GetRegistry(), &color); }

    CM_Color color{"gradient", CM_Color::kLinear, 34, 1};
    CM_PaletteList palette;
    CGraphicOps ops;
    GR_GradientGeometry axis;
    const float area[4] = {0, 0, kW, kH};
};

} // namespace

TEST_F(BitmapCanvasGLGradient, MatchesTheCairoGradientTheRightWayUp)
{
    auto gl = BitmapCanvasGLMake(kW, kH);
    if (!gl)
        GTEST_SKIP() << "no off-screen OpenGL here";
    ASSERT_TRUE(VS_BitmapCanvasGL::DrawGradient(*gl, &color, ops.GetColorTransform(), axis, area));

    auto cairo = CairoSupport_MakeCanvas(kW, kH);
    ASSERT_TRUE(cairo->BeginDrawing(nullptr, 1));
    cairo->BeginPathFill();
    cairo->AddBezierPath(CairoSupport_RectPath(0, 0, kW, kH));
    cairo->Color(VS_GradientData(GR_ColorRef(new GR_Color(static_cast<uint64_t>(color.GetId()), axis)), &ops));
    cairo->End();
    cairo->EndDrawing(0);

    // Red before the axis start at the top left, blue past its end at the
    // bottom right: a picture upside down would have them elsewhere.
    EXPECT_EQ(BitmapCanvasGLRgba(*gl->GetBitmap(), 1, 0), (BitmapCanvasGLBytes{255, 0, 0, 255}));
    EXPECT_EQ(BitmapCanvasGLRgba(*gl->GetBitmap(), 60, 15), (BitmapCanvasGLBytes{0, 0, 255, 255}));
    // Tolerance: 2 levels a component. Both evaluate the same ramp at pixel
    // centres and differ only in rounding (one level at most on Mesa 22 and
    // Cairo 1.16); a picture upside down or shifted by a pixel differs by
    // tens of levels along this 34-pixel axis.
    constexpr int kTolerance = 2;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const BitmapCanvasGLBytes g = BitmapCanvasGLRgba(*gl->GetBitmap(), x, y);
            const BitmapCanvasGLBytes c = BitmapCanvasGLRgba(*cairo->GetBitmap(), x, y);
            for (int k = 0; k < 3; ++k)
                ASSERT_LE(std::abs(int(g[k]) - int(c[k])), kTolerance) << x << "," << y << " component " << k;
        }
}

TEST_F(BitmapCanvasGLGradient, ACanvasWithoutAContextDrawsIntoNoOther)
{
    // Another canvas's picture, its context current.
    VS_CanvasGL other;
    if (!other.AttachToBitmap(8, 8, 32))
        GTEST_SKIP() << "no off-screen OpenGL here";
    const uint8_t background[4] = {10, 20, 30, 255};
    other.SetBackgroundColor(background);
    ASSERT_TRUE(other.BeginDrawing(nullptr, 1));
    other.EndDrawing(1);

    // Depth 16 makes no bitmap, hence no context; its viewport is sized.
    VS_BitmapCanvasGL contextless(8, 8, 16);
    contextless.SetViewport(0, 0, 8, 8);
    ASSERT_EQ(contextless.GetNativeContext(), nullptr);
    const float small[4] = {0, 0, 8, 8};
    EXPECT_FALSE(VS_BitmapCanvasGL::DrawGradient(contextless, &color, ops.GetColorTransform(), axis, small));

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint32_t word = other.ReadPixel(x, y);
            BitmapCanvasGLBytes b;
            std::memcpy(b.data(), &word, 4);
            ASSERT_EQ(b, (BitmapCanvasGLBytes{10, 20, 30, 255})) << x << ", " << y;
        }
}
