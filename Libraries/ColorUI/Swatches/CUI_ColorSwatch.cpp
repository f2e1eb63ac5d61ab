/*
 * Draws a colour into a swatch rectangle on a Cairo context. CUI_DrawColorSwatch checks its inputs
 * and fills an in-memory image whose pixels are all opaque. A solid colour is half opaque and half
 * mixed over a 4 x 4 checkerboard; a gradient is sampled per column (linear) or per distance from
 * the centre (radial). DrawImage then copies the bytes into a new ARGB32 surface and paints it at
 * the rectangle, flipping the rows when the rectangle is given reversed. Nothing persists between
 * calls: each draw builds and frees its own image and surface.
 */
#include "Swatches/CUI_ColorSwatch.h"

#include "Color/CM_Color.h"
#include "GraphicsContexts/NSGraphicsContext.h"

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <vector>

uint8_t CUI_MixChannel(uint8_t background, uint8_t colour, uint8_t alpha)
{
    // Each part is truncated before the sum. With background 210, colour 0 and alpha 128, under is
    // 210 x 127 / 255 = 104.59, which gives 104, and over is 0, so the channel is 104.
    const float under = float(background) * float(255 - alpha) / 255.0f;
    const float over = float(colour) * float(alpha) / 255.0f;
    return uint8_t(int(under) + int(over));
}

CM_RGBA CUI_MixOverBackground(CM_RGBA background, CM_RGBA colour)
{
    // The colour's alpha weights all three channels; the background's alpha is not read, and the
    // result is forced opaque.
    return CM_RGBA(CUI_MixChannel(background.r, colour.r, colour.a), CUI_MixChannel(background.g, colour.g, colour.a),
                   CUI_MixChannel(background.b, colour.b, colour.a), 255);
}

CM_RGBA CUI_CheckerboardAt(int column, int row)
{
    // For example, (4, 0) gives 1 + 0, odd, so it is grey; (4, 4) gives 1 + 1, even, so it is
    // white.
    return (column / 4 + row / 4) % 2 != 0 ? CM_RGBA(210, 210, 210, 255) : CM_RGBA(255, 255, 255, 255);
}

namespace {

// Rows of the swatch image, red, green, blue and alpha bytes per pixel.
class SwatchImage {
public:
    // The pixels are row-major and start default-constructed. Each fill below writes every pixel
    // before DrawImage reads them.
    SwatchImage(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height)) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    void set(int i, int j, CM_RGBA colour) { m_pixels[size_t(j) * size_t(m_width) + size_t(i)] = colour; }
    // The checkerboard is taken at image coordinates, not device ones. When the image is drawn
    // flipped, the pattern starts at the rectangle's bottom edge.
    void mix(int i, int j, CM_RGBA colour) { set(i, j, CUI_MixOverBackground(CUI_CheckerboardAt(i, j), colour)); }
    CM_RGBA at(int i, int j) const { return m_pixels[size_t(j) * size_t(m_width) + size_t(i)]; }

private:
    int m_width;
    int m_height;
    std::vector<CM_RGBA> m_pixels;
};

void FillSolid(SwatchImage& image, CM_RGBA colour, bool reversed)
{
    // With height 16, half is 8. Unreversed, rows 0 to 8 are opaque and 9 to 15 are mixed;
    // reversed, rows 8 to 15 are opaque, and DrawImage's flip puts them on the same side on
    // screen. With height 1, the single row is opaque either way.
    const int half = image.height() / 2;
    // The opaque half drops the colour's alpha, so it shows the channels as they are.
    CM_RGBA opaque = colour;
    opaque.a = 255;
    for (int j = 0; j < image.height(); ++j) {
        const bool opaqueRow = reversed ? j >= half : j <= half;
        for (int i = 0; i < image.width(); ++i) {
            if (opaqueRow)
                image.set(i, j, opaque);
            else
                image.mix(i, j, colour);
        }
    }
}

void FillLinear(SwatchImage& image, const CM_Color& color)
{
    const int w = image.width();
    for (int i = 0; i < w; ++i) {
        // A swatch one pixel wide shows where the gradient starts.
        const double t = w > 1 ? double(i) / double(w - 1) : 0.0;
        // A swatch 10 wide samples t = 0, 1/9, ..., 1, so its last column is the gradient's end.
        const CM_RGBA colour = color.GetColorAt(t);
        for (int j = 0; j < image.height(); ++j)
            image.mix(i, j, colour);
    }
}

void FillRadial(SwatchImage& image, const CM_Color& color)
{
    // The centre is truncated, and the radius is its distance to pixel (0, 0). Since no pixel lies
    // farther from the centre than that corner, t stays within 0 to 1. For 17 x 17 the centre is
    // (8, 8) and the radius is sqrt(128), so both corners (0, 0) and (16, 16) give t = 1.
    const int cx = int(image.width() * 0.5);
    const int cy = int(image.height() * 0.5);
    const double radius = std::sqrt(double(cx * cx + cy * cy));
    for (int j = 0; j < image.height(); ++j) {
        for (int i = 0; i < image.width(); ++i) {
            const int dx = i - cx;
            const int dy = j - cy;
            // A one-pixel swatch has no radius: it shows the centre.
            const double t = radius > 0.0 ? std::sqrt(double(dx * dx + dy * dy)) / radius : 0.0;
            image.mix(i, j, color.GetColorAt(t));
        }
    }
}

void DrawImage(const SwatchImage& image, cairo_t* cr, int left, int top, int direction)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
    // If the surface cannot be made, nothing is drawn.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // Cairo needs a flush before its pixel data is written directly, and the mark_dirty below
    // after it.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int j = 0; j < image.height(); ++j) {
        // Rows are addressed by the surface's stride, which may be larger than width x 4.
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(j) * size_t(stride));
        for (int i = 0; i < image.width(); ++i) {
            // Every pixel is opaque, so Cairo's premultiplied form is the
            // colour itself.
            const CM_RGBA c = image.at(i, j);
            // ARGB32 is one native 32-bit word: alpha in the top byte, then red, green and blue.
            row[i] = 0xff000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_save(cr);
    cairo_translate(cr, left, top);
    // A direction of -1 flips the y axis, so image row j lands j pixels above `top`. The filled
    // rectangle then covers top - height to top.
    cairo_scale(cr, 1.0, direction);
    cairo_set_source_surface(cr, surface, 0, 0);
    // Nearest filtering copies each image pixel without interpolation.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, image.width(), image.height());
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

} // namespace

void CUI_DrawColorSwatch(int left, int top, int right, int bottom, NSGraphicsContext* context,
                         const CM_BaseColorObj* color, bool forceLinear)
{
    // Only CM_Color objects are drawn; any other colour object, or null, fails the cast and draws
    // nothing.
    const auto* colour = dynamic_cast<const CM_Color*>(color);
    cairo_t* cr = context ? context->graphicsPort() : nullptr;
    const int w = right - left;
    // Only the height takes an absolute value, so a reversed rectangle draws but one whose right
    // is left of its left does not.
    const int h = std::abs(bottom - top);
    if (!colour || !cr || w <= 0 || h == 0)
        return;
    SwatchImage image(w, h);
    // Any gradient type other than solid or radial, and radial when forceLinear is set, is filled
    // as linear.
    const int type = colour->GetGradientType();
    if (type == CM_Color::kSolid)
        FillSolid(image, colour->GetColor(), bottom < top);
    else if (type == CM_Color::kRadial && !forceLinear)
        FillRadial(image, *colour);
    else
        FillLinear(image, *colour);
    DrawImage(image, cr, left, top, bottom < top ? -1 : 1);
}
