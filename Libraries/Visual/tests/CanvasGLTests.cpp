// The OpenGL canvas drawing off screen into Mesa (surfaceless EGL): what
// lands in the pixels, checked by reading them back.
#include "OpenGL/VS_CanvasGL.h"

#include "Types/WinRect.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Side of the square off-screen bitmap in pixels; SetUp also builds the projection from it.
constexpr int kCanvasGLTestSize = 32;

// Copies the ReadPixel word as it is stored in memory, and the tests compare those bytes as red,
// green, blue, alpha.
std::array<uint8_t, 4> CanvasGLTestBytes(uint32_t word)
{
    std::array<uint8_t, 4> b;
    std::memcpy(b.data(), &word, 4);
    return b;
}

// Each test gets its own canvas; SetUp skips the test when the off-screen attach fails, before any
// projection is set.
class CanvasGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvas = std::make_unique<VS_CanvasGL>();
        if (!canvas->AttachToBitmap(kCanvasGLTestSize, kCanvasGLTestSize, 32))
            GTEST_SKIP() << "no off-screen OpenGL here";
        // World units are pixels, origin at the bottom left.
        const double s = kCanvasGLTestSize;
        // Translating by −16 and scaling by 2/32 sends pixel 0 to −1 and pixel 32 to (32 − 16) ×
        // 2/32 = 1.
        canvas->SetProjectionMatrixNow(UT_Matrix4::Translation(UT_Vector3(-s / 2, -s / 2, 0.0)) *
                                       UT_Matrix4::Scaling(UT_Vector3(2.0 / s, 2.0 / s, 1.0)));
    }

    void Begin(int32_t clear = 1)
    {
        // The stored alpha of 0 is how ClearIsOpaque shows that clearing still writes 255; XorMode
        // relies on that opaque 255 too.
        const uint8_t background[4] = {10, 20, 30, 0};
        canvas->SetBackgroundColor(background);
        ASSERT_TRUE(canvas->BeginDrawing(nullptr, clear));
    }

    // Two triangles share the (x0, y0)–(x1, y1) diagonal, with one colour set for all six
    // vertices.
    void Square(double x0, double y0, double x1, double y1, VS_Color color)
    {
        Builder().BeginTriangles();
        Builder().Color(color);
        for (const auto& p : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}})
            Builder().Vertex(UT_Vector3(p.first, p.second, 0.0));
        Builder().End();
    }

    // The builder's drawing calls: the canvas's own names make OpenGL calls.
    VS_Canvas& Builder() { return *canvas; }

    // Rows count from the bottom, as PixelSpaceHasItsOriginAtTheTopLeft shows.
    std::array<uint8_t, 4> Pixel(int x, int y) { return CanvasGLTestBytes(canvas->ReadPixel(x, y)); }

    std::unique_ptr<VS_CanvasGL> canvas;
};

using CanvasGLRgba = std::array<uint8_t, 4>;

} // namespace

TEST_F(CanvasGL, ClearIsOpaqueWhateverTheStoredAlpha)
{
    Begin();
    EXPECT_EQ(Pixel(0, 0), (CanvasGLRgba{10, 20, 30, 255}));
    EXPECT_EQ(Pixel(31, 31), (CanvasGLRgba{10, 20, 30, 255}));
    canvas->EndDrawing(1);
    // The frame also lands in the canvas's own pixel memory.
    const uint8_t* p = canvas->PixelBuffer().Pixels();
    EXPECT_EQ((CanvasGLRgba{p[0], p[1], p[2], p[3]}), (CanvasGLRgba{10, 20, 30, 255}));
}

