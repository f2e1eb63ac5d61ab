// Bitmaps as OpenGL textures, off screen on Mesa: the tile table, the five
// pixel formats read back from the textures, and tiles drawn without seams.

#include "OpenGL/VS_BitmapTextureDrawer.h"
#include "OpenGL/VS_CanvasTextureObjGL.h"

#include "Bitmap/BM_PixelMap.h"
#include "DisplayList/VS_CanvasObj.h"
#include "GraphicsContexts/GLContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A current off-screen context over a W x H buffer (bottom row first).
struct TexturesGLContext
{
    // Allocates zeroed RGBA storage of w x h pixels at w * 4 bytes per row and creates the
    // off-screen context over it. The context is made current only if creation succeeded, and each
    // test checks the context before drawing.
    TexturesGLContext(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 4, 0)
    {
        context = GLContext_CreateOffScreenContext(pixels.data(), w, h, w * 4);
        if (context)
            GLContext_MakeCurrentContext(context);
    }
    ~TexturesGLContext() { GLContext_Release(context); }
    // Top-down pixel (x, y) after a flush.
    const uint8_t* Pixel(int x, int y) const { return pixels.data() + (size_t(height - 1 - y) * width + x) * 4; }

    int width, height;
    // Rows are stored bottom first, so Pixel flips y: in a 4-row buffer, y 0 reads row 3.
    std::vector<uint8_t> pixels;
    GLContextRef context = nullptr;
};

// An extent is rounded up to a power of two and capped at the maximum. 5 gives 8, 600 gives 1024,
// and 1500 is held at 1024 rather than rising to 2048.
TEST(BitmapTexturesGL, TextureSizesArePowersOfTwoUpToTheMaximum)
{
    const std::pair<uint32_t, uint32_t> cases[] = {{1, 1}, {8, 8}, {5, 8}, {600, 1024}, {1000, 1024}, {1024, 1024}};
    for (auto [extent, size] : cases)
        EXPECT_EQ(VS_TexturePow2(extent, 1024), size) << extent;
    EXPECT_EQ(VS_TexturePow2(1500, 1024), 1024u);
}

TEST(BitmapTexturesGL, TilesOverlapByTwoAndMeetWithoutGapOrShift)
{
    // One pixel wider than the largest texture: two tile columns.
    std::vector<VS_TextureTile> tiles = VS_TextureTiles(1025, 10, 1024);
    // A width of 1025 needs two columns. The first covers pixels 0 to 1023, and the second starts
    // two pixels back at 1022, covers 3 pixels and sits in a 4-wide texture. The 10 rows sit in a
    // 16-high texture.
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].x, 0u);
    EXPECT_EQ(tiles[0].width, 1024u);
    EXPECT_EQ(tiles[1].x, 1022u);
    EXPECT_EQ(tiles[1].width, 3u);
    EXPECT_EQ(tiles[1].textureWidth, 4u);
    EXPECT_EQ(tiles[1].height, 10u);
    EXPECT_EQ(tiles[1].textureHeight, 16u);

    struct Case
    {
        uint32_t w, h;
        int32_t max;
    };
    for (const Case& c : {Case{1025, 10, 1024}, Case{20, 6, 8}, Case{9, 9, 8}, Case{31, 17, 4}, Case{7, 13, 3}}) {
        tiles = VS_TextureTiles(c.w, c.h, c.max);
        ASSERT_FALSE(tiles.empty());
        float reachX = 0.0f, reachY = 0.0f;
        for (const VS_TextureTile& t : tiles) {
            // Where a quad starts is exactly the pixel its first shown texel
            // holds, in both directions.
            EXPECT_NEAR(t.x0 * c.w, t.x + t.s0 * t.textureWidth, 1e-3) << c.w << " tile " << t.x << "," << t.y;
            EXPECT_NEAR(t.y0 * c.h, t.y + t.t0 * t.textureHeight, 1e-3) << c.h;
            // Each quad spans as many bitmap pixels as its texture coordinates span texels, so no
            // tile is stretched.
            EXPECT_NEAR((t.x1 - t.x0) * c.w, (t.s1 - t.s0) * t.textureWidth, 1e-3);
            EXPECT_NEAR((t.y1 - t.y0) * c.h, (t.t1 - t.t0) * t.textureHeight, 1e-3);
            EXPECT_LE(t.width, uint32_t(c.max));
            // Tiles come row by row, left to right. A tile at x 0 opens a new row, and within a
            // row each quad must start where the previous one ended.
            if (t.x == 0)
                reachX = 0.0f;
            // Each quad starts where the one to its left ended.
            EXPECT_FLOAT_EQ(t.x0, reachX) << c.w << " tile at " << t.x;
            reachX = t.x1;
            // The first tile of each later row must start at the y1 recorded by the tile that
            // ended the row above at the right edge.
            if (t.x == 0 && t.y > 0)
                EXPECT_FLOAT_EQ(t.y0, reachY) << c.h << " row at " << t.y;
            if (t.x + t.width == c.w)
                reachY = t.y1;
        }
        // The last quads reach 1 in both directions, so the tiles cover the whole bitmap.
        EXPECT_FLOAT_EQ(reachX, 1.0f);
        EXPECT_FLOAT_EQ(reachY, 1.0f);
    }
    // A maximum of 2 yields an empty tile list.
    EXPECT_TRUE(VS_TextureTiles(10, 10, 2).empty());
}

