// What the grid draws: the recorded form as Mesa renders it off screen,
// against stored reference pictures; the cached Cairo bitmap against the
// grid drawn directly; and the display-list cache across zoom steps.
#include "TestPaths.h"
#include "Controls/CGridControl.h"

#include "Bitmap/BM_PixelMap.h"
#include "Cache/VS_CanvasObjManager.h"
#include "Fonts/NSFontRef.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "Types/WinRect.h"
#include "View/CGraphicOps.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kGridPixelsWidth = 800;
constexpr int32_t kGridPixelsHeight = 600;

// Pixels top row first, RGB.
struct GridPixelsImage {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* At(int32_t x, int32_t y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
    bool Ink(int32_t x, int32_t y) const
    {
        const uint8_t* p = At(x, y);
        return std::min({p[0], p[1], p[2]}) <= 235;
    }
};

// A view state as the drawing view sets it up: field size 5000, the scale
// fitted to the grid, centred on the world origin.
void GridPixelsSetUpView(CGraphicOps& ops, const CGridControl& grid, double zoom)
{
    const RECT bounds{0, 0, kGridPixelsWidth, kGridPixelsHeight};
    double h = 1.0, v = 1.0;
    grid.GetFieldScale(bounds, &h, &v);
    ops.SetViewRect(bounds);
    ops.SetFieldSize(5000);
    ops.SetPixelScale(h, v);
    ops.SetZoom(zoom);
    ops.SetCenter(0.0, 0.0);
    ops.UpdateViewMatrices();
}

// One frame of the grid on an off-screen OpenGL canvas.
struct GridPixelsGL {
    GridPixelsGL()
    {
        attached = canvas.AttachToBitmap(kGridPixelsWidth, kGridPixelsHeight, 32);
        const uint8_t white[4] = {255, 255, 255, 255};
        canvas.SetBackgroundColor(white);
        canvas.SetBlending(1);
    }

    GridPixelsImage Render(CGridControl& grid, double zoom)
    {
        CGraphicOps ops;
        GridPixelsSetUpView(ops, grid, zoom);
        ops.SetCanvas(&canvas);
        GridPixelsImage image;
        if (!canvas.BeginDrawing(nullptr, 1))
            return image;
        grid.Draw(ops);
        canvas.EndDrawing(1);
        VS_PixelRecord record;
        canvas.ReadPixels(record);
        if (!record.pixels)
            return image;
        image.width = record.width;
        image.height = record.height;
        const int32_t bytes = record.bitsPerPixel / 8;
        for (int32_t row = record.height - 1; row >= 0; --row) {
            const uint8_t* p = record.pixels + size_t(row) * size_t(record.bytesPerRow);
            for (int32_t x = 0; x < record.width; ++x, p += bytes)
                image.rgb.insert(image.rgb.end(), p, p + 3);
        }
        canvas.FreePixels(record);
        return image;
    }

    VS_CanvasGL canvas;
    bool attached = false;
};

bool GridPixelsWritePng(const GridPixelsImage& image, const std::string& path)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    cairo_surface_flush(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int32_t y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            row[x] = 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

GridPixelsImage GridPixelsReadPng(const std::string& path)
{
    GridPixelsImage image;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24) {
        image.width = cairo_image_surface_get_width(s);
        image.height = cairo_image_surface_get_height(s);
        const uint8_t* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int32_t y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
            for (int32_t x = 0; x < image.width; ++x)
                image.rgb.insert(image.rgb.end(), {uint8_t(row[x] >> 16), uint8_t(row[x] >> 8), uint8_t(row[x])});
        }
    }
    cairo_surface_destroy(s);
    return image;
}

// Pixels whose colour differs by more than `level` in some channel.
int GridPixelsDiffering(const GridPixelsImage& a, const GridPixelsImage& b, int level)
{
    int differing = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
        differing += worst > level ? 1 : 0;
    }
    return differing;
}

