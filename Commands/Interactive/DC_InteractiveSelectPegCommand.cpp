/*
 * Drags a peg, or a level hung on it, with the select tool and records the result as one undoable
 * step. With no child picked, the peg's offset follows the mouse. With a child, the mouse moves
 * the child's peg ghost, clamped to the child's scene bounds, or with Alt held the child's own
 * position. BeginTracking saves whatever the drag can change, MoveTo edits it live, and
 * EndTracking puts the saved values back before running the matching update command.
 */
#include "Interactive/DC_InteractiveSelectPegCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Commands/UT_UndoRedoManager.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "Geometry/UT_Rect.h"
#include "Levels/AS_BaseLevelElement.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Tools/SP_ToolContext.h"

#include <algorithm>

namespace {

C3DPoint DC_InteractiveSelectPegCommandPositionOf(const AS_BaseLevelElement& e)
{
    return C3DPoint(e.GetPositionEW(), e.GetPositionNS(), e.GetPositionFB());
}

} // namespace

void DC_InteractiveSelectPegCommand::BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level)
{
    m_peg = dynamic_cast<AS_PegLevelObj*>(level);
    SetDocument(document);
    SetMoved(0);
    // m_child, read here, decides which of the two start states is saved.
    if (m_peg && !m_child) {
        m_startEW = m_peg->GetOffsetEW();
        m_startNS = m_peg->GetOffsetNS();
        m_startFB = m_peg->GetOffsetFB();
        SetStart(C3DPoint(m_startEW, m_startNS, m_startFB));
    } else if (m_peg) {
        m_savedGhost = m_child->GetAuxiliaryPoint();
        m_savedChildPosition = DC_InteractiveSelectPegCommandPositionOf(*m_child);
        const UT_Vector3 ghost(m_savedGhost.GetX(), m_savedGhost.GetY(), m_savedGhost.GetZ());
        // The start is the ghost carried through the child's transform into scene space.
        // m_childOffset keeps the child's position minus that point: a position of (5, 2, 0) with
        // the ghost at (3, 1, 0) gives (2, 1, 0), so an Alt drag keeps the level at that distance
        // from the mouse.
        const UT_Vector3 start = m_child->GetTransform().TransformPoint(ghost);
        SetStart(C3DPoint(start.x, start.y, start.z));
        m_childOffset = C3DPoint(m_savedChildPosition.GetX() - start.x, m_savedChildPosition.GetY() - start.y,
                                 m_savedChildPosition.GetZ() - start.z);
    }
    SetTracking(1);
}

void DC_InteractiveSelectPegCommand::MoveTo(const C3DPoint& p)
{
    if (!m_peg)
        return;
    if (!m_child) {
        m_peg->SetOffsetEW(p.GetX());
        m_peg->SetOffsetNS(p.GetY());
        m_peg->SetOffsetFB(p.GetZ());
    } else if (!m_altHeld) {
        const UT_Matrix4 m = m_child->GetTransform();
        UT_Matrix4 inverse;
        inverse.SetInverse(m);
        const UT_Rect bounds = m_child->GetSceneBoundsAt(CurrentFrame(), m);
        // Each axis is clamped between the smaller and larger edge of the child's bounds at the
        // current frame, so the ghost stays over the drawing. The point is then mapped back
        // through the inverse transform at the child's depth.
        const double x = std::clamp<double>(p.GetX(), std::min(bounds.x0, bounds.x1), std::max(bounds.x0, bounds.x1));
        const double y = std::clamp<double>(p.GetY(), std::min(bounds.y0, bounds.y1), std::max(bounds.y0, bounds.y1));
        const UT_Vector3 ghost = inverse.TransformPoint(UT_Vector3(x, y, m_child->GetPositionFB()));
        m_child->SetAuxiliaryPoint(C3DPoint(ghost.x, ghost.y, ghost.z));
    } else {
        // Only east-west and north-south move; the child's depth stays as it was.
        m_child->SetPositionEW(p.GetX() + m_childOffset.GetX());
        m_child->SetPositionNS(p.GetY() + m_childOffset.GetY());
    }
    BroadcastChange(m_peg, AS_DopeSheetUpdateData::kPegChanged);
    SetMoved(1);
}

void DC_InteractiveSelectPegCommand::EndTracking(const SP_ToolContext& context)
{
    // A drag with no move, or with no history, records nothing and leaves the live state as it is.
    if (m_peg && HasMoved() && HistoryOf(context)) {
        if (!m_child)
            RecordPeg(context);
        else
            RecordChild(context);
    }
    SetTracking(0);
}

void DC_InteractiveSelectPegCommand::RecordPeg(const SP_ToolContext& context)
{
    DC_PegChangeData d;
    d.x = m_peg->GetOffsetEW();
    d.y = m_peg->GetOffsetNS();
    d.z = m_peg->GetOffsetFB();
    m_peg->SetOffsetEW(m_startEW);
    m_peg->SetOffsetNS(m_startNS);
    m_peg->SetOffsetFB(m_startFB);
    DC_UpdatePegCommand move(DocumentOf(context), m_peg->GetLevelId(), DC_UpdatePegCommand::kPosition, d,
                             CurrentSceneId(context));
    HistoryOf(context)->Execute(move, move.GetTitle().c_str());
}

void DC_InteractiveSelectPegCommand::RecordChild(const SP_ToolContext& context)
{
    DC_ElementChangeData d;
    int32_t kind = DC_UpdateElementCommand::kPegGhost;
    if (m_altHeld) {
        // With Alt the level itself moved: that is what undo must give back.
        kind = DC_UpdateElementCommand::kPosition;
        const C3DPoint position = DC_InteractiveSelectPegCommandPositionOf(*m_child);
        d.x = position.GetX(), d.y = position.GetY(), d.z = position.GetZ();
        m_child->SetPositionEW(m_savedChildPosition.GetX());
        m_child->SetPositionNS(m_savedChildPosition.GetY());
        m_child->SetPositionFB(m_savedChildPosition.GetZ());
    } else {
        const C3DPoint ghost = m_child->GetAuxiliaryPoint();
        d.x = ghost.GetX(), d.y = ghost.GetY(), d.z = ghost.GetZ();
        m_child->SetAuxiliaryPoint(m_savedGhost);
    }
    DC_UpdateElementCommand move(DocumentOf(context), m_child->GetLevelId(), kind, d, CurrentSceneId(context));
    HistoryOf(context)->Execute(move, move.GetTitle().c_str());
}
