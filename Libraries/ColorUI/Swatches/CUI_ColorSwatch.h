#pragma once

#include "Color/CM_RGBA.h"

#include <cstdint>

class CM_BaseColorObj;
class NSGraphicsContext;

// One channel of a colour of alpha `alpha` over an opaque background
// channel, each product truncated on its own in single precision, so that
// every swatch of the program shows a translucent colour alike to the byte.
uint8_t CUI_MixChannel(uint8_t background, uint8_t colour, uint8_t alpha);
// The colour over an opaque background; the result is opaque.
CM_RGBA CUI_MixOverBackground(CM_RGBA background, CM_RGBA colour);
// The checkerboard of 4 x 4 squares behind a translucent swatch: light grey
// where (i div 4 + j div 4) is odd, white where it is even.
CM_RGBA CUI_CheckerboardAt(int column, int row);

// The one drawing of a document colour: a solid colour opaque on the half
// of the swatch shown on top and over the checkerboard on the other half;
// a gradient (linear from left to right, or radial from the centre to the
// corners, or linear whatever its kind when `forceLinear`) over the
// checkerboard. The image's first row goes at `top` and its rows run
// towards `bottom`, so a rectangle whose top is below its bottom (a view
// whose coordinates run downwards, given reversed) still shows the opaque
// half on top. An empty rectangle, or one whose right lies left of its left,
// draws nothing.
void CUI_DrawColorSwatch(int left, int top, int right, int bottom, NSGraphicsContext* context,
                         const CM_BaseColorObj* color, bool forceLinear);
