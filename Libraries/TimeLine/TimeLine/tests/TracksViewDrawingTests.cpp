/*
 * Draws two empty track rows through TL_TracksViewImpl onto a Cairo RGB24 image, then checks
 * single pixels against the colour each row, grid line, shaded column and the current-frame line
 * should leave. TwoRowList supplies the rows and TracksPicture owns the surface and reads pixels
 * back. Rgb turns a TL_Color into the same 0xRRGGBB form that At returns, so expectations can be
 * written either way.
 */
#include "support/FakeLayerList.h"

#include "Model/TL_ElementLayer.h"
#include "Tracks/TL_TracksViewImpl.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Two rows of empty tracks, so that only the tracks' own drawing shows.
class TwoRowList : public FakeLayerList {
public:
    // Each layer's second colour, 200,0,0 for a and 0,0,200 for b, is the one the tests expect to
    // fill its row; Rgb packs them as 0xC80000 and 0x0000C8.
    TwoRowList()
    {
        AddLayer<TL_ElementLayer>("a", 1, true, false, 0, 0, TL_Color(), TL_Color(200, 0, 0, 255), nullptr, false,
                                  false);
        AddLayer<TL_ElementLayer>("b", 1, true, false, 0, 0, TL_Color(), TL_Color(0, 0, 200, 255), nullptr, false,
                                  false);
    }
};

// Puts red, green and blue in bits 16-23, 8-15 and 0-7 and drops alpha; TL_Color(200, 0, 0, 255)
// gives 0xC80000.
uint32_t Rgb(const TL_Color& c) { return (uint32_t(c.GetRed()) << 16) | (uint32_t(c.GetGreen()) << 8) | c.GetBlue(); }

// Owns one Cairo image surface and its context for the length of a test; the destructor releases
// the context before the surface it draws on.
class TracksPicture {
public:
    TracksPicture(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), m_context(cairo_create(m_surface))
    {
        // The whole image starts white, so any pixel the tracks leave alone reads 0xFFFFFF.
        cairo_set_source_rgb(m_context, 1, 1, 1);
        cairo_paint(m_context);
    }
    ~TracksPicture()
    {
        cairo_destroy(m_context);
        cairo_surface_destroy(m_surface);
    }
    cairo_t* Context() const { return m_context; }
    uint32_t At(int x, int y) const
    {
        // Cairo may still hold drawing that has not reached the surface; flushing makes the pixel
        // data current before it is read directly.
        cairo_surface_flush(m_surface);
        // Rows are addressed by the surface stride, which may be wider than width times four
        // bytes.
        const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        // An RGB24 pixel is one native 32-bit word whose top byte is unused, so only the low 24
        // bits are compared.
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_context;
};

// With 10 pixels per column and 18-pixel rows, the cases expect each row's colour in y 0-16 and
// 18-34, with grey lines at y 17 and 35. They also expect grey grid pixels at x 9, 19, 89 and 189,
// grey across x 90-99 and near 190, a one-pixel red frame-3 line at x 34 over both rows, and white
// at y 37, below the 36-pixel drawing rectangle.
TEST(TracksViewDrawingTest, RowsGridShadedColumnsAndCurrentFrame)
{
    TwoRowList list;
    TL_TracksViewImpl tracks(10);
    tracks.SetLayerList(&list);
    TracksPicture picture(200, 40);
    tracks.Draw(picture.Context(), NSRect{0, 0, 200, 36}, NSRect{0, 0, 200, 36}, false, false);
    // The current frame is drawn after the rows, so its red line covers the first row's colour at
    // y 0 and the grey line at y 35.
    tracks.SetCurrentFrame(3, 0);
    tracks.DrawCurrentFrame(picture.Context(), NSRect{0, 0, 200, 36});
    const uint32_t grey = Rgb(TL_Color::LightGray());
    const uint32_t first = 0xC80000;
    const uint32_t second = 0x0000C8;
    struct Case {
        int x;
        int y;
        uint32_t rgb;
    };
    const Case cases[] = {
        {0, 0, first},   {8, 16, first},  {9, 5, grey},    {19, 5, grey},   {5, 17, grey},   {5, 18, second},
        {8, 34, second}, {5, 35, grey},   {90, 5, grey},   {99, 20, grey},  {100, 5, first}, {89, 5, grey},
        {88, 5, first},  {189, 5, grey},  {191, 25, grey}, {181, 25, second}, {34, 0, 0xFF0000}, {34, 35, 0xFF0000},
        {33, 5, first},  {35, 5, first},  {5, 37, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture.At(c.x, c.y), c.rgb) << c.x << "," << c.y;
}

TEST(TracksViewDrawingTest, OnlyTheDirtyRowsAreFilled)
{
    TwoRowList list;
    TL_TracksViewImpl tracks(10);
    tracks.SetLayerList(&list);
    TracksPicture picture(60, 40);
    // The dirty rectangle spans y 20 to 29, which lies inside the second row only, so the first
    // row keeps the white background.
    tracks.Draw(picture.Context(), NSRect{0, 0, 60, 36}, NSRect{0, 20, 30, 10}, false, false);
    EXPECT_EQ(picture.At(3, 3), 0xFFFFFFu) << "row 0 lies outside the dirty rectangle";
    EXPECT_EQ(picture.At(3, 25), 0x0000C8u);
}

} // namespace
