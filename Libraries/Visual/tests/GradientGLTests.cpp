// Gradients drawn by OpenGL shading strips on Mesa, and the same gradient
// filled by the Cairo canvas: both back ends must give the same colours.

#include "support/CairoCanvasSupport.h"

#include "Canvas/VS_GradientStops.h"
#include "Color/CM_Color.h"
#include "Color/CM_ColorRegistry.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_Color.h"
#include "GraphicsContexts/GLContext.h"
#include "OpenGL/GLShading.h"
#include "OpenGL/VS_GradientGL.h"
#include "View/CGraphicOps.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

CM_Color* GradientGLColor(int32_t type, std::initializer_list<CM_GradientData> markers)
{
    auto* color = new CM_Color("gradient", type, 31, 1);
    for (const CM_GradientData& m : markers)
        color->AddMarker(m);
    return color;
}

TEST(GradientGL, StopsWalkFromTheExtensionsThroughTheMarkers)
{
    std::unique_ptr<CM_Color> color(GradientGLColor(
        CM_Color::kLinear, {CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)), CM_GradientData(1.0, CM_RGBA(0, 0, 255, 128))}));
    VS_GradientStopData data{color.get(), nullptr, -32000.0f, 32000.0f};
    float c[4];
    EXPECT_EQ(VS_GradientStopColor(data, 0, c), -32000.0f);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(VS_GradientStopColor(data, 1, c), 0.0f);
    EXPECT_EQ(VS_GradientStopColor(data, 2, c), 0.99999988f) << "an interior stop stays below 1";
    EXPECT_EQ(c[2], 1.0f);
    EXPECT_FLOAT_EQ(c[3], 128.0f / 255.0f);
    EXPECT_EQ(VS_GradientStopColor(data, 3, c), 32000.0f);

    // Two markers at 0: the later one (green) is the colour up to the axis.
    std::unique_ptr<CM_Color> doubled(GradientGLColor(
        CM_Color::kLinear, {CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)), CM_GradientData(0.0, CM_RGBA(0, 255, 0, 255)),
                            CM_GradientData(1.0, CM_RGBA(0, 0, 255, 255))}));
    data.color = doubled.get();
    for (int i : {0, 1, 2}) {
        VS_GradientStopColor(data, i, c);
        EXPECT_EQ(c[0], 0.0f) << i;
        EXPECT_EQ(c[1], 1.0f) << i;
    }
}

TEST(GradientGL, RadialRingsHaveBoundedQuadCounts)
{
    EXPECT_EQ(GLShading_RadialSteps(60.0f), 60);
    EXPECT_EQ(GLShading_RadialSteps(2.0f), 3);
    EXPECT_EQ(GLShading_RadialSteps(5000.0f), 1024);
}

// The linear gradient red at 0, blue at 1 along x from 8 to 56 of a 64 x 16
// picture, by OpenGL (rows bottom up) and by the Cairo canvas.
class GradientGLComparison : public ::testing::Test
{
protected:
    static constexpr int kW = 64, kH = 16;

    void SetUp() override
    {
        color.AddMarker(CM_GradientData(0.0, CM_RGBA(255, 0, 0, 255)));
        color.AddMarker(CM_GradientData(1.0, CM_RGBA(0, 0, 255, 255)));
        CM_RegisterColor(palette.GetRegistry(), &color);
        ops.SetPaletteList(&palette);
        axis.x0 = 8, axis.y0 = 0, axis.x1 = 56, axis.y1 = 0;
    }
    void TearDown() override { CM_UnregisterColor(palette.GetRegistry(), &color); }

    std::vector<uint8_t> RenderGL()
    {
        std::vector<uint8_t> pixels(size_t(kW) * kH * 4, 0);
        GLContextRef context = GLContext_CreateOffScreenContext(pixels.data(), kW, kH, kW * 4);
        if (!context)
            return {};
        GLContext_MakeCurrentContext(context);
        glViewport(0, 0, kW, kH);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kW, 0, kH, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_COLOR_BUFFER_BIT);
        const float area[4] = {0, 0, kW, kH};
        EXPECT_TRUE(VS_DrawGradientGL(&color, ops.GetColorTransform(), axis, area, kW, kH));
        GLContext_FlushBuffer(context);
        GLContext_Release(context);
        return pixels;
    }

    CM_Color color{"gradient", CM_Color::kLinear, 32, 1};
    CM_PaletteList palette;
    CGraphicOps ops;
    GR_GradientGeometry axis;
};

TEST_F(GradientGLComparison, OpenGLAndCairoGiveTheSameGradient)
{
    const std::vector<uint8_t> gl = RenderGL();
    ASSERT_FALSE(gl.empty()) << "no off-screen OpenGL";
    // OpenGL: pure red before the axis, pure blue after it.
    EXPECT_EQ(gl[(8 * kW + 2) * 4 + 0], 255);
    EXPECT_EQ(gl[(8 * kW + 2) * 4 + 2], 0);
    EXPECT_EQ(gl[(8 * kW + 61) * 4 + 2], 255);

    auto canvas = CairoSupport_MakeCanvas(kW, kH);
    ASSERT_TRUE(canvas->BeginDrawing(nullptr, 1));
    canvas->BeginPathFill();
    canvas->AddBezierPath(CairoSupport_RectPath(0, 0, kW, kH));
    canvas->Color(VS_GradientData(GR_ColorRef(new GR_Color(static_cast<uint64_t>(color.GetId()), axis)), &ops));
    canvas->End();
    canvas->EndDrawing(0);

    // Tolerance: the two rasterisers sample a pixel's colour at slightly
    // different points of the same linear ramp (48 pixels from red to blue,
    // about 5.3 levels a pixel).
    constexpr int kTolerance = 6;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* g = &gl[(size_t(kH - 1 - y) * kW + x) * 4];
            const CairoSupport_Rgba c = CairoSupport_Pixel(*canvas, x, y);
            ASSERT_LE(std::abs(int(g[0]) - c.r), kTolerance) << x << "," << y;
            ASSERT_LE(std::abs(int(g[1]) - c.g), kTolerance) << x << "," << y;
            ASSERT_LE(std::abs(int(g[2]) - c.b), kTolerance) << x << "," << y;
        }
}

TEST_F(GradientGLComparison, NothingIsDrawnIntoATinyViewport)
{
    const float area[4] = {0, 0, 1, 1};
    EXPECT_FALSE(VS_DrawGradientGL(&color, nullptr, axis, area, 1, 16));
    CM_Color empty("empty", CM_Color::kLinear, 33, 1);
    EXPECT_FALSE(VS_DrawGradientGL(&empty, nullptr, axis, area, 16, 16));
}

} // namespace
