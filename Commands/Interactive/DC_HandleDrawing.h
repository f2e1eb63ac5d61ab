#pragma once

// The drawing primitives of the interactive commands' handles: squares and
// markers (rings and discs are the gizmos'), drawn through the builder half of the view's canvas
// (square handles, the triangle marker and pixel offsets are the ones pegs draw).

#include "Geometry/UT_Vector3.h"
#include "Canvas/VS_Color.h"
#include "Gizmos/DT_GizmoDrawing.h"
#include "Handles/AS_PegHandles.h"
#include "Handles/SP_Handles.h"

#include <cstdint>

class CGraphicOps;
class VS_CanvasObjBuilder;

// A rotation handle: a square of 10 pixels turned by `degrees`, black
// outline and fill alike (the pick colour in a picking pass).
void DC_DrawHandleSquare(CGraphicOps& viewState, const UT_Vector3& point, double degrees);

// The pivot marker: a circle of `size` pixels with a cross through it.
void AS_DrawPivotMarker(CGraphicOps& viewState, const UT_Vector3& point, uint32_t rgb, int32_t size,
                        int32_t picking);
// The colour word a view paints for (red, green, blue): its own colour, or
// the pick colour in a picking pass.
uint32_t DC_HandleColor(const CGraphicOps& viewState, uint32_t rgb);
