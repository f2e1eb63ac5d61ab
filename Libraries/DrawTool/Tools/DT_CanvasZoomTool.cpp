/*
 * Runs the zoom tool's gesture. A press records the point and, unless the option key is down,
 * starts a rubber-band rectangle in an overlay; drags reshape the rectangle. The release either
 * zooms one step about the pointer or fits the dragged rectangle into the view. Only then are the
 * view matrices updated and the view's listeners told. An option press zooms out at once by
 * running the release path itself, so no rectangle or overlay is ever made for it.
 */
#include "Tools/DT_CanvasZoomTool.h"

#include "Manager/DT_DrawingToolManager.h"
#include "Recorders/DT_RectRecorder.h"
#include "Tool/DT_DrawingView.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_ZoomSteps.h"

#include "Cursors/CursorRegistry.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// The key counts as held when the high bit of GetKeyState's result is set, which makes the value
// negative.
bool DT_CanvasZoomToolOptionDown() { return GetKeyState(VK_MENU) < 0; }

// Size of the view over size of the rectangle in one direction; a
// rectangle without extent there does not limit the zoom.
float DT_CanvasZoomToolRatio(int32_t viewSize, int32_t rectSize)
{
    if (rectSize == 0)
        return std::numeric_limits<float>::infinity();
    return float(viewSize) / float(rectSize);
}

} // namespace

// Orders the corners so that x0 <= x1 and y0 <= y1 whatever the drag's direction: press (50,80)
// and pointer (10,90) give (10,80)-(50,90).
DT_CanvasZoomTool::DragRect DT_CanvasZoomTool::NormalizedDragRect(const POINT& press, const POINT& point)
{
    return DragRect{std::min(press.x, point.x), std::min(press.y, point.y), std::max(press.x, point.x),
                    std::max(press.y, point.y)};
}

DT_CanvasZoomTool::DT_CanvasZoomTool() = default;

DT_CanvasZoomTool::~DT_CanvasZoomTool() = default;

void DT_CanvasZoomTool::OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float)
{
    if (!point)
        return;
    // A drag that a reset cut short still holds its overlay.
    EndRectDrag(context);
    m_pressed = true;
    m_pressPoint = *point;
    if (DT_CanvasZoomToolOptionDown()) {
        // Option-click zooms out at once; there is no rectangle to drag.
        OnButtonUp(context, flags, point);
        m_pressed = false;
        return;
    }
    m_recorder = std::make_unique<DT_RectRecorder>();
    m_dragRect = NormalizedDragRect(m_pressPoint, m_pressPoint);
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->BeginOverlay();
}

void DT_CanvasZoomTool::OnDoubleClick(DT_ToolContext& context, uint32_t flags, const POINT* point)
{
    // The press starts a rectangle drag, and the release at the same point falls within
    // kClickSlop, so a double click is one click zoom about the point.
    OnButtonDown(context, flags, point, 1.0f);
    OnButtonUp(context, flags, point);
}

void DT_CanvasZoomTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*,
                               int32_t count)
{
    if (!m_pressed || !m_recorder || !points || count <= 0)
        return;
    // Only the batch's last point counts; the rectangle always spans from the press point to it.
    m_dragRect = NormalizedDragRect(m_pressPoint, points[count - 1]);
    m_recorder->SetRectangle(POINT{m_dragRect.x0, m_dragRect.y0}, POINT{m_dragRect.x1, m_dragRect.y1});
    m_recorder->Show(context, DT_RecorderPassNumber(context));
}

