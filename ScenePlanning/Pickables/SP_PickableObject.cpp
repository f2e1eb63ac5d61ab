/*
 * Each pickable kind forwards a pick to the tool operation for what it wraps, and asks the same
 * tool for its cursor. With a null tool nothing is picked and the cursor is the arrow. Media links
 * share the drawing-level pick but have their own cursor, frame points split on whether an element
 * is set, and ghost splines react only for tools that follow ghost paths.
 */
#include "Pickables/SP_PickableObject.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Cursors/SP_Cursors.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Tools/SP_CanvasTool.h"

void SP_PickableCameraLevelObj::DispatchPick(SP_CanvasTool* tool)
{
    if (tool)
        tool->OnPickCameraLevel(m_camera);
}

NSCursorRef SP_PickableCameraLevelObj::CursorFor(SP_CanvasTool* tool)
{
    return tool ? tool->CursorForCameraLevel(m_camera) : SP_GetArrowCursor();
}

AS_DopeSheetLevelObj* SP_PickableCameraLevelObj::GetLevel() const { return m_camera; }

void SP_PickablePegLevelObj::DispatchPick(SP_CanvasTool* tool)
{
    if (tool)
        tool->OnPickPegLevel(m_peg);
}

NSCursorRef SP_PickablePegLevelObj::CursorFor(SP_CanvasTool* tool)
{
    // The cursor query also receives the part (0 motion path, 1 pivot path), while the pick passes
    // only the peg.
    return tool ? tool->CursorForPegLevel(m_peg, m_part) : SP_GetArrowCursor();
}

AS_DopeSheetLevelObj* SP_PickablePegLevelObj::GetLevel() const { return m_peg; }

void SP_PickableDrawingLevelObj::DispatchPick(SP_CanvasTool* tool)
{
    if (tool)
        tool->OnPickDrawingLevel(m_element);
}

NSCursorRef SP_PickableDrawingLevelObj::CursorFor(SP_CanvasTool* tool)
{
    return tool ? tool->CursorForDrawingLevel(m_element) : SP_GetArrowCursor();
}

AS_DopeSheetLevelObj* SP_PickableDrawingLevelObj::GetLevel() const { return m_element; }

void SP_PickableLinkLevelObj::DispatchPick(SP_CanvasTool* tool)
{
    // Picked through the same operation as a drawing element; only the cursor differs.
    if (tool)
        tool->OnPickDrawingLevel(m_link);
}

NSCursorRef SP_PickableLinkLevelObj::CursorFor(SP_CanvasTool* tool)
{
    return tool ? tool->CursorForLinkLevel(m_link) : SP_GetArrowCursor();
}

AS_DopeSheetLevelObj* SP_PickableLinkLevelObj::GetLevel() const { return m_link; }

void SP_PickableFramePointObj::DispatchPick(SP_CanvasTool* tool)
{
    if (!tool)
        return;
    // With an element the point is a ghost of that element. Without one it is the tick of m_frame.
    // Both cases use the frame-tick cursor.
    if (m_element)
        tool->OnPickGhost(m_peg, m_element);
    else
        tool->OnPickFrameTick(m_peg, m_frame);
}

NSCursorRef SP_PickableFramePointObj::CursorFor(SP_CanvasTool* tool)
{
    return tool ? tool->CursorForFrameTick(m_peg, m_frame) : SP_GetArrowCursor();
}

void SP_PickableSplinePointObj::DispatchPick(SP_CanvasTool* tool)
{
    if (tool)
        tool->OnPickSplinePoint(m_peg, m_index);
}

NSCursorRef SP_PickableSplinePointObj::CursorFor(SP_CanvasTool* tool)
{
    return tool ? tool->CursorForSplinePoint(m_peg, m_index) : SP_GetArrowCursor();
}

void SP_PickableGhostSpline::DispatchPick(SP_CanvasTool* tool)
{
    // Tools that do not follow ghost paths ignore the pick, and their cursor stays the arrow.
    if (tool && tool->FollowsGhostPaths())
        tool->OnPickGhost(m_peg, m_element);
}

NSCursorRef SP_PickableGhostSpline::CursorFor(SP_CanvasTool* tool)
{
    return tool && tool->FollowsGhostPaths() ? SP_GetSizeAllCursor() : SP_GetArrowCursor();
}
