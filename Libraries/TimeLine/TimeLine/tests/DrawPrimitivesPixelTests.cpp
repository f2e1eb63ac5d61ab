// The timeline's one-pixel lines and filled rectangles, written straight into the surface's
// pixels where cairo would draw the same, against cairo's own stroke or
// fill of the same shape: byte for byte, over a patterned background, through
// translations and clips, and with the cases the direct path refuses.

#include "Draw/TL_DirectPixels.h"
#include "Draw/TL_DrawPrimitives.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using LinePixelsSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Surfaces are 40 pixels square, and several lines and rectangles reach past this on purpose.
constexpr int kLinePixelsSide = 40;

// Endpoints are in whole-pixel coordinates, as TL_DrawLine takes them; the reference stroke adds
// 0.5 to reach pixel centres.
struct LinePixelsLine {
    const char* what;
    TL_Point from, to;
};

// Covers both directions on each axis, a zero-length line, lines past or wholly off the surface,
// the last row, a slanted line and a fractional start.
const LinePixelsLine kLinePixelsLines[] = {
    {"across", {3, 7}, {20, 7}},
    {"across backwards", {20, 9}, {3, 9}},
    {"along", {5, 2}, {5, 30}},
    {"along backwards", {6, 30}, {6, 2}},
    {"a point", {8, 8}, {8, 8}},
    {"one pixel long", {10, 12}, {11, 12}},
    {"past the edges", {-5, 0}, {50, 0}},
    {"off the surface", {-9, -9}, {-9, 60}},
    {"on the last row", {0, kLinePixelsSide - 1}, {kLinePixelsSide, kLinePixelsSide - 1}},
    {"slanted", {2, 2}, {30, 25}},
    {"between pixels", {2.5, 4}, {30.5, 4}},
};

// A context setup shared by the drawn surface and the reference surface: a translation, an
// optional clip of two rectangles, a compositing operator and an optional doubling of x.
struct LinePixelsSetting {
    const char* what;
    double dx, dy;
    bool clip;
    cairo_operator_t op;
    bool scaled;
};

// Every setting is run against every line and every rectangle.
const LinePixelsSetting kLinePixelsSettings[] = {
    {"plain", 0, 0, false, CAIRO_OPERATOR_OVER, false},
    {"moved by whole pixels", -7, 4, false, CAIRO_OPERATOR_OVER, false},
    {"moved by half a pixel", 0.5, 0, false, CAIRO_OPERATOR_OVER, false},
    {"clipped", 2, 1, true, CAIRO_OPERATOR_OVER, false},
    {"source operator", 0, 0, false, CAIRO_OPERATOR_SOURCE, false},
    {"xor operator", 0, 0, false, CAIRO_OPERATOR_XOR, false},
    {"scaled", 0, 0, false, CAIRO_OPERATOR_OVER, true},
};

// A surface with a pattern that any stray or missing pixel shows against.
LinePixelsSurface LinePixelsPatterned()
{
    LinePixelsSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kLinePixelsSide, kLinePixelsSide), &cairo_surface_destroy);
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < kLinePixelsSide; ++y) {
        for (int x = 0; x < kLinePixelsSide; ++x) {
            // Pixels where x + y is a multiple of 3 get one value and the others get another, so
            // each row and each column mixes both.
            const uint32_t pixel = (x + y) % 3 ? 0x80402010u : 0xff00ff00u;
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    }
    // Marking the surface dirty tells cairo its data was written directly, before any drawing
    // reads it.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

cairo_t* LinePixelsPrepared(cairo_surface_t* surface, const LinePixelsSetting& setting)
{
    cairo_t* context = cairo_create(surface);
    // Translation comes first, then scale, then the clip, so the clip rectangles lie in the
    // transformed space; the same steps on both surfaces leave only the drawing call to differ.
    cairo_translate(context, setting.dx, setting.dy);
    if (setting.scaled)
        cairo_scale(context, 2.0, 1.0);
    if (setting.clip) {
        cairo_rectangle(context, 4, 3, 20, 15);
        cairo_rectangle(context, 26, 20, 6, 9);
        cairo_clip(context);
    }
    cairo_set_operator(context, setting.op);
    return context;
}

// The same, drawing in the colour without antialiasing: cairo's own way to
// what the primitives draw.
cairo_t* LinePixelsReference(cairo_surface_t* surface, const LinePixelsSetting& setting, const TL_Color& color)
{
    cairo_t* context = LinePixelsPrepared(surface, setting);
    cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(context, color.GetRed() / 255.0, color.GetGreen() / 255.0, color.GetBlue() / 255.0);
    return context;
}

std::vector<unsigned char> LinePixelsBytes(cairo_surface_t* surface)
{
    // Flushed before the raw data is read; stride times side covers every row, padding included.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(surface) * kLinePixelsSide);
}

} // namespace

