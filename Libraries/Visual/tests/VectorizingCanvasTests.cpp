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
        ops.SetViewRect(RECT{0, 0, 400, 300});
        ops.SetZoom(0.5);
        ops.UpdateViewMatrices();
        // The view's depth is flat: undo its plane part only.
        const float* m = ops.GetWorldToDeviceMatrix().m;
        const double det = double(m[0]) * m[5] - double(m[1]) * m[4];
        UT_Matrix4 back = UT_Matrix4::Identity();
        back.m[0] = float(m[5] / det);
        back.m[1] = float(-m[1] / det);
        back.m[4] = float(-m[4] / det);
        back.m[5] = float(m[0] / det);
        back.m[12] = float((double(m[4]) * m[13] - double(m[5]) * m[12]) / det);
        back.m[13] = float((double(m[1]) * m[12] - double(m[0]) * m[13]) / det);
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
        // A quarter pixel in: the view's matrix and its inverse round, and
        // truncation must still land on the intended integer.
        for (const auto& p : pts)
            canvas.Vertex(UT_Vector3(p.x + 0.25, p.y + 0.25, 0.0));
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
    cairo_move_to(cr, std::trunc(pts[0].x + 0.25), std::trunc(pts[0].y + 0.25));
    for (size_t k = 1; k < pts.size(); ++k)
        cairo_line_to(cr, std::trunc(pts[k].x + 0.25), std::trunc(pts[k].y + 0.25));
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

// Pixels where the painter and Cairo disagree, except where an edge of the
// outline passes within a tenth of a pixel of the pixel's centre: there the
// two rasterisers' rounding may differ without either being wrong.
int VectorizingCanvasTests_Differences(VectorizingCanvasTests_Fixture& f, const std::vector<uint8_t>& reference,
                                       int w, int h, const std::vector<VectorizingCanvasTests_Pt>& outline)
{
    auto nearEdge = [&outline](int x, int y) {
        const double cy = y + 0.5, cx = x + 0.5;
        for (size_t k = 0; k < outline.size(); ++k) {
            const auto& a = outline[k];
            const auto& b = outline[(k + 1) % outline.size()];
            const double x0 = std::trunc(a.x + 0.25), y0 = std::trunc(a.y + 0.25);
            const double x1 = std::trunc(b.x + 0.25), y1 = std::trunc(b.y + 0.25);
            if ((y0 <= cy) == (y1 <= cy))
                continue;
            if (std::fabs(x0 + (cy - y0) * (x1 - x0) / (y1 - y0) - cx) < 0.1)
                return true;
        }
        return false;
    };
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (f.At(x, y) != reference[size_t(y) * w + x] && !nearEdge(x, y))
                ++differing;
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
        EXPECT_EQ(VectorizingCanvasTests_Differences(f, VectorizingCanvasTests_CairoReference(w, h, shapes[k]), w, h,
                                                     shapes[k]),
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
        f.canvas.Vertex(UT_Vector3(p.x + 0.25, p.y + 0.25, 0.0));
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
        // Corners beyond 16 bits: converted blindly, 33000 wraps to -32536
        // and the raster would stay empty.
        VectorizingCanvasTests_Fixture f(w, h);
        ASSERT_TRUE(f.canvas.BeginDrawing(nullptr, 1));
        f.Fan({{-10, -10}, {33000, -10}, {33000, 33000}, {-10, 33000}});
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
        EXPECT_EQ(VectorizingCanvasTests_Differences(f, VectorizingCanvasTests_CairoReference(w, h, rim), w, h, rim), 0);
    }
}

} // namespace
