/*
 * Tests the swatch drawing. The mix and the checkerboard are checked directly. Each probe then
 * draws one swatch on a fresh 20 x 20 Cairo surface painted cyan and reads one pixel back; a pixel
 * still cyan means the draw left it untouched. The probes cover plain and reversed rectangles,
 * linear and radial gradients, one-pixel spans, and rectangles that must draw nothing.
 */
#include "Swatches/CUI_ColorSwatch.h"

#include "ColorValues/CUI_ColorValues.h"

#include "Color/CM_Color.h"
#include "GraphicsContexts/VS_BitmapGraphicsContext.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A Cairo image surface filled with a sentinel, read back pixel by pixel.
class SwatchSurface {
public:
    // The members are declared in this order, so the context is built on a cr that is built on the
    // surface.
    SwatchSurface(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), m_cr(cairo_create(m_surface)),
          m_context(VS_BitmapGraphicsContext::newGraphicsContextWithCGContext(m_cr))
    {
        // Fills the whole surface with kSentinel so that any pixel no swatch covers reads back as
        // cyan.
        cairo_set_source_rgba(m_cr, 0.0, 1.0, 1.0, 1.0);
        cairo_paint(m_cr);
    }
    ~SwatchSurface()
    {
        // Frees in the reverse order of construction.
        delete m_context;
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    NSGraphicsContext* context() const { return m_context; }
    CM_RGBA at(int x, int y) const
    {
        // Flushes so that pending drawing is in the data before it is read.
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        const auto pixel =
            *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(m_surface) + x * 4);
        // Unpacks the ARGB32 word. Every probed pixel is opaque, so the premultiplied bytes are
        // the colour itself.
        return CM_RGBA(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), uint8_t(pixel >> 24));
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    NSGraphicsContext* m_context;
};

constexpr CM_RGBA kSentinel(0, 255, 255, 255);

// A two-marker gradient whose ends are exactly `first` at 0 and `last` at 1.
std::unique_ptr<CM_Color> Gradient(int type, CM_RGBA first, CM_RGBA last)
{
    auto color = std::make_unique<CM_Color>("g", type, -1, 0);
    color->AddMarker(CM_GradientData(0.0, first));
    color->AddMarker(CM_GradientData(1.0, last));
    return color;
}

std::string Text(CM_RGBA c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

} // namespace

// The mix truncates each product on its own: 210 x 127 / 255 = 104.6 gives
// 104, plus 255 x 128 / 255 = 128.
TEST(ColorSwatch, MixesEachChannelTruncatedOverTheCheckerboard)
{
    EXPECT_EQ(Text(CUI_MixOverBackground(CM_RGBA(210, 210, 210, 255), CM_RGBA(255, 0, 0, 128))), "232,104,104,255");
    // On white, green is 255 x 127 / 255 = 127 plus a red-only colour's 0.
    EXPECT_EQ(Text(CUI_MixOverBackground(CM_RGBA(255, 255, 255, 255), CM_RGBA(255, 0, 0, 128))), "255,127,127,255");
    // Alpha 0 leaves the background as it is.
    EXPECT_EQ(Text(CUI_MixOverBackground(CM_RGBA(210, 210, 210, 255), CM_RGBA(9, 9, 9, 0))), "210,210,210,255");
    EXPECT_EQ(Text(CUI_CheckerboardAt(0, 0)), "255,255,255,255");
    EXPECT_EQ(Text(CUI_CheckerboardAt(4, 0)), "210,210,210,255");
    EXPECT_EQ(Text(CUI_CheckerboardAt(4, 4)), "255,255,255,255");
}

