// The brush's raster canvas: polygon records, fills checked pixel for pixel
// against Cairo's own aliased even-odd fill, square pens, clamping of
// coordinates beyond 16 bits and fans longer than one record.

#include "Vectorizing/VS_VectorizingCanvasQD.h"
#include "Vectorizing/VS_VectorizingCanvasQDDrawer.h"

#include "Bitmap/BM_PixelMap.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <vector>

namespace {

struct VectorizingCanvasTests_Pt
{
    double x, y;
};

// A canvas of w x h whose world points land on raster pixels unchanged.
struct VectorizingCanvasTests_Fixture
{
    VS_VectorizingCanvasQD canvas;
    CGraphicOps ops;
    CGraphicOps prepared;

    VectorizingCanvasTests_Fixture(int w, int h)
    {
        EXPECT_TRUE(canvas.AttachToBitmap(w, h, 8));
        ops.SetViewRect(0.0, 0.0, 400.0, 300.0);
        ops.UpdateMatrices();
        UT_Matrix4 back;
        EXPECT_TRUE(back.SetInverse(ops.GetWorldToDeviceMatrix()));
        canvas.SetBrushMatrix(back);
        prepared = canvas.PrepareGraphicOps(ops);
    }
    const BM_PixelMap<BM_PixelGray8>& Raster()
    {
        return *static_cast<BM_PixelMap<BM_PixelGray8>*>(canvas.GetBitmap());
    }
    uint8_t At(int x, int y) { return *Raster().GetPixelAddress(x, y); }
    void Fan(const std::vector<VectorizingCanvasTests_Pt>& pts)
    {
        canvas.BeginTriangleFan();
        for (const auto& p : pts)
            canvas.Vertex(UT_Vector3(p.x, p.y, 0.0));
        canvas.End();
    }
};

// Cairo's aliased even-odd fill of the same integer outline into an A8
// surface: the reference the painter must match exactly.
std::vector<uint8_t> VectorizingCanvasTests_CairoReference(int w, int h,
                                                           const std::vector<VectorizingCanvasTests_Pt>& pts)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, std::trunc(pts[0].x), std::trunc(pts[0].y));
    for (size_t k = 1; k < pts.size(); ++k)
        cairo_line_to(cr, std::trunc(pts[k].x), std::trunc(pts[k].y));
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_surface_flush(s);
    std::vector<uint8_t> out(size_t(w) * h);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[size_t(y) * w + x] = data[y * stride + x];
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
}

int VectorizingCanvasTests_Differences(VectorizingCanvasTests_Fixture& f, const std::vector<uint8_t>& reference,
                                       int w, int h)
{
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += f.At(x, y) != reference[size_t(y) * w + x];
    return differing;
}

TEST(VectorizingCanvas, PolygonRecordsCloseTruncateAndClamp)
{
    struct Case
    {
        const char* what;
        std::vector<VectorizingCanvasTests_Pt> in;
        std::vector<VS_QDPoint> points; // {v, h}
        int16_t size, top, left, bottom, right;
    };
    const Case cases[] = {
        {"square gets its first point again",
         {{10, 10}, {20, 10}, {20, 20}, {10, 20}},
         {{10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}},
         30, 10, 10, 20, 20},
        {"closed fan keeps its points", {{1, 2}, {5, 2}, {1, 2}}, {{2, 1}, {2, 5}, {2, 1}}, 22, 2, 1, 2, 5},
        {"truncation toward zero", {{10.9, -0.5}, {3, 3}}, {{0, 10}, {3, 3}, {0, 10}}, 22, 0, 3, 3, 10},
        {"beyond 16 bits is clamped, not wrapped",
         {{40000, -1e9}, {-70000.5, 1e30}, {NAN, 5}},
         {{-32768, 32767}, {32767, -32768}, {5, 0}, {-32768, 32767}},
         26, -32768, -32768, 32767, 32767},
    };
    for (const Case& c : cases) {
        VS_VertexArray v;
        for (const auto& p : c.in)
            v.emplace_back(p.x, p.y, 0.0);
        const VS_QDPolygon poly = VS_VectorizingCanvasQDDrawer::BuildPolygon(v, 0, v.size());
        EXPECT_EQ(poly.points, c.points) << c.what;
        EXPECT_EQ(poly.size, c.size) << c.what;
        EXPECT_EQ(poly.top, c.top) << c.what;
        EXPECT_EQ(poly.left, c.left) << c.what;
        EXPECT_EQ(poly.bottom, c.bottom) << c.what;
        EXPECT_EQ(poly.right, c.right) << c.what;
    }
}