TEST(DrawPrimitivesPixelTests, LinesMatchCairosStrokeByteForByte)
{
    const TL_Color color(200, 30, 90, 255);
    for (const LinePixelsSetting& setting : kLinePixelsSettings) {
        for (const LinePixelsLine& line : kLinePixelsLines) {
            // Each pair gets fresh surfaces, so no case sees another case's pixels.
            LinePixelsSurface stroked = LinePixelsPatterned();
            cairo_t* reference = LinePixelsReference(stroked.get(), setting, color);
            cairo_set_line_width(reference, 1.0);
            // The half-pixel offset puts the stroke through pixel centres, so a width of 1 without
            // antialiasing covers whole pixels.
            cairo_move_to(reference, line.from.x + 0.5, line.from.y + 0.5);
            cairo_line_to(reference, line.to.x + 0.5, line.to.y + 0.5);
            cairo_stroke(reference);
            cairo_destroy(reference);

            LinePixelsSurface drawn = LinePixelsPatterned();
            cairo_t* context = LinePixelsPrepared(drawn.get(), setting);
            TL_DrawLine(context, line.from, line.to, color);
            cairo_destroy(context);
            // Whole buffers are compared, so a stray pixel anywhere fails, and the message names
            // the setting and the line.
            EXPECT_EQ(LinePixelsBytes(drawn.get()), LinePixelsBytes(stroked.get())) << setting.what << ", " << line.what;
        }
    }
}

TEST(DrawPrimitivesPixelTests, RectanglesMatchCairosFillByteForByte)
{
    const TL_Color color(20, 130, 250, 255);
    // Includes negative width and height, zero width, a rectangle overhanging the surface, a
    // single pixel, a fractional x and a fractional width.
    const TL_Rect rects[] = {
        {3, 4, 10, 6}, {10, 10, -4, -3}, {0, 0, 0, 5}, {-5, 30, 60, 20}, {7, 7, 1, 1}, {2.5, 3, 10, 4}, {2, 3, 9.5, 4},
    };
    for (const LinePixelsSetting& setting : kLinePixelsSettings) {
        for (const TL_Rect& rect : rects) {
            LinePixelsSurface filled = LinePixelsPatterned();
            cairo_t* reference = LinePixelsReference(filled.get(), setting, color);
            // Shifted half a pixel like the lines, with the size unchanged.
            cairo_rectangle(reference, rect.x + 0.5, rect.y + 0.5, rect.width, rect.height);
            cairo_fill(reference);
            cairo_destroy(reference);

            LinePixelsSurface drawn = LinePixelsPatterned();
            cairo_t* context = LinePixelsPrepared(drawn.get(), setting);
            TL_FillRect(context, rect, color);
            cairo_destroy(context);
            EXPECT_EQ(LinePixelsBytes(drawn.get()), LinePixelsBytes(filled.get()))
                << setting.what << ", " << rect.x << " " << rect.y << " " << rect.width << " " << rect.height;
        }
    }
}

// The direct path takes what it can draw exactly and leaves the rest to
// cairo.
TEST(DrawPrimitivesPixelTests, TheDirectPathRefusesWhatCairoWouldDrawOtherwise)
{
    const TL_Color color(1, 2, 3, 255);
    struct Case {
        const char* what;
        LinePixelsSetting setting;
        bool takes;
    };
    // Cases reuse settings by index, and the expected result says whether TL_FillPixelBox draws
    // the box itself.
    const Case cases[] = {
        {"plain", kLinePixelsSettings[0], true},
        {"whole translation", kLinePixelsSettings[1], true},
        {"clip of rectangles", kLinePixelsSettings[3], true},
        {"half-pixel translation", kLinePixelsSettings[2], false},
        {"xor", kLinePixelsSettings[5], false},
        {"scale", kLinePixelsSettings[6], false},
    };
    for (const Case& c : cases) {
        LinePixelsSurface surface = LinePixelsPatterned();
        cairo_t* context = LinePixelsPrepared(surface.get(), c.setting);
        EXPECT_EQ(TL_FillPixelBox(context, 5, 5, 9, 6, color), c.takes) << c.what;
        cairo_destroy(context);
    }
    LinePixelsSurface surface = LinePixelsPatterned();
    cairo_t* context = cairo_create(surface.get());
    // Drawing into a pushed group is refused; the popped pattern is destroyed so the context draws
    // to the surface again.
    cairo_push_group(context);
    EXPECT_FALSE(TL_FillPixelBox(context, 5, 5, 9, 6, color)) << "into a group";
    cairo_pattern_destroy(cairo_pop_group(context));
    // A full circle of radius 10 about (20, 20) becomes the clip, and a round clip is refused too.
    cairo_arc(context, 20, 20, 10, 0, 6.28);
    cairo_clip(context);
    EXPECT_FALSE(TL_FillPixelBox(context, 5, 5, 9, 6, color)) << "round clip";
    cairo_destroy(context);
}
