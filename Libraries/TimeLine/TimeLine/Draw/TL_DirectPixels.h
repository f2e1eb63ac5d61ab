#pragma once

#include "Model/TL_Color.h"

#include <cairo.h>

// Opaque boxes of whole pixels written straight into the pixels of the
// image surface a context draws on: the tracks draw tens of thousands of
// one-pixel lines a frame, and cairo's per-primitive cost dwarfs the few
// pixels each covers. Only where cairo would write exactly the same bytes:
// the context draws on its image surface itself (no group), in ARGB32, moved by whole pixels only, with the over or source operator, and
// clipped to rectangles at most; otherwise the fill answers false and
// writes nothing, and the caller draws through cairo.
//
// The box is the user-space rectangle [x0, x1) x [y0, y1) of whole
// coordinates, any corner order.
bool TL_FillPixelBox(cairo_t* context, double x0, double y0, double x1, double y1, const TL_Color& color);