TEST_F(CanvasGL, BlendingMixesOnlyWhenSwitchedOn)
{
    struct Case
    {
        int32_t blending;
        CanvasGLRgba expected;
    };
    // Blending is set before the frame opens. With it on, blue at alpha 128 over red leaves about
    // half of each, red near 127 and blue near 128; with it off, blue replaces red. Only the
    // colour channels are compared, within 1 for rounding.
    for (const Case& c : {Case{1, CanvasGLRgba{128, 0, 127, 255}}, Case{0, CanvasGLRgba{0, 0, 255, 128}}}) {
        canvas->SetBlending(c.blending);
        Begin();
        Square(0, 0, 16, 16, VS_Color(255, 0, 0, 255));
        Square(0, 0, 16, 16, VS_Color(0, 0, 255, 128));
        const CanvasGLRgba got = Pixel(8, 8);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[size_t(i)], c.expected[size_t(i)], 1) << "blending " << c.blending << " channel " << i;
        canvas->EndDrawing(1);
    }
}

// Triangles of one colour each may be shaded flat; a triangle whose
// corners differ must still blend them: in a list after triangles of one
// colour each, in a strip, and in a draw after a draw shaded flat.
TEST_F(CanvasGL, ATriangleWithCornersOfDifferentColoursStaysSmooth)
{
    using Corner = std::tuple<double, double, VS_Color>;
    const VS_Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    const std::vector<Corner> plain{{0.0, 0.0, red}, {14.0, 0.0, red}, {0.0, 14.0, red}};
    // The probe (21, 10) lies inside this triangle, since its right edge at y 10 is at x 31 − 15 ×
    // 10/31 ≈ 26.
    const std::vector<Corner> mixed{{16.0, 0.0, red}, {31.0, 0.0, green}, {16.0, 31.0, blue}};
    auto draw = [this](bool strip, const std::vector<std::vector<Corner>>& triangles) {
        if (strip)
            Builder().BeginTriangleStrip();
        else
            Builder().BeginTriangles();
        for (const auto& triangle : triangles)
            for (const auto& [x, y, c] : triangle) {
                Builder().Color(c);
                Builder().Vertex(UT_Vector3(x, y, 0.0));
            }
        Builder().End();
    };
    enum Kind { kList, kStrip, kAfterFlat };
    for (const Kind kind : {kList, kStrip, kAfterFlat}) {
        Begin();
        if (kind == kList) {
            draw(false, {plain, mixed});
        } else if (kind == kStrip) {
            draw(true, {mixed});
        } else {
            draw(false, {plain});
            draw(false, {mixed});
        }
        // Every channel above 40 means the three corner colours were blended; copying a single
        // corner would leave two channels at 0.
        const CanvasGLRgba got = Pixel(21, 10);
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(got[size_t(i)], 40) << "case " << kind << " channel " << i;
        // The strip case draws no red triangle; in the other cases (3, 3) must be pure red.
        if (kind != kStrip)
            EXPECT_EQ(Pixel(3, 3), (CanvasGLRgba{255, 0, 0, 255}));
        canvas->EndDrawing(1);
    }
}

TEST_F(CanvasGL, XorModeInsideAFrameTakesEffectAtOnce)
{
    Begin();
    EXPECT_EQ(canvas->SetXorMode(1), 0);
    Square(0, 0, 16, 16, VS_Color(255, 255, 255, 255));
    // XOR of white with the opaque background 10, 20, 30, 255 gives 245, 235, 225, 0; SetXorMode
    // returns the previous mode.
    EXPECT_EQ(Pixel(8, 8), (CanvasGLRgba{245, 235, 225, 0}));
    EXPECT_EQ(canvas->SetXorMode(0), 1);
    Square(0, 0, 16, 16, VS_Color(1, 2, 3, 255));
    EXPECT_EQ(Pixel(8, 8), (CanvasGLRgba{1, 2, 3, 255}));
    canvas->EndDrawing(1);
}