TEST(ColorSwatch, ProbesOfSolidAndGradientSwatchesOnACairoSurface)
{
    std::unique_ptr<CM_Color> red(CUI_NewSolidColor(CM_RGBA(255, 0, 0, 128)));
    const auto linear = Gradient(CM_Color::kLinear, CM_RGBA(0, 0, 255, 255), CM_RGBA(255, 0, 0, 255));
    const auto radial = Gradient(CM_Color::kRadial, CM_RGBA(0, 255, 0, 255), CM_RGBA(0, 0, 0, 255));
    struct Probe {
        const char* name;
        const CM_Color* color;
        int left, top, right, bottom;
        bool forceLinear;
        int x, y;
        const char* expected;
    };
    const Probe probes[] = {
        // The colour rectangle's plain rectangle: row 0 of the image on top.
        {"plain, upper half", red.get(), 0, 0, 16, 16, false, 3, 2, "255,0,0,255"},
        {"plain, lower half on light grey", red.get(), 0, 0, 16, 16, false, 0, 12, "232,104,104,255"},
        {"plain, lower half on white", red.get(), 0, 0, 16, 16, false, 4, 12, "255,127,127,255"},
        // The matrix's reversed rectangle: the image runs upwards from the
        // bottom edge, so the checkerboard starts at the bottom.
        {"reversed, upper half", red.get(), 0, 16, 16, 0, false, 3, 2, "255,0,0,255"},
        {"reversed, lower half on white", red.get(), 0, 16, 16, 0, false, 0, 12, "255,127,127,255"},
        {"reversed, lower half on light grey", red.get(), 0, 16, 16, 0, false, 4, 12, "232,104,104,255"},
        {"linear, first column", linear.get(), 2, 0, 12, 5, false, 2, 3, "0,0,255,255"},
        {"linear, last column", linear.get(), 2, 0, 12, 5, false, 11, 3, "255,0,0,255"},
        {"radial, centre", radial.get(), 0, 0, 17, 17, false, 8, 8, "0,255,0,255"},
        {"radial, top-left corner", radial.get(), 0, 0, 17, 17, false, 0, 0, "0,0,0,255"},
        {"radial, bottom-right corner", radial.get(), 0, 0, 17, 17, false, 16, 16, "0,0,0,255"},
        {"radial forced linear, last column", radial.get(), 0, 0, 17, 17, true, 16, 8, "0,0,0,255"},
        // Spans without a length: the start of the gradient, never 0 / 0.
        {"linear one pixel wide", linear.get(), 5, 0, 6, 4, false, 5, 2, "0,0,255,255"},
        {"radial one by one", radial.get(), 5, 5, 6, 6, false, 5, 5, "0,255,0,255"},
        {"solid one by one", red.get(), 5, 5, 6, 6, false, 5, 5, "255,0,0,255"},
        {"empty rectangle", red.get(), 5, 5, 5, 9, false, 5, 6, "0,255,255,255"},
        {"flat rectangle", linear.get(), 5, 5, 9, 5, false, 5, 5, "0,255,255,255"},
        {"right left of left", red.get(), 9, 0, 5, 4, false, 6, 2, "0,255,255,255"},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.name);
        SwatchSurface surface(20, 20);
        CUI_DrawColorSwatch(probe.left, probe.top, probe.right, probe.bottom, surface.context(), probe.color,
                            probe.forceLinear);
        EXPECT_EQ(Text(surface.at(probe.x, probe.y)), probe.expected);
    }
    EXPECT_EQ(Text(kSentinel), "0,255,255,255");
}

TEST(ColorSwatch, DrawsNothingWithoutAContextOrAPaletteColour)
{
    std::unique_ptr<CM_Color> red(CUI_NewSolidColor(CM_RGBA(255, 0, 0, 255)));
    // A null context draws nothing.
    CUI_DrawColorSwatch(0, 0, 4, 4, nullptr, red.get(), false);
    SwatchSurface surface(4, 4);
    // A null colour draws nothing, so the sentinel stays.
    CUI_DrawColorSwatch(0, 0, 4, 4, surface.context(), nullptr, false);
    EXPECT_EQ(Text(surface.at(1, 1)), Text(kSentinel));
}
