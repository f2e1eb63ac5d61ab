// Bitmaps drawn through an off-screen OpenGL canvas on Mesa: recorded as
// textured quads, replayed into pixels the right way up.

#include "OpenGL/VS_CanvasGL.h"

#include "Bitmap/BM_PixelMap.h"
#include "DisplayList/VS_CanvasObj.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

using CanvasBitmapRgba = std::array<uint8_t, 4>;

// A 4 x 4 RGBA bitmap whose quadrants (2 x 2 texels each) are red, green
// (top row) and blue, white (bottom row), first row at the top.
std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> CanvasBitmapQuadrants()
{
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(4, 4);
    const CanvasBitmapRgba colours[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                            {{0, 0, 255, 255}, {255, 255, 255, 255}}};
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            std::memcpy(map->GetPixels() + y * map->GetRowBytes() + x * 4, colours[y / 2][x / 2].data(), 4);
    return map;
}

CanvasBitmapRgba CanvasBitmapPixel(VS_CanvasGL& canvas, int x, int y)
{
    const uint32_t word = canvas.ReadPixel(x, y);
    CanvasBitmapRgba b;
    std::memcpy(b.data(), &word, 4);
    return b;
}

} // namespace

TEST(CanvasGLBitmap, ABitmapFillsTheUnitSquareTheRightWayUp)
{
    VS_CanvasGL canvas;
    if (!canvas.AttachToBitmap(32, 32, 32))
        GTEST_SKIP() << "no off-screen OpenGL here";
    const uint8_t black[4] = {0, 0, 0, 255};
    canvas.SetBackgroundColor(black);
    canvas.SetBlending(0);
    auto bitmap = CanvasBitmapQuadrants();
    ASSERT_TRUE(canvas.BeginDrawing(nullptr, 1));
    // The unit square around the origin, scaled to the whole viewport.
    canvas.SetProjectionMatrix(UT_Matrix4::Identity());
    UT_Matrix4 scale = UT_Matrix4::Identity();
    scale.Scale(2.0, 2.0, 1.0);
    canvas.SetModelViewMatrix(scale);
    // Without an open list the bitmap is recorded and replayed at once.
    canvas.DrawBitmapObject(*bitmap);
    // Quadrant centres, 8 pixels per texel; ReadPixel rows count from the bottom.
    const struct
    {
        int x, y;
        CanvasBitmapRgba want;
    } probes[] = {{6, 25, {255, 0, 0, 255}},
                  {25, 25, {0, 255, 0, 255}},
                  {6, 6, {0, 0, 255, 255}},
                  {25, 6, {255, 255, 255, 255}}};
    for (const auto& p : probes)
        EXPECT_EQ(CanvasBitmapPixel(canvas, p.x, p.y), p.want) << p.x << ", " << p.y;
    canvas.EndDrawing(1);
}

TEST(CanvasGLBitmap, NothingIsRecordedWithoutAListOrAContext)
{
    auto bitmap = CanvasBitmapQuadrants();
    VS_CanvasGL contextless;
    ASSERT_EQ(contextless.BeginCanvasObj(), 1);
    EXPECT_FALSE(contextless.DrawBitmapTexture(*bitmap)) << "no context: no texture in a foreign one";
    std::unique_ptr<VS_CanvasObj> list(contextless.DetachCanvasObj());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(contextless.BeginDrawing(nullptr, 1));

    VS_CanvasGL canvas;
    if (!canvas.AttachToBitmap(8, 8, 32))
        GTEST_SKIP() << "no off-screen OpenGL here";
    EXPECT_FALSE(canvas.DrawBitmapTexture(*bitmap)) << "no open list";
    ASSERT_EQ(canvas.BeginCanvasObj(), 1);
    EXPECT_TRUE(canvas.DrawBitmapTexture(*bitmap));
    std::unique_ptr<VS_CanvasObj> recorded(canvas.DetachCanvasObj());
    ASSERT_NE(recorded, nullptr);
    EXPECT_GT(recorded->ByteSize(), list->ByteSize()) << "one textured quad recorded";
}
