#pragma once

#include "Types/WinRect.h"

class CGraphicOps;
class GR_Contour;
class GR_VectorDrawingObj;
class GR_VectorStroke;

// What the pixel under the pointer shows of one drawing in a picking pass:
// the line drawn there (invisible boundary lines are drawn as hairlines),
// else the painted region. Layers are looked at from the top, and in each
// layer lines are drawn over fills, as the renderers do.
struct DT_PaintPick {
    GR_VectorStroke* stroke = nullptr;
    GR_Contour* region = nullptr;
};

// The pick at the device pixel of the view `ops`.
DT_PaintPick DT_PickPaintedAt(GR_VectorDrawingObj& drawing, const CGraphicOps& ops, const POINT& pointer);