// Share of the ink pixels of `a` that have no ink pixel of `b` within
// `radius` pixels.
double GridPixelsUnmatchedInk(const GridPixelsImage& a, const GridPixelsImage& b, int radius)
{
    int ink = 0, unmatched = 0;
    for (int32_t y = 0; y < a.height; ++y) {
        for (int32_t x = 0; x < a.width; ++x) {
            if (!a.Ink(x, y))
                continue;
            ++ink;
            bool found = false;
            for (int32_t dy = -radius; dy <= radius && !found; ++dy) {
                for (int32_t dx = -radius; dx <= radius && !found; ++dx) {
                    const int32_t u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.width && v < b.height && b.Ink(u, v);
                }
            }
            unmatched += found ? 0 : 1;
        }
    }
    return ink ? double(unmatched) / ink : 0.0;
}

int GridPixelsInkCount(const GridPixelsImage& a)
{
    int ink = 0;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            ink += a.Ink(x, y) ? 1 : 0;
    return ink;
}

// The leftmost ink pixel of a row.
int32_t GridPixelsLeftmostInk(const GridPixelsImage& a, int32_t row)
{
    for (int32_t x = 0; x < a.width; ++x)
        if (a.Ink(x, row))
            return x;
    return -1;
}

enum class GridPixelsKind { k12, k16, kPixel };

void GridPixelsChoose(CGridControl& grid, GridPixelsKind kind)
{
    if (kind == GridPixelsKind::k16)
        grid.On16FieldGrid();
    else if (kind == GridPixelsKind::kPixel)
        grid.OnPixelGrid();
    else
        grid.On12FieldGrid();
}

std::string GridPixelsReferencePath(GridPixelsKind kind, double zoom)
{
    const char* name = kind == GridPixelsKind::k12 ? "FieldGuide12" : kind == GridPixelsKind::k16 ? "FieldGuide16"
                                                                                                    : "PixelGrid";
    const char* z = zoom == 1.0 ? "1" : zoom == 0.5 ? "0.5" : "0.1";
    return TestDataDir() + "/" + name + "_zoom" + z + ".png";
}

} // namespace

