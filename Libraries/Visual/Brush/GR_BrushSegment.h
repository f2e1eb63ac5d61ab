#pragma once

#include "Geometry/GR_Point2d.h"

class VS_Canvas;

// Fills the hull of a circle of radius r0 at p0 and one of radius r1 at p1
// as one counter-clockwise triangle fan, then draws the line p0-p1 one unit
// wide so that a stroke thinner than a pixel still leaves a trace.
void GR_DrawBrushSegment(VS_Canvas& canvas, const GR_Point2d& p0, const GR_Point2d& p1, double r0, double r1);
