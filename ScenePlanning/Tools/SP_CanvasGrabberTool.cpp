/*
 * Pans the scene view with the pointer and the arrow keys. A press records the point and switches
 * to the grabbing cursor. Each drag pans the context's view model by the pointer's move since the
 * previous event, and button-up restores the open hand. After every pan, the tool manager's
 * current view clamps its scroll. FinishTracking replays the last recorded event as a button-up
 * while a press is still open.
 */
#include "Tools/SP_CanvasGrabberTool.h"

#include "Cursors/CursorRegistry.h"
#include "Cursors/SP_Cursors.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"
#include "Tools/SP_SceneViewInterface.h"
#include "Tools/SP_ToolContext.h"
#include "View/CGraphicOps.h"
#include "Views/AS_View.h"

namespace {

constexpr uint32_t kSP_GrabberToolOpenHandCursorId = 7028;
constexpr uint32_t kSP_GrabberToolGrabbingCursorId = 7026;
constexpr uint16_t kSP_GrabberToolLeft = 123;
constexpr uint16_t kSP_GrabberToolRight = 124;
constexpr uint16_t kSP_GrabberToolDown = 125;
constexpr uint16_t kSP_GrabberToolUp = 126;

// Clamping goes to the manager's current view, not to the context's view, and is skipped when
// either the manager or its view is missing.
void SP_GrabberToolRefresh()
{
    SP_ScenePlanningToolManagerImp* manager = SP_ScenePlanningToolManagerImp::GetInstanceImp();
    if (SP_SceneViewInterface* view = manager ? manager->GetCurrentView() : nullptr)
        view->ClampSceneScroll();
}

} // namespace

SP_CanvasGrabberTool::SP_CanvasGrabberTool()
    : m_openHandCursor(CursorRegistry_Find(kSP_GrabberToolOpenHandCursorId)),
      m_grabbingCursor(CursorRegistry_Find(kSP_GrabberToolGrabbingCursorId))
{
    m_cursor = m_openHandCursor;
}

NSCursorRef SP_CanvasGrabberTool::GetTrackingCursor(SP_ToolContext&, const POINT&)
{
    return m_cursor ? m_cursor : SP_GetArrowCursor();
}

void SP_CanvasGrabberTool::OnButtonDown(SP_ToolContext& context, uint32_t flags, const POINT* points, double)
{
    m_context = &context;
    m_previous = points[0];
    m_cursor = m_grabbingCursor;
    m_pressed = 1;
    m_eventPoint = points[0];
    m_eventFlags = flags;
}

void SP_CanvasGrabberTool::OnDrag(SP_ToolContext& context, uint32_t flags, const POINT* points, const float*,
                                  int32_t count)
{
    if (count <= 0)
        return;
    m_context = &context;
    AS_View* view = context.GetViewModel();
    const CGraphicOps* ops = context.GetGraphicOps();
    const POINT p = points[0];
    if (view && ops) {
        const UT_Rect& r = ops->GetViewRect();
        // Offsets are in half-view units: in a view 800 wide, a 40-pixel move right pans by 40 /
        // 400 = 0.1, and the y term has its sign reversed (previous minus current).
        view->Pan((p.x - m_previous.x) / (r.Width() * 0.5), (m_previous.y - p.y) / (r.Height() * 0.5));
        SP_GrabberToolRefresh();
    }
    // m_previous advances even when no pan happened, so a later drag does not jump by the skipped
    // distance.
    m_previous = p;
    // Panning uses the first point, but the last point is what FinishTracking replays.
    m_eventPoint = points[count - 1];
    m_eventFlags = flags;
}

void SP_CanvasGrabberTool::OnButtonUp(SP_ToolContext&, uint32_t, const POINT*)
{
    m_cursor = m_openHandCursor;
    m_pressed = 0;
}

void SP_CanvasGrabberTool::FinishTracking()
{
    // A button-up is synthesized only while pressed and after some event has set the context.
    if (m_pressed && m_context)
        OnButtonUp(*m_context, m_eventFlags, &m_eventPoint);
}

int32_t SP_CanvasGrabberTool::OnKeyDown(SP_ToolContext& context, uint16_t keyCode, int32_t, uint32_t)
{
    double dx = 0.0, dy = 0.0;
    // Right and Up give a pan of -0.25, Left and Down +0.25; any other key returns 0 and leaves
    // the view untouched.
    switch (keyCode) {
    case kSP_GrabberToolRight: dx = -0.25; break;
    case kSP_GrabberToolLeft: dx = 0.25; break;
    case kSP_GrabberToolDown: dy = 0.25; break;
    case kSP_GrabberToolUp: dy = -0.25; break;
    default: return 0;
    }
    if (AS_View* view = context.GetViewModel())
        view->Pan(dx, dy);
    // The scroll is clamped even when the context has no view model.
    SP_GrabberToolRefresh();
    return 1;
}