// The stored pictures are Mesa's llvmpipe rendering of the recorded form
// (stroke-font labels), 800 x 600 on white. Tolerance: at most 0.1 % of
// the pixels (480) may differ by more than 32 levels in a channel, room
// for another Mesa's antialiasing of line ends, not for a moved or missing
// line or label. Set QUENLO_UPDATE_GOLDEN=1 to write them again after a
// deliberate change.
TEST(GridDrawingPixels, MesaRenderingsMatchTheStoredReferencePictures)
{
    GridPixelsGL gl;
    if (!gl.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    const char* update = std::getenv("QUENLO_UPDATE_GOLDEN");
    const bool write = update && std::string(update) == "1";
    for (GridPixelsKind kind : {GridPixelsKind::k12, GridPixelsKind::k16, GridPixelsKind::kPixel}) {
        for (double zoom : {1.0, 0.5, 0.1}) {
            CGridControl grid;
            GridPixelsChoose(grid, kind);
            const GridPixelsImage image = gl.Render(grid, zoom);
            ASSERT_EQ(image.width, kGridPixelsWidth);
            const std::string path = GridPixelsReferencePath(kind, zoom);
            if (write) {
                ASSERT_TRUE(GridPixelsWritePng(image, path)) << path;
                continue;
            }
            const GridPixelsImage stored = GridPixelsReadPng(path);
            ASSERT_EQ(stored.width, image.width) << "missing reference " << path << "; run with QUENLO_UPDATE_GOLDEN=1";
            ASSERT_EQ(stored.height, image.height) << path;
            EXPECT_LE(GridPixelsDiffering(stored, image, 32), kGridPixelsWidth * kGridPixelsHeight / 1000) << path;
        }
    }
    if (write)
        GTEST_SKIP() << "reference pictures written to " << TestDataDir();
}

TEST(GridDrawingPixels, TheSixteenFieldGuideIsFourThirdsOfTheTwelveFieldGuide)
{
    GridPixelsGL gl;
    if (!gl.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    // At zoom 0.5, 0.0744 pixels a unit: the 12-field frame's left edge lies
    // 2500 units (186 pixels) left of the centre, the 16-field one's 3333
    // (248 pixels). Measured on a row midway between the bottom field line
    // and the frame, where only the frame and the diagonals cross.
    double distance[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        CGridControl grid;
        GridPixelsChoose(grid, i ? GridPixelsKind::k16 : GridPixelsKind::k12);
        const GridPixelsImage image = gl.Render(grid, 0.5);
        ASSERT_EQ(image.width, kGridPixelsWidth);
        const double hh = i ? 2499 : 1875, n = i ? 16 : 12;
        CGraphicOps ops;
        GridPixelsSetUpView(ops, grid, 0.5);
        const UT_Point row = ops.WorldToDevice(UT_Point(0.0, -(hh - hh / n / 2)));
        distance[i] = 400.0 - GridPixelsLeftmostInk(image, int32_t(row.y));
        EXPECT_NEAR(distance[i], (i ? 3333 : 2500) * 0.0744, 1.5);
    }
    EXPECT_NEAR(distance[1] / distance[0], 4.0 / 3.0, 0.02);
}

TEST(GridDrawingPixels, ThePixelGridHasARedAndAGreenAxis)
{
    GridPixelsGL gl;
    if (!gl.attached)
        GTEST_SKIP() << "no off-screen OpenGL here";
    CGridControl grid;
    grid.OnPixelGrid();
    const GridPixelsImage image = gl.Render(grid, 1.0);
    ASSERT_EQ(image.width, kGridPixelsWidth);
    CGraphicOps ops;
    GridPixelsSetUpView(ops, grid, 1.0);
    // Points of the axes between two grid lines.
    const POINT red = ops.WorldToDeviceRounded(1025.0, 0.0), green = ops.WorldToDeviceRounded(0.0, 1025.0);
    const uint8_t* r = image.At(red.x, red.y);
    const uint8_t* g = image.At(green.x, green.y);
    EXPECT_GT(r[0], 200);
    EXPECT_LT(r[1], 80);
    EXPECT_GT(g[1], 200);
    EXPECT_LT(g[0], 80);
}

namespace {

// A Cairo view canvas of 800 x 600 on white.
struct GridPixelsCairo {
    GridPixelsCairo()
    {
        auto* map = new BM_PixelMap<BM_PixelRgba32>(kGridPixelsWidth, kGridPixelsHeight);
        map->SetOpaque(true);
        canvas.SetBitmap(map, true);
        canvas.SetViewport(0, 0, kGridPixelsWidth, kGridPixelsHeight);
        const uint8_t white[4] = {255, 255, 255, 255};
        canvas.SetBackgroundColor(white);
        canvas.SetBlending(1);
    }

    // One frame: the grid's own frame drawing (cached) or its direct drawing.
    GridPixelsImage Frame(CGridControl& grid, CGraphicOps& ops, bool cached)
    {
        ops.SetCanvas(&canvas);
        GridPixelsImage image;
        if (!canvas.BeginDrawing(nullptr, 1))
            return image;
        if (cached)
            grid.Draw(ops);
        else
            grid.DrawGrid(ops);
        canvas.EndDrawing(0);
        image.width = kGridPixelsWidth;
        image.height = kGridPixelsHeight;
        for (int32_t y = 0; y < kGridPixelsHeight; ++y) {
            for (int32_t x = 0; x < kGridPixelsWidth; ++x) {
                const uint32_t word = canvas.ReadPixel(x, y);
                const auto* b = reinterpret_cast<const uint8_t*>(&word);
                image.rgb.insert(image.rgb.end(), {b[0], b[1], b[2]});
            }
        }
        return image;
    }

    VS_CoreBitmapCanvas canvas;
};

} // namespace

TEST(GridDrawingCairo, TheCachedBitmapFollowsPanAndTurnAsTheDirectDrawingDoes)
{
    struct Row {
        GridPixelsKind kind;
        double zoom;
    };
    for (const Row& r : {Row{GridPixelsKind::k12, 1.0}, Row{GridPixelsKind::k16, 0.5}, Row{GridPixelsKind::kPixel, 1.0}}) {
        CGridControl grid;
        GridPixelsChoose(grid, r.kind);
        GridPixelsCairo view;
        CGraphicOps ops;
        GridPixelsSetUpView(ops, grid, r.zoom);
        const GridPixelsImage first = view.Frame(grid, ops, true);
        const BM_PixelMap<BM_PixelArgb32>* bitmap = grid.GetBitmap();
        ASSERT_NE(bitmap, nullptr);
        // The layers after the grid draw with the view's own projection, not
        // the one the bitmap was drawn with.
        UT_Matrix4 projection;
        view.canvas.GetProjectionMatrix(projection);
        EXPECT_EQ(projection, ops.GetModelViewMatrix() * ops.GetProjectionMatrix());
        EXPECT_LT(GridPixelsUnmatchedInk(first, view.Frame(grid, ops, false), 1), 0.005);

        struct Move {
            double x, y, degrees;
        };
        // A pan by whole pixels (100 right, 60 down), then one by 600 and
        // -400 units, which are not.
        const UT_Point whole = ops.DeviceToWorld(UT_Point(400.0 + 100.0, 300.0 + 60.0));
        for (const Move& m : {Move{whole.x, whole.y, 0.0}, Move{600.0, -400.0, 0.0}, Move{600.0, -400.0, 30.0}}) {
            ops.SetCenter(m.x, m.y);
            ops.SetRotation(m.degrees);
            ops.UpdateViewMatrices();
            const GridPixelsImage cached = view.Frame(grid, ops, true);
            EXPECT_EQ(grid.GetBitmap(), bitmap) << "panning and turning reuse the bitmap";
            const GridPixelsImage direct = view.Frame(grid, ops, false);
            // Nearest-pixel resampling of the turned bitmap against lines and
            // labels drawn turned: every mark of one lies within two pixels
            // of a mark of the other.
            if (m.x == whole.x) {
                // Moved by whole pixels, the same picture.
                EXPECT_LE(GridPixelsDiffering(cached, direct, 16), kGridPixelsWidth * kGridPixelsHeight / 1000) << r.zoom << " " << int(r.kind);
            }
            const int radius = m.degrees == 0.0 ? 1 : 2;
            EXPECT_LT(GridPixelsUnmatchedInk(cached, direct, radius), 0.01) << m.degrees;
            EXPECT_LT(GridPixelsUnmatchedInk(direct, cached, radius), 0.01) << m.degrees;
            const double inkRatio = double(GridPixelsInkCount(cached)) / GridPixelsInkCount(direct);
            EXPECT_NEAR(inkRatio, 1.0, 0.15) << m.degrees;
        }
        ops.SetZoom(r.zoom * 0.9);
        ops.UpdateViewMatrices();
        view.Frame(grid, ops, true);
        EXPECT_NE(grid.GetBitmap(), nullptr);
        EXPECT_FALSE(grid.IsBitmapStale());
    }
}

namespace {

// Counts the display lists it opens.
class GridPixelsCountingCanvasGL : public VS_CanvasGL {
public:
    VS_CanvasObj* CreateCanvasObj() override
    {
        ++recordings;
        return VS_CanvasGL::CreateCanvasObj();
    }
    int recordings = 0;
};

size_t GridPixelsOwnerEntries(int32_t owner)
{
    size_t n = 0;
    for (const VS_CanvasObjKey& k : VS_CanvasObjManager::Instance().Keys())
        n += k.owner == owner ? 1 : 0;
    return n;
}

} // namespace

TEST(GridDrawingCache, AZoomWithinOneLabelLevelReplaysTheRecordedList)
{
    GridPixelsCountingCanvasGL canvas;
    if (!canvas.AttachToBitmap(200, 150, 32))
        GTEST_SKIP() << "no off-screen OpenGL here";
    CGridControl grid;
    CGraphicOps ops;
    auto frame = [&](double zoom) {
        GridPixelsSetUpView(ops, grid, zoom);
        ops.SetCanvas(&canvas);
        ASSERT_TRUE(canvas.BeginDrawing(nullptr, 1));
        grid.Draw(ops);
        canvas.EndDrawing(1);
    };
    // Pixels a unit at zoom z: 0.1488 z; the label levels change at 0.1,
    // 0.05 and 0.025.
    struct Step {
        double zoom;
        int recordings;
        size_t lists;
    };
    const std::vector<Step> steps = {
        {1.0, 1, 1},  {0.8, 1, 1},  {2.0, 1, 1},  // all labels
        {0.5, 2, 2},  {0.4, 2, 2},                // no diagonal numbers
        {0.25, 3, 3},                             // compass letters only
        {0.1, 4, 4},  {0.05, 4, 4},               // no labels
        {1.0, 4, 4},                              // found again
    };
    for (const Step& s : steps) {
        frame(s.zoom);
        EXPECT_EQ(canvas.recordings, s.recordings) << s.zoom;
        EXPECT_EQ(GridPixelsOwnerEntries(grid.GetOwnerId()), s.lists) << s.zoom;
    }
    EXPECT_TRUE(grid.IsDisplayListValid());
    EXPECT_EQ(grid.GetBitmap(), nullptr) << "no bitmap on an OpenGL canvas";

    // A command that changes the drawing drops the lists at the next frame.
    grid.On16FieldGrid();
    frame(1.0);
    EXPECT_EQ(canvas.recordings, 5);
    EXPECT_EQ(GridPixelsOwnerEntries(grid.GetOwnerId()), 1u);
    // The pixel grid has one list for every zoom.
    grid.OnPixelGrid();
    for (double zoom : {1.0, 0.3, 0.05})
        frame(zoom);
    EXPECT_EQ(canvas.recordings, 6);
    EXPECT_EQ(GridPixelsOwnerEntries(grid.GetOwnerId()), 1u);
}

namespace {

// Pixels darker than `level` in some channel: outside the device rectangle
// (`outside`), or inside it.
int GridPixelsMarks(const GridPixelsImage& image, const UT_Rect& r, bool outside, int level)
{
    int marks = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            const bool in = x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
            marks += in != outside && std::min({p[0], p[1], p[2]}) <= level ? 1 : 0;
        }
    }
    return marks;
}

} // namespace

