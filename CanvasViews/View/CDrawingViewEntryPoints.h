#pragma once

#include "View/CCanvasViewEntryPoints.h"

class CAnimationSetObj;
class CAutoLightTableControl;
class CCmdUI;
class CGridControl;
class COnionSkinControl;

// The plain entry points of the drawing view for its window-side view. The
// handle is the engine view; a null handle, or one of another kind of view,
// does nothing.

// A new drawing view over the engine document's project and its drawing
// aids (each may be null).
CCanvasViewRef CDrawingView_create(CAnimationSetObj* document, CGridControl* grid, COnionSkinControl* onionSkin,
                                   CAutoLightTableControl* autoLightTable);
void CDrawingView_centerOnMouse(CCanvasViewRef view);
void CDrawingView_toggleAutoLightTable(CCanvasViewRef view);
void CDrawingView_zoomIn(CCanvasViewRef view);
void CDrawingView_updateZoomIn(CCanvasViewRef view, CCmdUI* item);
void CDrawingView_zoomOut(CCanvasViewRef view);
void CDrawingView_updateZoomOut(CCanvasViewRef view, CCmdUI* item);
void CDrawingView_rotateClockwise(CCanvasViewRef view);
void CDrawingView_rotateCounterClockwise(CCanvasViewRef view);
void CDrawingView_toggleStroke(CCanvasViewRef view);
void CDrawingView_updateShowStroke(CCanvasViewRef view, CCmdUI* item);