TEST_F(CanvasGL, DepthCodesRoundTripThroughOpenGL)
{
    Begin();
    for (int32_t code = 0; code <= 4; ++code) {
        canvas->SetDepthFunc(code);
        EXPECT_EQ(canvas->GetDepthFunc(), code);
    }
    // Functions set directly through OpenGL that have no code of their own read back as 4.
    glDepthFunc(GL_NEVER);
    EXPECT_EQ(canvas->GetDepthFunc(), 4);
    glDepthFunc(GL_GEQUAL);
    EXPECT_EQ(canvas->GetDepthFunc(), 4);
    canvas->EndDrawing(1);

    // A code OpenGL has no function for leaves the function alone.
    canvas->SetDepthFuncNow(7);
    canvas->SetDepthTest(1, 1);
    // Begin opens the next frame with code 7 stored, and GL_GREATER, set directly here, must come
    // through unchanged.
    glDepthFunc(GL_GREATER);
    Begin();
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_GREATER);
    canvas->EndDrawing(1);
}

TEST_F(CanvasGL, DepthTestKeepsTheNearerSquare)
{
    canvas->SetDepthTest(1, 1);
    canvas->SetDepthFuncNow(0);
    Begin();
    // Green at z −0.5 is drawn first and red at z 0.5 afterwards over the same triangle; with code
    // 0 and the depth test on, green must remain.
    Builder().BeginTriangles();
    Builder().Color(VS_Color(0, 255, 0, 255));
    for (const auto& p : {std::pair{0.0, 0.0}, {16.0, 0.0}, {16.0, 16.0}})
        Builder().Vertex(UT_Vector3(p.first, p.second, -0.5));
    Builder().End();
    Builder().BeginTriangles();
    Builder().Color(VS_Color(255, 0, 0, 255));
    for (const auto& p : {std::pair{0.0, 0.0}, {16.0, 0.0}, {16.0, 16.0}})
        Builder().Vertex(UT_Vector3(p.first, p.second, 0.5));
    Builder().End();
    EXPECT_EQ(Pixel(12, 2), (CanvasGLRgba{0, 255, 0, 255}));
    canvas->EndDrawing(1);
}

TEST_F(CanvasGL, ReadBackRowsArePaddedToFourBytes)
{
    struct Case
    {
        int32_t width;
        int32_t bytesPerRow;
    };
    // Rows of 3-byte pixels are padded to 4 bytes: width 1 gives 3 → 4, width 5 gives 15 → 16, and
    // width 8 gives 24 as it is.
    for (const Case& c : {Case{1, 4}, Case{5, 16}, Case{8, 24}}) {
        canvas->SetViewport(0, 0, c.width, 2);
        Begin();
        // In a viewport 2 pixels high, this square from y 1 up paints only the top row; the rest
        // falls outside and is clipped.
        Square(0, 1, 64, 64, VS_Color(200, 100, 50, 255));
        canvas->EndDrawing(1);
        VS_PixelRecord record;
        canvas->ReadPixels(record);
        ASSERT_NE(record.pixels, nullptr);
        EXPECT_EQ(record.bitsPerPixel, 24);
        EXPECT_EQ(record.bytesPerRow, c.bytesPerRow) << c.width;
        // Bottom row first: the cleared row, then the painted one.
        EXPECT_EQ(record.pixels[0], 10);
        const uint8_t* second = record.pixels + record.bytesPerRow;
        EXPECT_EQ((CanvasGLRgba{second[0], second[1], second[2], 0}), (CanvasGLRgba{200, 100, 50, 0})) << c.width;
        // FreePixels also resets the record's pointer.
        canvas->FreePixels(record);
        EXPECT_EQ(record.pixels, nullptr);
    }
}

TEST_F(CanvasGL, PixelSpaceHasItsOriginAtTheTopLeft)
{
    canvas->SetPixelSpace(1); // outside a frame: nothing
    Begin();
    canvas->SetPixelSpace(1);
    Square(2, 3, 3, 4, VS_Color(255, 255, 0, 255));
    // With the origin at the top left, row 3 is row 32 − 1 − 3 = 28 when counted from the bottom.
    EXPECT_EQ(Pixel(2, kCanvasGLTestSize - 1 - 3), (CanvasGLRgba{255, 255, 0, 255}));
    EXPECT_EQ(Pixel(2, 3), (CanvasGLRgba{10, 20, 30, 255}));
    canvas->SetPixelSpace(0);
    UT_Matrix4 stored;
    canvas->GetProjectionMatrix(stored);
    UT_Matrix4 loaded;
    glGetFloatv(GL_PROJECTION_MATRIX, loaded.m);
    // Leaving pixel space must reload the stored projection into OpenGL, compared bit for bit.
    EXPECT_EQ(std::memcmp(stored.m, loaded.m, sizeof stored.m), 0);
    canvas->EndDrawing(1);
}

