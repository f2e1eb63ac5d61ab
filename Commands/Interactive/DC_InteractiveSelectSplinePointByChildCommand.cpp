/*
 * Lets a drag on a level hung on a peg edit the peg's motion path at the command's frame.
 * BeginTracking finds the parent peg through the scene-planning composition order, then either
 * takes the path point already at that time or inserts one there, setting m_inserted when it does.
 * MoveTo turns the drag into path space and moves the point live. EndTracking undoes the live edit
 * and records the final point through the history, so the recorded command makes the change
 * itself.
 */
#include "Interactive/DC_InteractiveSelectSplinePointByChildCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Broadcast/AS_ScenePlanningSelection.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CCatmullPoint.h"
#include "MotionPathCommands/DC_AddSplinePointCommand.h"
#include "MotionPathCommands/DC_UpdateSplinePointCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Tools/SP_ToolContext.h"

// m_frame is fixed here, so a drag keeps editing the frame that was current when the command was
// made, even if the current frame changes later.
DC_InteractiveSelectSplinePointByChildCommand::DC_InteractiveSelectSplinePointByChildCommand(
    SPO_SettingsMgr* settings)
    : DC_InteractiveSelectCommand(settings), m_frame(CurrentFrame())
{
}

bool DC_InteractiveSelectSplinePointByChildCommand::WithinPeg() const
{
    if (!m_peg || !m_peg->GetCommon())
        return false;
    // Frames count from the peg's start: with start 10 and length 5, frames 10 to 14 qualify (r
    // from 0 to 4) and frame 15 does not.
    const int32_t r = m_frame - m_peg->GetStartFrame();
    return r >= 0 && r < m_peg->GetPegLength();
}

void DC_InteractiveSelectSplinePointByChildCommand::BeginTracking(CAnimationSetObj* document,
                                                                  AS_DopeSheetLevelObj* level)
{
    SetDocument(document);
    m_pointIndex = -1;
    m_inserted = 0;
    m_peg = nullptr;
    const AS_ScenePlanningSelection& selection = AS_GetScenePlanningSelection();
    AS_SPCompositionOrder* order = selection.compositionOrder ? selection.compositionOrder() : nullptr;
    if (order && level)
        m_peg = dynamic_cast<AS_PegLevelObj*>(order->GetNodeLevel(order->GetParentNodeOfKey(level->GetLevelId())));
    if (WithinPeg()) {
        CCatmullCurve& path = *m_peg->GetCommon()->GetPath();
        const double r = m_frame - m_peg->GetStartFrame();
        m_pathPosition = m_peg->GetPathPositionAt(m_frame);
        if (path.HasPointAtTime(r)) {
            m_pointIndex = path.FindPointAtTime(r);
        } else {
            // AddPoint writes the new index into m_pointIndex; a negative index means nothing was
            // added, and MoveTo and EndTracking then leave the path alone.
            path.AddPoint(m_pathPosition, r, m_pointIndex, true);
            m_inserted = m_pointIndex >= 0 ? 1 : 0;
        }
    }
    C3DPoint start;
    AS_PegLevelObj::GetLevelPosition(level, start);
    SetStart(start);
    m_current = start;
    m_dragged = m_pathPosition;
    SetTracking(1);
    SetMoved(0);
}

void DC_InteractiveSelectSplinePointByChildCommand::MoveTo(const C3DPoint& p)
{
    if (!WithinPeg() || m_pointIndex < 0)
        return;
    const C3DPoint& start = GetStartPosition();
    // The delta is measured from the level's start, turned by the peg's matrix at the frame, and
    // added to the path position rather than to the level's position.
    const UT_Vector3 d(double(p.GetX()) - start.GetX(), double(p.GetY()) - start.GetY(),
                       double(p.GetZ()) - start.GetZ());
    const UT_Vector3 v = m_peg->GetMatrixAt(m_frame).TransformVector(d);
    m_dragged = C3DPoint(m_pathPosition.GetX() + v.x, m_pathPosition.GetY() + v.y, m_pathPosition.GetZ() + v.z);
    double time = 0.0;
    m_peg->GetCommon()->GetPath()->MovePoint(m_pointIndex, m_dragged, time);
    m_current = p;
    BroadcastChange(m_peg, AS_DopeSheetUpdateData::kPegChanged);
    SetMoved(1);
}

void DC_InteractiveSelectSplinePointByChildCommand::EndTracking(const SP_ToolContext& context)
{
    if (!m_peg || !m_peg->GetCommon()) {
        SetTracking(0);
        return;
    }
    CCatmullCurve& path = *m_peg->GetCommon()->GetPath();
    // The live edit is undone before recording, so the history command starts from the path as it
    // was; an inserted point is removed even when nothing is recorded.
    if (m_inserted)
        path.RemovePoint(m_pointIndex);
    UT_UndoRedoManager* history = HistoryOf(context);
    if (history && HasMoved() && m_pointIndex >= 0 && Differs(m_current, GetStartPosition())) {
        CAnimationSetObj* document = DocumentOf(context);
        const int32_t sceneId = CurrentSceneId(context);
        // The point shown while dragging is what is recorded: the dragged
        // level's own position is in its parent's coordinates, not the path's.
        if (m_inserted) {
            CCatmullPoint point;
            point.SetPosition(m_dragged);
            DC_AddSplinePointCommand add(document, m_peg->GetLevelId(), point, m_frame, 1, sceneId);
            history->Execute(add, DC_AddSplinePointCommand::GetTitle().c_str());
        } else {
            double time = 0.0;
            // Putting the point back at its begin position lets the move command apply the drag
            // itself.
            path.MovePoint(m_pointIndex, m_pathPosition, time);
            DC_SplinePointData d;
            d.index = m_pointIndex;
            d.point = m_dragged;
            DC_UpdateSplinePointCommand move(document, m_peg->GetLevelId(), DC_UpdateSplinePointCommand::kMove, 0, &d,
                                             sceneId);
            history->Execute(move, move.GetTitle().c_str());
        }
    }
    m_inserted = 0;
    SetMoved(0);
    SetTracking(0);
}