void DT_CanvasZoomTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT* point)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    CGraphicOps* ops = context.GetOwner();
    if (!ops || !point) {
        EndRectDrag(context);
        return;
    }
    const bool rectDrag = m_recorder != nullptr;
    // Without a recorder (an option press) the release is always a click. Otherwise a move over
    // kClickSlop in x or in y makes a rectangle zoom: press (100,100) and release (102,103) is
    // still a click.
    const bool click = !rectDrag || (std::abs(point->x - m_pressPoint.x) <= kClickSlop &&
                                       std::abs(point->y - m_pressPoint.y) <= kClickSlop);
    if (click)
        ClickZoom(*ops, *point);
    else
        RectZoom(context, *ops, *point);
    ops->UpdateViewMatrices();
    NotifyViewChanged(context);
    // Ending the rectangle drag ends its overlay; a click zoom that had no rectangle invalidates
    // the layers instead.
    if (rectDrag)
        EndRectDrag(context);
    else
        InvalidateLayers(context);
}

void DT_CanvasZoomTool::ClickZoom(CGraphicOps& ops, const POINT& point)
{
    if (!ops.AreMatricesValid())
        ops.UpdateViewMatrices();
    // Device position of the old centre, kept so that the pointer can be mirrored about it after
    // the step.
    const UT_Point c = ops.WorldToDevice(ops.GetCenter());
    // The clicked point becomes the centre before the step, so the step scales about it. Centring
    // afterwards on the mirror of the pointer about the old centre c shifts the clicked point back
    // under the pointer. With c=(400,300) and a click at (500,300), the new centre is the point at
    // (300,300), which moves the clicked point from 400 to 400+100=500.
    ops.SetCenter(ops.DeviceToWorld(point));
    ops.UpdateViewMatrices();
    if (DT_CanvasZoomToolOptionDown())
        DT_ZoomOutStep(ops);
    else
        DT_ZoomInStep(ops);
    // The world point now at the view's centre goes back under the pointer.
    ops.SetCenter(ops.DeviceToWorld(UT_Point(2.0 * c.x - point.x, 2.0 * c.y - point.y)));
}

void DT_CanvasZoomTool::RectZoom(DT_ToolContext& context, CGraphicOps& ops, const POINT& point)
{
    if (!ops.AreMatricesValid())
        ops.UpdateViewMatrices();
    const DragRect r = NormalizedDragRect(m_pressPoint, point);
    // The rectangle's centre becomes the view's centre before the zoom changes.
    ops.SetCenter(ops.DeviceToWorld(POINT{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}));
    DT_DrawingToolManager* manager = context.GetManager();
    DT_DrawingView* view = manager ? manager->GetView() : nullptr;
    // The drawing view's bounds size the fit when a manager and view exist; otherwise the graphic
    // ops' own view rectangle does.
    const RECT b = view ? view->GetBounds() : ops.GetViewRectInt();
    // Each axis gives its own ratio and the smaller one wins, so the whole rectangle fits. A view
    // of 800x600 and a rectangle of 200x100 at zoom 1 give 4 and 6, so 4 before clamping. A
    // non-click moved past kClickSlop in x or y, so at least one ratio is finite.
    const double zx = ops.GetZoom() * double(DT_CanvasZoomToolRatio(b.right - b.left, r.x1 - r.x0));
    const double zy = ops.GetZoom() * double(DT_CanvasZoomToolRatio(b.bottom - b.top, r.y1 - r.y0));
    ops.SetZoom(DT_ClampZoom(std::min(zx, zy)));
}

void DT_CanvasZoomTool::EndRectDrag(DT_ToolContext& context)
{
    // Without a recorder no overlay was begun here, so there is nothing to end.
    if (!m_recorder)
        return;
    m_recorder.reset();
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->EndOverlay();
}

NSCursorRef DT_CanvasZoomTool::GetCursor(DT_ToolContext&, const POINT*)
{
    if (!m_pressed)
        return CursorRegistry_Find(DT_CanvasZoomToolOptionDown() ? kCursorZoomOut : kCursorZoomIn);
    // While pressed, a rectangle drag shows the zoom-in cursor; the option press shows zoom-out.
    return CursorRegistry_Find(m_recorder ? kCursorZoomIn : kCursorZoomOut);
}
