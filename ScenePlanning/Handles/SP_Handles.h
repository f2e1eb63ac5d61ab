#pragma once

#include "Geometry/UT_Vector3.h"

#include <cstdint>

class CGraphicOps;
class VS_Color;

// Handles of the scene-planning and drawing views, drawn in device pixels
// over the world. These draw through the rendering library, which sits above
// the scene-planning model: they form a library of their own
// (ScenePlanningView).

// The world length of `pixels` device pixels: the length of the world offset
// that spans pixels / sqrt(2) device pixels in x and in y.
double SP_PixelLengthToWorld(CGraphicOps& ops, double pixels);
// The world vector that moves the point by whole device pixels.
UT_Vector3 SP_OffsetPointByPixels(CGraphicOps& ops, const UT_Vector3& point, int32_t dx, int32_t dy);

// An axis-aligned square of `size` pixels centred on the device position of
// the world point, filled, then outlined.
void SP_DrawSquareHandle(CGraphicOps& ops, const UT_Vector3& point, const VS_Color& outline, const VS_Color& fill,
                         double size);
// The same square turned by `degrees`. In a picking pass it is drawn in the
// current pick colour.
void SP_DrawRotatedSquareHandle(CGraphicOps& ops, const UT_Vector3& point, double degrees, const VS_Color& outline,
                                const VS_Color& fill, double size);