// A 5 x 3 bitmap goes into an 8 x 4 texture, so the shown part ends at s 5/8 = 0.625 and t 3/4 =
// 0.75. Padding column 5 repeats column 4, padding row 3 repeats row 2, and the corner repeats
// pixel (4, 2).
TEST(BitmapTexturesGL, ASmallBitmapIsPaddedWithItsOwnEdges)
{
    BM_PixelMap<BM_PixelRgb24> bitmap(5, 3);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x) {
            uint8_t* p = bitmap.GetPixelAddress(x, y);
            // Red varies with x and green with y, so the source of each padding pixel can be told
            // apart.
            p[0] = uint8_t(x * 40 + 1), p[1] = uint8_t(y * 60 + 1), p[2] = 7;
        }
    std::unique_ptr<BM_Bitmap> uploaded;
    std::vector<VS_TextureTile> quads;
    ASSERT_TRUE(VS_DrawBitmapTexture(
        bitmap, 1024,
        [&](const BM_Bitmap& map) -> VS_CanvasTextureObj* {
            uploaded.reset(map.Clone());
            return new VS_CanvasTextureObj;
        },
        [&](VS_CanvasTextureObj* texture, const VS_TextureTile& t) {
            delete texture;
            quads.push_back(t);
        }));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].s1, 0.625f);
    EXPECT_FLOAT_EQ(quads[0].t1, 0.75f);
    ASSERT_EQ(uploaded->GetWidth(), 8u);
    ASSERT_EQ(uploaded->GetHeight(), 4u);
    auto same = [&](uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
        return std::memcmp(uploaded->GetPixelAddress(x0, y0), uploaded->GetPixelAddress(x1, y1), 3) == 0;
    };
    for (uint32_t y = 0; y < 3; ++y)
        EXPECT_TRUE(same(5, y, 4, y)) << y;
    for (uint32_t x = 0; x < 5; ++x)
        EXPECT_TRUE(same(x, 3, x, 2)) << x;
    EXPECT_TRUE(same(5, 3, 4, 2));
}

// Each stored pixel is filled through order, which maps a byte position to an RGBA component.
// Argb32's {3, 0, 1, 2} puts alpha first, and Bgr24's {2, 1, 0} stores blue, green, red. Read back
// as RGBA, every format must give the same colours, with alpha 255 where the format has none. The
// upload must leave the source bytes unchanged.
TEST(BitmapTexturesGL, FivePixelFormatsReadBackAsTheirColours)
{
    TexturesGLContext gl(4, 4);
    ASSERT_NE(gl.context, nullptr);
    // Pixel 0 red, pixel 1 a colour with every byte distinct.
    const uint8_t expected[2][4] = {{255, 0, 0, 255}, {10, 20, 30, 40}};
    auto fill = [&](BM_Bitmap& map, const int order[4], int bytes) {
        for (int p = 0; p < 2; ++p)
            for (int b = 0; b < bytes; ++b)
                map.GetPixelAddress(p, 0)[b] = expected[p][order[b]];
    };
    struct Case
    {
        BM_Bitmap* map;
        int order[4];
        int bytes;
        bool alpha;
    };
    Case cases[] = {
        {new BM_PixelMap<BM_PixelRgb24>(2, 1), {0, 1, 2, 3}, 3, false},
        {new BM_PixelMap<BM_PixelBgr24>(2, 1), {2, 1, 0, 3}, 3, false},
        {new BM_PixelMap<BM_PixelRgba32>(2, 1), {0, 1, 2, 3}, 4, true},
        {new BM_PixelMap<BM_PixelBgra32>(2, 1), {2, 1, 0, 3}, 4, true},
        {new BM_PixelMap<BM_PixelArgb32>(2, 1), {3, 0, 1, 2}, 4, true},
    };
    for (Case& c : cases) {
        std::unique_ptr<BM_Bitmap> map(c.map);
        fill(*map, c.order, c.bytes);
        std::vector<uint8_t> before(map->GetPixels(), map->GetPixels() + map->GetBufferSize());
        std::unique_ptr<VS_CanvasTextureObj> texture(VS_UploadTextureGL(*map));
        ASSERT_NE(texture, nullptr) << map->GetPixelFormat();
        static_cast<VS_CanvasTextureObjGL&>(*texture).Bind();
        uint8_t read[2 * 4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read);
        for (int p = 0; p < 2; ++p)
            for (int b = 0; b < 4; ++b) {
                const uint8_t want = (b == 3 && !c.alpha) ? 255 : expected[p][b];
                EXPECT_EQ(read[p * 4 + b], want) << "format " << map->GetPixelFormat() << " pixel " << p << " byte " << b;
            }
        EXPECT_EQ(std::vector<uint8_t>(map->GetPixels(), map->GetPixels() + map->GetBufferSize()), before)
            << "the source stays as it was";
    }
    // HSV data cannot be uploaded: VS_UploadTextureGL returns null and VS_DrawBitmapTexture
    // returns false.
    BM_PixelMap<BM_PixelHsv24> hsv(2, 1);
    EXPECT_EQ(VS_UploadTextureGL(hsv), nullptr);
    EXPECT_FALSE(VS_DrawBitmapTexture(
        hsv, 1024, [](const BM_Bitmap&) { return nullptr; }, [](VS_CanvasTextureObj*, const VS_TextureTile&) {}));
    const int32_t max = VS_GetMaxTextureSizeGL();
    EXPECT_GT(max, 2);
    EXPECT_LE(max, 1024);
}

