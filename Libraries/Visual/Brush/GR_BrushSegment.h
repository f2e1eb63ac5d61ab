#pragma once

#include "Geometry/GR_Point2d.h"

class VS_Canvas;
class VS_CoreCanvasDrawer;

// Fills the hull of a circle of radius r0 at p0 and one of radius r1 at p1
// as one counter-clockwise triangle fan, then draws the line p0-p1 one unit
// wide so that a stroke thinner than a pixel still leaves a trace.
void GR_DrawBrushSegment(VS_Canvas& canvas, const GR_Point2d& p0, const GR_Point2d& p1, double r0, double r1);

// The same hull on a Cairo canvas, painted at once through its drawer: the
// drawer's fans leave out their first vertex (their hub), which here lies on
// the outline, so the hull goes in as one closed path, and a circle that
// holds the other is filled as a true circle. The drawer paints at once:
// only call it while the canvas is in a frame.
void GR_DrawBrushSegmentCG(VS_CoreCanvasDrawer& drawer, VS_Canvas& canvas, const GR_Point2d& p0,
                           const GR_Point2d& p1, double r0, double r1);
