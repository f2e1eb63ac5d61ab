/*
 * Wraps each timeline primitive in a saved cairo state with antialiasing off. Whole-pixel
 * horizontal or vertical lines and whole rectangles first try the direct pixel fill, and fall back
 * to cairo paths when that fill declines. Line, rectangle and polygon paths are moved by half a
 * pixel so that aliased one-pixel strokes and fills cover exactly the intended pixels. Colours are
 * set without their alpha, so every primitive but text paints opaque; text uses the caller's
 * current source.
 */
#include "Draw/TL_DrawPrimitives.h"

#include "Draw/TL_DirectPixels.h"

#include <cmath>

namespace {

// Saves the state and switches antialiasing off for one primitive.
class TL_PrimitiveState {
public:
    // Every change a primitive makes to the context, such as source, line width, antialias and
    // font, is undone when this goes out of scope.
    explicit TL_PrimitiveState(cairo_t* context) : m_context(context)
    {
        cairo_save(m_context);
        cairo_set_antialias(m_context, CAIRO_ANTIALIAS_NONE);
    }
    ~TL_PrimitiveState() { cairo_restore(m_context); }
    // Copying is deleted because each object must pair exactly one cairo_save with one
    // cairo_restore; a copy would restore twice.
    TL_PrimitiveState(const TL_PrimitiveState&) = delete;
    TL_PrimitiveState& operator=(const TL_PrimitiveState&) = delete;

private:
    cairo_t* m_context;
};

// Only the red, green and blue bytes are used, scaled from 0..255 to cairo's 0..1; the alpha byte
// is ignored, so the source is opaque.
void TL_SetSource(cairo_t* context, const TL_Color& color)
{
    cairo_set_source_rgb(context, color.GetRed() / 255.0, color.GetGreen() / 255.0, color.GetBlue() / 255.0);
}

// Needs a count of at least 1 and a non-null array, since the first point is read unconditionally;
// callers pass coordinates already placed where the stroke should go.
void TL_StrokeOpenPath(cairo_t* context, const TL_Point* points, int count, const TL_Color& color)
{
    TL_SetSource(context, color);
    cairo_set_line_width(context, 1.0);
    cairo_move_to(context, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        cairo_line_to(context, points[i].x, points[i].y);
    cairo_stroke(context);
}

// Accepts integral values below 1e9 in magnitude; NaN fails the equality and infinities fail the
// bound, so such input always takes the cairo path.
bool TL_IsWhole(double value) { return value == std::floor(value) && std::abs(value) < 1e9; }

} // namespace

// Fills the interior first, then strokes the light top-left edges and the dark bottom-right edges
// over it; the dark path is stroked last, so at the two corners both paths share it is painted on
// top. Example: rect {10, 20, 30, 15} fills a 28 by 13 area from (11.5, 21.5).
void TL_DrawBevelBox(cairo_t* context, const TL_Rect& rect, const TL_Color& light, const TL_Color& fill,
                     const TL_Color& dark)
{
    TL_PrimitiveState state(context);
    TL_SetSource(context, fill);
    cairo_rectangle(context, rect.x + 0.5 + 1.0, rect.y + 0.5 + 1.0, rect.width - 2.0, rect.height - 2.0);
    cairo_fill(context);
    const double left = rect.x;
    const double top = rect.y;
    const double right = rect.x + rect.width;
    const double bottom = rect.y + rect.height;
    const TL_Point lightEdges[] = {{left, bottom}, {left, top}, {right, top}};
    TL_StrokeOpenPath(context, lightEdges, 3, light);
    const TL_Point darkEdges[] = {{right, top}, {right, bottom}, {left, bottom}};
    TL_StrokeOpenPath(context, darkEdges, 3, dark);
}

void TL_DrawLine(cairo_t* context, const TL_Point& from, const TL_Point& to, const TL_Color& color)
{
    // A line across or along whole pixels covers the pixel-wide box from its
    // start up to its end.
    const bool across = from.y == to.y, along = from.x == to.x;
    // Example: from (5, 3) to (9, 3) becomes the box [5, 9) x [3, 4), pixels 5 to 8 of row 3; the
    // end point's own pixel lies outside the box. A zero-length line counts as across.
    if ((across || along) && TL_IsWhole(from.x) && TL_IsWhole(from.y) && TL_IsWhole(to.x) && TL_IsWhole(to.y)) {
        const bool drawn = across ? TL_FillPixelBox(context, from.x, from.y, to.x, from.y + 1.0, color)
                                  : TL_FillPixelBox(context, from.x, from.y, from.x + 1.0, to.y, color);
        if (drawn)
            return;
    }
    // Reached when the line is slanted, has fractional or out-of-range coordinates, or the pixel
    // fill declined.
    TL_PrimitiveState state(context);
    const TL_Point points[] = {{from.x + 0.5, from.y + 0.5}, {to.x + 0.5, to.y + 0.5}};
    TL_StrokeOpenPath(context, points, 2, color);
}

void TL_FillRect(cairo_t* context, const TL_Rect& rect, const TL_Color& color)
{
    // Moved by half a pixel and not antialiased, a whole rectangle fills
    // exactly its own pixels.
    if (TL_IsWhole(rect.x) && TL_IsWhole(rect.y) && TL_IsWhole(rect.width) && TL_IsWhole(rect.height) &&
        TL_FillPixelBox(context, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, color))
        return;
    TL_PrimitiveState state(context);
    TL_SetSource(context, color);
    cairo_rectangle(context, rect.x + 0.5, rect.y + 0.5, rect.width, rect.height);
    cairo_fill(context);
}

void TL_FillPolygon(cairo_t* context, int count, const TL_Point* points, const TL_Color& color)
{
    // Fewer than three points or a null array draws nothing.
    if (count < 3 || !points)
        return;
    TL_PrimitiveState state(context);
    TL_SetSource(context, color);
    cairo_move_to(context, points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; ++i)
        cairo_line_to(context, points[i].x + 0.5, points[i].y + 0.5);
    cairo_close_path(context);
    cairo_fill(context);
}

void TL_DrawText(cairo_t* context, const TL_Point& point, const char* text)
{
    if (!text)
        return;
    TL_PrimitiveState state(context);
    cairo_select_font_face(context, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, 11.0);
    // The point is the text's top left, as in the window system's flipped
    // views, not its baseline.
    cairo_font_extents_t extents;
    cairo_font_extents(context, &extents);
    // The ascent moves the baseline below the given top; no source is set here, so the caller's
    // current colour is used.
    cairo_move_to(context, point.x, point.y + extents.ascent);
    cairo_show_text(context, text);
}
