/*
 * Drags one selected point of a peg's motion path. BeginTracking takes the point's position as the
 * start. MoveTo moves the path point live and broadcasts a path-point change. EndTracking puts the
 * point back at the start and records the final position as one move through the history.
 */
#include "Interactive/DC_InteractiveSelectSplinePointCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Curves/CCatmullCurve.h"
#include "MotionPathCommands/DC_UpdateSplinePointCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Tools/SP_ToolContext.h"

void DC_InteractiveSelectSplinePointCommand::BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level)
{
    m_peg = dynamic_cast<AS_PegLevelObj*>(level);
    SetDocument(document);
    // Without a point the start is left unset, and neither MoveTo nor EndTracking touches the
    // path.
    if (m_point) {
        SetStart(C3DPoint(m_point->GetX(), m_point->GetY(), m_point->GetZ()));
        m_current = GetStartPosition();
    }
    SetTracking(1);
    SetMoved(0);
}

void DC_InteractiveSelectSplinePointCommand::MoveTo(const C3DPoint& p)
{
    CCatmullCurve* path = m_peg && m_peg->GetCommon() ? m_peg->GetCommon()->GetPath() : nullptr;
    if (!path || !m_point)
        return;
    m_current = p;
    double time = 0.0;
    path->MovePoint(m_point->GetIndex(), p, time);
    BroadcastChange(m_peg, AS_DopeSheetUpdateData::kPathPointChanged);
    SetMoved(1);
}

void DC_InteractiveSelectSplinePointCommand::EndTracking(const SP_ToolContext& context)
{
    CCatmullCurve* path = m_peg && m_peg->GetCommon() ? m_peg->GetCommon()->GetPath() : nullptr;
    UT_UndoRedoManager* history = HistoryOf(context);
    if (path && m_point && history && HasMoved() && Differs(m_current, GetStartPosition())) {
        double time = 0.0;
        // Restoring the start first lets the recorded move command apply the change itself;
        // otherwise the path would already hold the end position when the command runs.
        path->MovePoint(m_point->GetIndex(), GetStartPosition(), time);
        DC_SplinePointData d;
        d.index = m_point->GetIndex();
        d.point = m_current;
        DC_UpdateSplinePointCommand move(DocumentOf(context), m_peg->GetLevelId(), DC_UpdateSplinePointCommand::kMove,
                                         0, &d, CurrentSceneId(context));
        history->Execute(move, move.GetTitle().c_str());
    }
    SetMoved(0);
    SetTracking(0);
}
