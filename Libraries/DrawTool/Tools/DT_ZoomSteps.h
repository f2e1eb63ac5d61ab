#pragma once

class CGraphicOps;

// The zoom steps of the drawing view, shared by the zoom tool and the view's
// own zoom commands: a step in is 4/3, a step out 3/4, and the zoom never
// leaves [0.2, 100].
double DT_ClampZoom(double zoom);
// Both recompute the view matrices.
void DT_ZoomInStep(CGraphicOps& ops);
void DT_ZoomOutStep(CGraphicOps& ops);
