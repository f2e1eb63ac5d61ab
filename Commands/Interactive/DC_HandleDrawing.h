#pragma once

// The drawing primitives of the interactive commands' handles: circles and
// discs, markers and square handles, drawn through the builder half of the
// view's canvas. They belong with the scene-planning and drawing-tool code
// that draws the same shapes; they live here because those libraries sit
// below rendering (or do not exist yet) and the commands are their first
// user.

#include "Geometry/UT_Vector3.h"

#include <cstdint>

class CGraphicOps;
class VS_CanvasObjBuilder;

// The world vector that moves the point by whole device pixels.
UT_Vector3 SP_OffsetPointByPixels(CGraphicOps& viewState, const UT_Vector3& point, int32_t dx, int32_t dy);
// A square of `size` pixels centred on the point's device position, turned by
// `degrees`, filled in the colour (0x00BBGGRR).
void SP_DrawRotatedSquareHandle(CGraphicOps& viewState, const UT_Vector3& point, double degrees, int32_t size,
                                uint32_t rgb);
// A circle of 2^subdivision segments about the centre in the plane of the
// normal, as a line strip in the builder's current colour.
void DT_DrawRotateHandle(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& normal,
                         double radius, int32_t subdivision);
// A disc of 2^subdivision segments filled in one colour and outlined in the
// other (packed RGBA words, red in the low byte).
void DT_DrawFilledDisc(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& normal,
                       double radius, int32_t subdivision, uint32_t fill, uint32_t outline);
// The pivot marker: a circle of `size` pixels with a cross through it.
void AS_DrawPivotMarker(CGraphicOps& viewState, const UT_Vector3& point, uint32_t rgb, int32_t size,
                        int32_t picking);
// A black filled equilateral triangle of 8 pixels' side centred on the point.
void AS_DrawTriangleMarker(CGraphicOps& viewState, const UT_Vector3& point);
// The colour word a view paints for (red, green, blue): its own colour, or
// the pick colour in a picking pass.
uint32_t DC_HandleColor(const CGraphicOps& viewState, uint32_t rgb);
