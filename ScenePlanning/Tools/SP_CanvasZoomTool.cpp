/*
 * Zoom tool for the scene views. A click zooms one step about the clicked point: in, or out with
 * Option held. A drag draws a marquee and, on release, zooms so the marquee fills the view. If
 * Option is held at the press, the tool zooms out at once and ignores the release. The press state
 * (m_pressed, m_zoomedAtPress, down and drag points, view at press) is shared by the button
 * handlers, DrawOverlay and FinishTracking.
 */
#include "Tools/SP_CanvasZoomTool.h"

#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "Cursors/CursorRegistry.h"
#include "Cursors/SP_Cursors.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"
#include "Tools/SP_SceneViewInterface.h"
#include "Tools/SP_ToolContext.h"
#include "View/CGraphicOps.h"
#include "Views/AS_View.h"
#include "WinEmulation/WinKeyState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kSP_ZoomToolInCursorId = 7032;
constexpr uint32_t kSP_ZoomToolOutCursorId = 7031;
// The Option keys' own key codes (left and right-hand).
constexpr uint16_t kSP_ZoomToolOptionKey = 58;
constexpr uint16_t kSP_ZoomToolRightOptionKey = 61;

// GetKeyState is negative while the key is down; VK_MENU is the Alt/Option key.
bool SP_ZoomToolOptionHeld() { return GetKeyState(VK_MENU) < 0; }

// Position of the device point across the view: -1 .. 1 both ways.
void SP_ZoomToolNormalise(const CGraphicOps& ops, double x, double y, double& nx, double& ny)
{
    const UT_Rect& r = ops.GetViewRect();
    // For a view rectangle from 0 to 800 wide, x = 0 gives -1, x = 400 gives 0 and x = 800 gives
    // 1.
    nx = (x - r.x0) / (r.Width() * 0.5) - 1.0;
    ny = (y - r.y0) / (r.Height() * 0.5) - 1.0;
}

void SP_ZoomToolRefresh()
{
    SP_ScenePlanningToolManagerImp* manager = SP_ScenePlanningToolManagerImp::GetInstanceImp();
    // Skipped when there is no manager or no current view.
    if (SP_SceneViewInterface* view = manager ? manager->GetCurrentView() : nullptr)
        view->ClampSceneScroll();
}

} // namespace

// The registry lookups may yield null; GetTrackingCursor then falls back to the arrow.
SP_CanvasZoomTool::SP_CanvasZoomTool()
    : m_zoomInCursor(CursorRegistry_Find(kSP_ZoomToolInCursorId)),
      m_zoomOutCursor(CursorRegistry_Find(kSP_ZoomToolOutCursorId)), m_cursor(m_zoomInCursor)
{
}

NSCursorRef SP_CanvasZoomTool::GetTrackingCursor(SP_ToolContext&, const POINT&)
{
    // The Option state is read again on every call, so the cursor follows the key without a key
    // event.
    m_cursor = SP_ZoomToolOptionHeld() ? m_zoomOutCursor : m_zoomInCursor;
    return m_cursor ? m_cursor : SP_GetArrowCursor();
}

void SP_CanvasZoomTool::ZoomAbout(SP_ToolContext& context, const POINT& point, bool in)
{
    AS_View* view = context.GetViewModel();
    const CGraphicOps* ops = context.GetGraphicOps();
    if (!view || !ops)
        return;
    double nx = 0.0, ny = 0.0;
    SP_ZoomToolNormalise(*ops, point.x, point.y, nx, ny);
    // The zoom step happens between a pan by the point's normalised offset (y negated) and a pan
    // by the opposite amount.
    view->Pan(-nx, ny);
    if (in)
        view->StepZoomIn();
    else
        view->StepZoomOut();
    view->Pan(nx, -ny);
    SP_ZoomToolRefresh();
}

void SP_CanvasZoomTool::ZoomToMarquee(SP_ToolContext& context, const POINT& release)
{
    AS_View* view = context.GetViewModel();
    const CGraphicOps* ops = context.GetGraphicOps();
    if (!view || !ops)
        return;
    // The size comes from the release point, but the centre comes from the last drag point; the
    // integer sum is halved with truncation.
    const double dx = m_downPoint.x - release.x;
    const double dy = m_downPoint.y - release.y;
    double nx = 0.0, ny = 0.0;
    SP_ZoomToolNormalise(*ops, (m_downPoint.x + m_dragPoint.x) / 2, (m_downPoint.y + m_dragPoint.y) / 2, nx, ny);
    view->Pan(-nx, ny);
    // A side of length 0 gives an infinite ratio, so the other side decides.
    const UT_Rect& r = ops->GetViewRect();
    // Only called beyond the click tolerance, so at least one side is non-zero. Example: a 200 ×
    // 100 marquee in an 800 × 600 view gives rx = 4 and ry = 6, so the view zooms by 4 and the
    // whole marquee fits.
    const double rx = dx != 0.0 ? std::fabs(r.Width()) / std::fabs(dx) : INFINITY;
    const double ry = dy != 0.0 ? std::fabs(r.Height()) / std::fabs(dy) : INFINITY;
    view->ZoomBy(std::min(rx, ry));
    SP_ZoomToolRefresh();
}