TEST(BitmapTexturesGL, TiledBitmapIsDrawnPixelForPixel)
{
    constexpr int kW = 21, kH = 11;
    TexturesGLContext gl(kW, kH);
    ASSERT_NE(gl.context, nullptr);
    BM_PixelMap<BM_PixelRgba32> bitmap(kW, kH);
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            uint8_t* p = bitmap.GetPixelAddress(x, y);
            // The values change from pixel to pixel, so a shifted, flipped or seamed tile shows up
            // as a mismatch.
            p[0] = uint8_t(x * 12), p[1] = uint8_t(y * 23), p[2] = uint8_t((x * 7 + y * 13) & 255), p[3] = 255;
        }
    // An identity projection and a modelview scaled by 2 map the -0.5 to 0.5 square onto clip
    // space -1 to 1, one bitmap pixel per viewport pixel.
    glViewport(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The recorded square (-0.5..0.5) fills the viewport.
    glScalef(2.0f, 2.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    int quads = 0;
    // A small maximum gives a grid of 4 x 2 tiles.
    ASSERT_TRUE(VS_DrawBitmapTexture(
        bitmap, 8, [](const BM_Bitmap& map) { return VS_UploadTextureGL(map); },
        [&](VS_CanvasTextureObj* texture, const VS_TextureTile& t) {
            std::unique_ptr<VS_CanvasTextureObj> owned(texture);
            VS_CanvasObj list(nullptr);
            static_cast<VS_CanvasTextureObjGL*>(texture)->Bind();
            // Nearest filtering and clamping make each screen pixel take exactly one texel, so the
            // byte comparison below can be exact.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Bitmap positions 0 to 1 are shifted to -0.5 to 0.5, and y is flipped so tile row 0
            // lands at the top of the viewport, matching the top-down rows that Pixel returns.
            const float xs[4] = {t.x0 - 0.5f, t.x1 - 0.5f, t.x1 - 0.5f, t.x0 - 0.5f};
            const float ys[4] = {0.5f - t.y0, 0.5f - t.y0, 0.5f - t.y1, 0.5f - t.y1};
            const float ss[4] = {t.s0, t.s1, t.s1, t.s0};
            const float ts[4] = {t.t0, t.t0, t.t1, t.t1};
            glBegin(GL_TRIANGLE_FAN);
            for (int i = 0; i < 4; ++i) {
                glTexCoord2f(ss[i], ts[i]);
                glVertex2f(xs[i], ys[i]);
            }
            glEnd();
            ++quads;
        }));
    EXPECT_EQ(quads, 8);
    // The rendered image is flushed into the buffer before it is read back.
    GLContext_FlushBuffer(gl.context);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(std::memcmp(gl.Pixel(x, y), bitmap.GetPixelAddress(x, y), 4), 0) << x << "," << y;
}

// Recording one quad with a new texture object must grow the display list's byte size.
TEST(BitmapTexturesGL, TexturedQuadsAreRecordedIntoTheDisplayList)
{
    VS_CanvasObj list(nullptr);
    VS_TextureTile t{0, 0, 4, 4, 4, 4, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    const uint32_t before = list.ByteSize();
    VS_RecordTexturedQuad(list, new VS_CanvasTextureObj, t);
    EXPECT_GT(list.ByteSize(), before);
}

} // namespace
