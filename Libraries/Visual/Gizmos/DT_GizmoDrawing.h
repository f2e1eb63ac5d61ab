#pragma once

// The gizmos of rotation and position handles: rings, bands and discs in the
// plane across a coordinate axis, and centred rectangles, drawn through a
// canvas builder. Pegs, the camera, the interactive rotate commands and the
// view tools all draw their handles with these.

#include "Canvas/VS_Color.h"
#include "Geometry/UT_Vector3.h"

#include <cstdint>

class VS_CanvasObjBuilder;

// A closed ring as one line strip in the current colour: 512 / 2^(8 - detail)
// segments (detail clamped to 2..8), read from tables built once per run.
void DT_DrawRotateHandle(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& axis,
                         double radius, int32_t detail);
// A flat band from radius - width/2 to radius + width/2 as one triangle strip
// of 4 · 2^level steps.
void DT_DrawRing(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& axis, double radius,
                 int32_t level, double width);
// A filled disc as one triangle fan of 4 · 2^level rim points.
void DT_DrawDisc(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& axis, double radius,
                 int32_t level);
// A disc filled in one colour and outlined in the other.
void DT_DrawOutlinedDisc(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, const UT_Vector3& axis,
                         double radius, int32_t level, const VS_Color& fill, const VS_Color& outline);
// A filled axis-aligned rectangle centred on `centre`, in its z plane, as one
// triangle strip of four vertices.
void DT_DrawCenteredRect(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, double width, double height);