TEST_F(CanvasGL, LineSmoothingFollowsTheAntialiasingFlag)
{
    // Mesa's software rasterizers (what this test usually runs on) keep it
    // off whatever the flag says.
    Begin();
    // Reading the renderer string needs a current context, so it is done inside a frame.
    const bool smooths = VS_CanvasGL::AllowsLineSmoothing(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    canvas->EndDrawing(1);
    for (int32_t flag : {1, 0, 1}) {
        canvas->SetAntialiasing(flag);
        Begin();
        EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), flag && smooths ? GL_TRUE : GL_FALSE);
        // Switching inside an open frame takes effect at once, in both directions.
        canvas->SetAntialiasing(1 - flag);
        EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), !flag && smooths ? GL_TRUE : GL_FALSE);
        canvas->EndDrawing(1);
    }
}

TEST(CanvasGLRenderer, GeForceAndSoftwareRenderersNeverSmoothLines)
{
    struct Case
    {
        const char* name;
        bool smooths;
    };
    // Matching is case-sensitive: "NVIDIA geforce" smooths while "GeForce" does not, and a null
    // name allows smoothing.
    for (const Case& c : {Case{"NVIDIA GeForce GTX 680 OpenGL Engine", false}, Case{"GeForce", false},
                          Case{"llvmpipe (LLVM 15.0.6, 256 bits)", false}, Case{"softpipe", false},
                          Case{"Software Rasterizer", false}, Case{"Mesa swrast", false},
                          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true},
                          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true}, Case{"NVIDIA geforce", true},
                          Case{nullptr, true}})
        EXPECT_EQ(VS_CanvasGL::AllowsLineSmoothing(c.name), c.smooths) << (c.name ? c.name : "null");
}

TEST_F(CanvasGL, BackgroundSavedLargerAfterSmallerIsRestoredWhole)
{
    Begin();
    Square(0, 0, 32, 32, VS_Color(0, 200, 0, 255));
    // A 2 by 2 save followed by a full one; restoring must bring back the whole viewport,
    // including (31, 31), which lies outside the small rectangle.
    canvas->SaveBackgroundRect(RECT{0, 0, 2, 2});
    canvas->SaveBackground();
    Square(0, 0, 32, 32, VS_Color(0, 0, 0, 255));
    canvas->RestoreBackground();
    EXPECT_TRUE(canvas->LastRestoreDrew());
    EXPECT_EQ(Pixel(31, 31), (CanvasGLRgba{0, 200, 0, 255}));
    canvas->EndDrawing(1);

    // The saved block had the old viewport's size.
    canvas->SetViewport(0, 0, 16, 16);
    EXPECT_EQ(canvas->IsBackgroundSaved(), 1);
    canvas->RestoreBackground();
    // The block still counts as saved, but restoring it into the 16 by 16 viewport draws nothing.
    EXPECT_FALSE(canvas->LastRestoreDrew());
}

TEST(CanvasGLLifecycle, AnUnattachedCanvasDrawsNoFrame)
{
    VS_CanvasGL canvas;
    // Without AttachToBitmap there is no context, so no frame can start and no background can be
    // saved.
    EXPECT_EQ(canvas.GetCanvasKind(), 1);
    EXPECT_FALSE(canvas.BeginDrawing(nullptr, 1));
    EXPECT_EQ(canvas.IsDrawing(), 0);
    EXPECT_EQ(canvas.CanSaveBackground(), 0);
    EXPECT_EQ(canvas.SupportsBackgroundRestore(), 0);
}
