#pragma once

// The handles that pegs and the interactive commands draw in the
// scene-planning views, over a view's state and its canvas: square and
// circle handles, the triangle that marks a turned handle, and the pixel
// offsets they are sized by. They sit with the scene-planning handles, which
// they forward to, so that the drawing objects and the commands above draw
// them alike.

#include "Geometry/UT_Vector3.h"

#include <cstdint>

class CGraphicOps;

// A square of `size` pixels turned by `degrees`, filled and outlined in the
// one colour (four bytes red, green, blue, alpha).
void AS_DrawRotatedSquareHandle(CGraphicOps& viewState, const UT_Vector3& point, double degrees,
                                const uint8_t* rgba, float size);
// The world-space vector that a whole-pixel offset makes at the point.
void AS_OffsetByPixels(CGraphicOps& viewState, const UT_Vector3& point, int32_t dx, int32_t dy, UT_Vector3& offset);
// A black filled equilateral triangle of 8 pixels' side centred on the point.
void AS_DrawTriangleMarker(CGraphicOps& viewState, const UT_Vector3& point);
// A circle handle of 5 pixels' radius at the point, facing the viewer: a
// filled disc when `filled` is 1, otherwise a ring a third as wide as its
// radius around a disc a third as large. `rgb` goes through the view's
// colour transform, so that a picking pass paints the pick colour. The two
// integers are kept for the callers' sake and not read.
void AS_DrawCircleHandle(CGraphicOps& viewState, const UT_Vector3& point, uint32_t rgb, int32_t, int32_t,
                         int32_t filled);
