#pragma once

#include "Geometry/UT_Rect.h"
#include "Geometry/UT_Vector3.h"

#include <cstdint>

class CGraphicOps;
class UT_Matrix4;
class VS_Canvas;

// Interaction marks of the scene-planning and drawing views, drawn in device
// pixels so that they keep their size at every zoom and view turn: the
// anchor is mapped to device space and the marks are emitted in pixels with
// the canvas model-view set to the view's device-to-world matrix.
// Colours are four bytes red, green, blue, alpha.

// A disc of `size` pixels across (an 8-point ellipse, filled and outlined)
// centred on the device position of the point, which is given in the
// coordinates of the canvas's current model-view matrix.
void SP_DrawSquareHandle(CGraphicOps& ops, const UT_Vector3& point, const uint8_t* outline, const uint8_t* fill,
                         float size);
// A square of `size` pixels turned by `degrees` about its centre, placed the
// same way.
void SP_DrawRotatedSquareHandle(CGraphicOps& ops, const UT_Vector3& point, float degrees, float size,
                                const uint8_t* outline, const uint8_t* fill);

// The ellipse inscribed in the rectangle (8 points at depth z) and the
// rectangle itself, each filled and/or outlined. In a drawing-view picking
// pass (picking-pass word 2) both colours become colour id 0's.
void SP_DrawEllipse(CGraphicOps& ops, VS_Canvas& canvas, const UT_Rect& rect, int32_t fill, const uint8_t* fillColor,
                    int32_t outline, const uint8_t* outlineColor, float z);
void SP_DrawRect(CGraphicOps& ops, VS_Canvas& canvas, const UT_Rect& rect, int32_t fill, const uint8_t* fillColor,
                 int32_t outline, const uint8_t* outlineColor, float z);

// The world vector that moves the point by whole device pixels.
UT_Vector3 SP_OffsetPointByPixels(CGraphicOps& ops, const UT_Vector3& point, int32_t dx, int32_t dy);
// The unit world direction the view looks along: the eye's depth axis taken
// back through the view's model-view. Rings and discs drawn across it face
// the viewer in the top and side views as in the camera view.
UT_Vector3 SP_ViewingAxis(const CGraphicOps& ops);
// The world length of a diagonal device offset of n = trunc(pixels / √2)
// pixels each way at the world origin: 0 below √2 pixels.
float SP_PixelLengthToWorld(CGraphicOps& ops, double pixels);
// A square of 2·d pixels around the local point p, along the device
// directions of the local axes, mapped back into local coordinates.
void SP_LocalRectAroundPoint(const UT_Matrix4& localToWorld, const UT_Matrix4& worldToLocal, CGraphicOps& ops,
                             const UT_Vector3& p, UT_Rect& out, double d);
