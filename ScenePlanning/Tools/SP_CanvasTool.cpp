/*
 * Gives canvas tools their default behaviour. Every cursor query answers with the arrow, and
 * frame-tick and spline-point picks fall back to a pick of their peg. UpdateCursor gets the mouse
 * position from the tool manager and passes it to the tracking cursor. NotifySelectionChanged
 * sends the selection kind held by the selection singleton to its observers.
 */
#include "Tools/SP_CanvasTool.h"

#include "Cursors/SP_Cursors.h"
#include "Selection/SP_SelectionManager.h"
#include "Tools/SP_ScenePlanningToolManager.h"
#include "Tools/SP_ToolContext.h"
#include "Types/WinRect.h"

NSCursorRef SP_CanvasTool::GetTrackingCursor(SP_ToolContext&, const POINT&) { return SP_GetArrowCursor(); }

NSCursorRef SP_CanvasTool::UpdateCursor(SP_ToolContext& context, SP_PickableObject*)
{
    // Without a current view the point is meaningless; the default tracking
    // cursor ignores it.
    POINT point{0, 0};
    // With no tool manager the point stays at (0, 0).
    if (SP_ScenePlanningToolManager* manager = context.GetToolManager())
        manager->GetMouseLocationInCurrentView(point);
    return GetTrackingCursor(context, point);
}

// The frame and index are dropped, so a tool that overrides only OnPickPegLevel also reacts to
// ticks and spline points of that peg.
void SP_CanvasTool::OnPickFrameTick(AS_PegLevelObj* peg, int32_t) { OnPickPegLevel(peg); }
void SP_CanvasTool::OnPickSplinePoint(AS_PegLevelObj* peg, int32_t) { OnPickPegLevel(peg); }

NSCursorRef SP_CanvasTool::CursorForHandle(int32_t) { return SP_GetArrowCursor(); }
NSCursorRef SP_CanvasTool::CursorForCameraLevel(AS_CameraLevelObj*) { return SP_GetArrowCursor(); }
NSCursorRef SP_CanvasTool::CursorForPegLevel(AS_PegLevelObj*, int32_t) { return SP_GetArrowCursor(); }
NSCursorRef SP_CanvasTool::CursorForDrawingLevel(AS_BaseLevelElement*) { return SP_GetArrowCursor(); }
NSCursorRef SP_CanvasTool::CursorForLinkLevel(AS_MediaLinkLevelObj*) { return SP_GetArrowCursor(); }
NSCursorRef SP_CanvasTool::CursorForFrameTick(AS_PegLevelObj*, int32_t) { return SP_GetArrowCursor(); }
NSCursorRef SP_CanvasTool::CursorForSplinePoint(AS_PegLevelObj*, int32_t) { return SP_GetArrowCursor(); }

void SP_CanvasTool::NotifySelectionChanged()
{
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    // The kind is read from the same singleton at the moment of the call, so observers see the
    // selection as it is now.
    selection.NotifyObservers(SP_SelectionMgrObserverData{0, selection.GetSelectionKind()});
}
