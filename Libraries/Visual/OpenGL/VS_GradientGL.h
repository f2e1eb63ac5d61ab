#pragma once

#include <cstdint>

class CM_Color;
class GR_GraphicOpsColorTransform;
struct GR_GradientGeometry;

// Draws the gradient of a palette colour into the current OpenGL context
// under its current matrices: linear for gradient types 0 and 1 (its first
// and last colours continuing far to either side), radial for type 2. This
// is the drawing an OpenGL bitmap canvas does between its own successful
// BeginDrawing and EndDrawing; it must never run without that frame, or it
// would draw into whatever context happens to be current. `area` holds the
// filled area's x, y, width and height. Nothing is drawn for a viewport of
// one pixel or less, a colour without markers or another gradient type;
// false then.
bool VS_DrawGradientGL(const CM_Color* color, GR_GraphicOpsColorTransform* transform,
                       const GR_GradientGeometry& axis, const float area[4], int32_t viewportWidth,
                       int32_t viewportHeight);