void SP_CanvasZoomTool::OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double)
{
    m_context = &context;
    m_pressed = 1;
    m_downPoint = m_dragPoint = points[0];
    m_zoomedAtPress = 0;
    // An Option press zooms out at once and is flagged, so the release and the overlay do nothing
    // for this press.
    if (SP_ZoomToolOptionHeld()) {
        ZoomAbout(context, points[0], false);
        m_zoomedAtPress = 1;
    }
    // Kept so the marquee is drawn only in views of the same kind as the one pressed in.
    m_viewAtPress = context.GetViewModel();
    m_eventPoint = points[0];
    m_eventFlags = flags;
}

void SP_CanvasZoomTool::OnDoubleClick(SP_ToolContext& context, uint32_t flags, const POINT* points)
{
    // Each double click is handled as a full click at one point, so it zooms one more step.
    OnButtonDown(context, flags, points, 1.0);
    OnButtonUp(context, flags, points);
}

void SP_CanvasZoomTool::OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float*,
                               int32_t count)
{
    if (count <= 0)
        return;
    m_context = &context;
    m_dragPoint = points[0];
    // The marquee corner uses the first point of the batch; the last point is kept for
    // FinishTracking.
    m_eventPoint = points[count - 1];
    m_eventFlags = flags;
}

void SP_CanvasZoomTool::OnButtonUp(SP_ToolContext& context, uint32_t, const POINT* points)
{
    if (!m_pressed)
        return;
    // Within the tolerance on both axes the press counts as a click, and the Option state at
    // release picks the direction; otherwise it is a marquee.
    if (!m_zoomedAtPress) {
        const POINT point = points[0];
        const int32_t dx = m_downPoint.x - point.x;
        const int32_t dy = m_downPoint.y - point.y;
        if (std::abs(dx) <= kClickTolerance && std::abs(dy) <= kClickTolerance)
            ZoomAbout(context, point, !SP_ZoomToolOptionHeld());
        else
            ZoomToMarquee(context, point);
    }
    m_pressed = 0;
    m_zoomedAtPress = 0;
}

void SP_CanvasZoomTool::FinishTracking()
{
    // An interrupted gesture ends as a release at the last recorded event point.
    if (m_pressed && m_context)
        OnButtonUp(*m_context, m_eventFlags, &m_eventPoint);
}

int32_t SP_CanvasZoomTool::OnKeyDown(SP_ToolContext&, uint16_t keyCode, int32_t, uint32_t)
{
    // Only the Option keys switch the cursor; with our key codes the right
    // arrow (124) is an ordinary key.
    if (keyCode == kSP_ZoomToolOptionKey || keyCode == kSP_ZoomToolRightOptionKey)
        m_cursor = m_zoomOutCursor;
    // Every key is reported as used; the next GetTrackingCursor call can reset the cursor from the
    // key state.
    return 1;
}

void SP_CanvasZoomTool::DrawOverlay(CGraphicOps& ops)
{
    if (!m_pressed || m_zoomedAtPress || !m_viewAtPress || m_viewAtPress->GetViewKind() != ops.GetViewKind())
        return;
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    const int32_t dx = m_downPoint.x - m_dragPoint.x;
    const int32_t dy = m_downPoint.y - m_dragPoint.y;
    // The marquee is grey while it is still within click size, and black once it is a real drag.
    const bool withinClick = std::abs(dx) <= kClickTolerance && std::abs(dy) <= kClickTolerance;
    const CM_RGBA c = ops.ColorFromRGB(withinClick ? 0xA0A0A0u : 0x000000u);
    // The corners are built in device pixels at the depth of the world origin and then mapped back
    // to world space, with an identity model view. The fifth corner closes the strip.
    canvas->SetModelViewMatrix(UT_Matrix4::Identity());
    canvas->Color(VS_Color(c.r, c.g, c.b, c.a));
    const double z = ops.TransformToDevice(UT_Vector3(0.0, 0.0, 0.0)).z;
    const double x0 = m_downPoint.x, y0 = m_downPoint.y, x1 = m_dragPoint.x, y1 = m_dragPoint.y;
    const UT_Vector3 corners[5] = {UT_Vector3(x0, y0, z), UT_Vector3(x1, y0, z), UT_Vector3(x1, y1, z),
                                   UT_Vector3(x0, y1, z), UT_Vector3(x0, y0, z)};
    canvas->BeginLineStrip();
    for (const UT_Vector3& corner : corners)
        canvas->Vertex(ops.TransformToWorld(corner));
    canvas->End();
}
