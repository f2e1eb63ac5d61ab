#pragma once

#include "Model/TL_Color.h"

#include <cairo.h>

// Every timeline drawing goes through these, into a context whose y grows
// downwards. Each saves the context's state, draws with antialiasing off
// and restores the state. Rectangles and points are moved by half a pixel
// so that fills and one-pixel lines land on whole pixels.

struct TL_Point {
    double x = 0.0;
    double y = 0.0;
};

struct TL_Rect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The rectangle less one pixel on every side filled, the left and top edges
// in the light colour, the right and bottom edges in the dark one.
void TL_DrawBevelBox(cairo_t* context, const TL_Rect& rect, const TL_Color& light, const TL_Color& fill,
                     const TL_Color& dark);
void TL_DrawLine(cairo_t* context, const TL_Point& from, const TL_Point& to, const TL_Color& color);
void TL_FillRect(cairo_t* context, const TL_Rect& rect, const TL_Color& color);
void TL_FillPolygon(cairo_t* context, int count, const TL_Point* points, const TL_Color& color);
// The text in the small system font, its top left at the point, in the
// context's current colour.
void TL_DrawText(cairo_t* context, const TL_Point& point, const char* text);