TEST(VectorizingCanvas, FansMatchCairosAliasedFill)
{
    const int w = 64, h = 48;
    const std::vector<std::vector<VectorizingCanvasTests_Pt>> shapes = {
        {{10, 10}, {20, 10}, {20, 20}, {10, 20}},
        {{3, 2}, {40, 6}, {11, 44}},
        {{5, 5}, {60, 9}, {30, 21}, {58, 41}, {4, 45}, {18, 23}},
        // A self-crossing star: even-odd leaves its centre empty.
        {{32, 2}, {43, 45}, {4, 17}, {61, 17}, {21, 45}},
        // Partly outside the raster.
        {{-20.7, -9}, {80, 13}, {29.5, 70}},
    };
    for (size_t k = 0; k < shapes.size(); ++k) {
        VectorizingCanvasTests_Fixture f(w, h);
        ASSERT_TRUE(f.canvas.BeginDrawing(nullptr, 1));
        f.Fan(shapes[k]);
        f.canvas.EndDrawing(0);
        EXPECT_EQ(VectorizingCanvasTests_Differences(f, VectorizingCanvasTests_CairoReference(w, h, shapes[k]), w, h),
                  0)
            << "shape " << k;
    }
}

TEST(VectorizingCanvas, ClearErasesAndColoursAndOtherPrimitivesPaintNothing)
{
    VectorizingCanvasTests_Fixture f(32, 32);
    ASSERT_TRUE(f.canvas.BeginDrawing(nullptr, 1));
    f.canvas.SetColor(VS_Color(255, 0, 0, 255));
    f.Fan({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    f.canvas.EndDrawing(0);
    EXPECT_EQ(f.At(10, 10), 255);
    EXPECT_EQ(f.At(19, 19), 255);
    EXPECT_EQ(f.At(20, 15), 0);
    EXPECT_EQ(f.At(15, 20), 0);

    ASSERT_TRUE(f.canvas.BeginDrawing(nullptr, 1));
    f.canvas.BeginTriangles();
    for (VectorizingCanvasTests_Pt p : {VectorizingCanvasTests_Pt{0, 0}, {30, 0}, {0, 30}})
        f.canvas.Vertex(UT_Vector3(p.x, p.y, 0.0));
    f.canvas.End();
    f.canvas.EndDrawing(0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(f.At(x, y), 0) << x << "," << y;
}

TEST(VectorizingCanvas, LinesUseASquarePenHangingRightAndBelow)
{
    VectorizingCanvasTests_Fixture f(24, 24);
    ASSERT_TRUE(f.canvas.BeginDrawing(nullptr, 1));
    f.canvas.SetLineWidth(3);
    f.canvas.BeginLines();
    // The third vertex has no partner and must draw nothing.
    for (VectorizingCanvasTests_Pt p : {VectorizingCanvasTests_Pt{5, 5}, {10, 5}, {2, 20}})
        f.canvas.Vertex(UT_Vector3(p.x, p.y, 0.0));
    f.canvas.End();
    f.canvas.EndDrawing(0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 5 && x <= 12 && y >= 5 && y <= 7;
            ASSERT_EQ(f.At(x, y), inside ? 255 : 0) << x << "," << y;
        }
}

TEST(VectorizingCanvas, OutOfRangeAndOverlongFansStillPaintTheirShape)
{
    const int w = 40, h = 40;
    {
        // Corners beyond 16 bits: converted blindly they wrap to the other
        // side and the raster would stay empty.
        VectorizingCanvasTests_Fixture f(w, h);
        ASSERT_TRUE(f.canvas.BeginDrawing(nullptr, 1));
        f.Fan({{-40000, -40000}, {40000, -40000}, {40000, 40000}, {-40000, 40000}});
        f.canvas.EndDrawing(0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(f.At(x, y), 255) << x << "," << y;
    }
    {
        // A disc of 20000 rim points: more than one polygon record holds.
        std::vector<VectorizingCanvasTests_Pt> disc{{20, 20}};
        const int n = 20000;
        for (int k = 0; k <= n; ++k) {
            const double a = 2.0 * M_PI * k / n;
            disc.push_back({20.0 + 15.0 * std::cos(a), 20.0 + 15.0 * std::sin(a)});
        }
        VectorizingCanvasTests_Fixture f(w, h);
        ASSERT_TRUE(f.canvas.BeginDrawing(nullptr, 1));
        f.Fan(disc);
        f.canvas.EndDrawing(0);
        const std::vector<VectorizingCanvasTests_Pt> rim(disc.begin() + 1, disc.end());
        EXPECT_EQ(VectorizingCanvasTests_Differences(f, VectorizingCanvasTests_CairoReference(w, h, rim), w, h), 0);
    }
}

} // namespace