TEST(GridDrawingCairo, LabelSetsAppearAtTheirZooms)
{
    if (!NSFontRef_fontWithName("Courier New", 12.0f) && !NSFontRef_fontWithName("Liberation Mono", 12.0f))
        GTEST_SKIP() << "neither Courier New nor Liberation Mono is installed";
    // Just below and at each level: compass letters from zoom 0.1, edge
    // numbers from 0.25, diagonal numbers from 0.5. Only labels lie outside
    // the frame; left of it, the upper edge numbers 6 to 11 lie away from
    // the letter W and the corner's 12. The diagonal number 1 of the upper
    // left quarter lies in the cell left of the centre line and above the
    // first field line, which has no line of its own.
    struct Row {
        double zoom;
        bool outside, edges, diagonal;
    };
    for (const Row& r : {Row{0.099, false, false, false}, Row{0.1, true, false, false}, Row{0.249, true, false, false},
                         Row{0.25, true, true, false}, Row{0.499, true, true, false}, Row{0.5, true, true, true}}) {
        CGridControl grid;
        GridPixelsCairo view;
        CGraphicOps ops;
        GridPixelsSetUpView(ops, grid, r.zoom);
        const GridPixelsImage image = view.Frame(grid, ops, false);
        UT_Rect frame;
        frame.Set(ops.WorldToDevice(UT_Point(-2500.0, 1875.0)), ops.WorldToDevice(UT_Point(2500.0, -1875.0)));
        frame.Normalize();
        // The centre cross is 3 pixels wide with round ends.
        const UT_Rect widened(frame.x0 - 3, frame.y0 - 3, frame.x1 + 3, frame.y1 + 3);
        EXPECT_EQ(GridPixelsMarks(image, widened, true, 235) > 0, r.outside) << r.zoom;
        const UT_Point centre = ops.WorldToDevice(UT_Point(0.0, 0.0));
        const UT_Rect upperLeft(0, frame.y0 + 3, frame.x0 - 3, centre.y - 0.45 * (centre.y - frame.y0));
        EXPECT_EQ(GridPixelsMarks(image, upperLeft, false, 235) > 0, r.edges) << r.zoom;
        UT_Rect cell;
        cell.Set(ops.WorldToDevice(UT_Point(-2500.0 / 12, 2 * 1875.0 / 12)), ops.WorldToDevice(UT_Point(0.0, 1875.0 / 12)));
        cell.Normalize();
        const UT_Rect interior(cell.x0 + 1.5, cell.y0 + 1.5, cell.x1 - 3, cell.y1 - 1.5);
        EXPECT_EQ(GridPixelsMarks(image, interior, false, 250) > 0, r.diagonal) << r.zoom;
    }
}
