#pragma once

#include "Geometry/GR_Point2d.h"

class CGraphicOps;
class GR_Contour;
class GR_VectorDrawingObj;
class GR_VectorStroke;

// What the pixel under the pointer shows of one drawing: the visible line
// drawn there, else the painted region. Layers are looked at from the top,
// and in each layer lines are drawn over fills, as the renderers do.
struct DT_PaintPick {
    GR_VectorStroke* stroke = nullptr;
    GR_Contour* region = nullptr;
};

// The pick at a world point; `pixel` is the world length of one device
// pixel (a hairline covers half of it on either side).
DT_PaintPick DT_PickPaintedAt(GR_VectorDrawingObj& drawing, const GR_Point2d& point, double pixel);
// The world length of one device pixel of the view (1 without a scale).
double DT_WorldPixel(CGraphicOps& ops);
