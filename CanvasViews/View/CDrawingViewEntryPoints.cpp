/*
 * Plain-function entry points over the drawing view for the window side. Each turns the opaque
 * handle back into a CCanvasView and narrows it with dynamic_cast, so a null handle or another
 * kind of view does nothing. The update calls also skip a null menu item.
 */
#include "View/CDrawingViewEntryPoints.h"

#include "View/CDrawingView.h"

namespace {

CDrawingView* CDrawingViewEntryPoints_view(CCanvasViewRef handle)
{
    // A null handle stays null through both casts, and dynamic_cast gives null for a view of
    // another class.
    return dynamic_cast<CDrawingView*>(reinterpret_cast<CCanvasView*>(handle));
}

template <class Operation> void CDrawingViewEntryPoints_call(CCanvasViewRef handle, Operation operation)
{
    // Calls the member function pointer on the view with no arguments.
    if (CDrawingView* view = CDrawingViewEntryPoints_view(handle))
        (view->*operation)();
}

template <class Operation>
void CDrawingViewEntryPoints_update(CCanvasViewRef handle, CCmdUI* item, Operation operation)
{
    CDrawingView* view = CDrawingViewEntryPoints_view(handle);
    // Runs only with both a drawing view and an item.
    if (view && item)
        (view->*operation)(item);
}

} // namespace

CCanvasViewRef CDrawingView_create(CAnimationSetObj* document, CGridControl* grid, COnionSkinControl* onionSkin,
                                   CAutoLightTableControl* autoLightTable)
{
    return CCanvasView_handle(new CDrawingView(document, grid, onionSkin, autoLightTable));
}

void CDrawingView_centerOnMouse(CCanvasViewRef v) { CDrawingViewEntryPoints_call(v, &CDrawingView::CenterOnMouse); }
void CDrawingView_toggleAutoLightTable(CCanvasViewRef v)
{
    CDrawingViewEntryPoints_call(v, &CDrawingView::ToggleAutoLightTable);
}
void CDrawingView_zoomIn(CCanvasViewRef v) { CDrawingViewEntryPoints_call(v, &CDrawingView::ZoomIn); }
void CDrawingView_updateZoomIn(CCanvasViewRef v, CCmdUI* item)
{
    CDrawingViewEntryPoints_update(v, item, &CDrawingView::UpdateZoomIn);
}
void CDrawingView_zoomOut(CCanvasViewRef v) { CDrawingViewEntryPoints_call(v, &CDrawingView::ZoomOut); }
void CDrawingView_updateZoomOut(CCanvasViewRef v, CCmdUI* item)
{
    CDrawingViewEntryPoints_update(v, item, &CDrawingView::UpdateZoomOut);
}
void CDrawingView_rotateClockwise(CCanvasViewRef v) { CDrawingViewEntryPoints_call(v, &CDrawingView::RotateClockwise); }
void CDrawingView_rotateCounterClockwise(CCanvasViewRef v)
{
    CDrawingViewEntryPoints_call(v, &CDrawingView::RotateCounterClockwise);
}
void CDrawingView_toggleStroke(CCanvasViewRef v) { CDrawingViewEntryPoints_call(v, &CDrawingView::ToggleStroke); }
void CDrawingView_updateShowStroke(CCanvasViewRef v, CCmdUI* item)
{
    CDrawingViewEntryPoints_update(v, item, &CDrawingView::UpdateShowStroke);
}
