/*
 * Moves a drawing element during a select-tool drag and records the move as one undoable step.
 * BeginTracking saves the start position and the peg ghost, which is the auxiliary point. MoveTo
 * writes each new position into the element and marks the drag as moved. EndTracking restores both
 * saved values and runs a combined position-and-ghost update through the history.
 */
#include "Interactive/DC_InteractiveSelectElementCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Commands/UT_ComplexCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Tools/SP_ToolContext.h"

void DC_InteractiveSelectElementCommand::BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level)
{
    m_element = dynamic_cast<AS_BaseLevelElement*>(level);
    SetDocument(document);
    if (m_element) {
        SetStart(C3DPoint(m_element->GetPositionEW(), m_element->GetPositionNS(), m_element->GetPositionFB()));
        // The ghost is saved alongside the position because the recorded step carries both.
        SetStartGhost(m_element->GetAuxiliaryPoint());
    }
    SetTracking(1);
    SetMoved(0);
}

void DC_InteractiveSelectElementCommand::MoveTo(const C3DPoint& p)
{
    if (!m_element)
        return;
    m_element->SetPositionEW(p.GetX());
    m_element->SetPositionNS(p.GetY());
    m_element->SetPositionFB(p.GetZ());
    BroadcastChange(m_element, AS_DopeSheetUpdateData::kElementChanged);
    SetMoved(1);
}

void DC_InteractiveSelectElementCommand::EndTracking(const SP_ToolContext& context)
{
    UT_UndoRedoManager* history = HistoryOf(context);
    if (m_element && HasMoved() && history) {
        const C3DPoint position(m_element->GetPositionEW(), m_element->GetPositionNS(), m_element->GetPositionFB());
        const C3DPoint ghost = m_element->GetAuxiliaryPoint();
        const C3DPoint& start = GetStartPosition();
        // Both values go back to their start before the commands run, so each command sees the
        // start as the state to return to on undo.
        m_element->SetPositionEW(start.GetX());
        m_element->SetPositionNS(start.GetY());
        m_element->SetPositionFB(start.GetZ());
        m_element->SetAuxiliaryPoint(GetStartGhost());
        CAnimationSetObj* document = DocumentOf(context);
        const int32_t id = m_element->GetLevelId(), sceneId = CurrentSceneId(context);
        DC_ElementChangeData moved, ghosted;
        moved.x = position.GetX(), moved.y = position.GetY(), moved.z = position.GetZ();
        ghosted.x = ghost.GetX(), ghosted.y = ghost.GetY(), ghosted.z = ghost.GetZ();
        // Both updates sit in one complex command, so a single undo reverts the position and the
        // ghost together.
        UT_ComplexCommand both;
        both.Add(std::make_unique<DC_UpdateElementCommand>(document, id, DC_UpdateElementCommand::kPosition, moved,
                                                           sceneId));
        both.Add(std::make_unique<DC_UpdateElementCommand>(document, id, DC_UpdateElementCommand::kPegGhost, ghosted,
                                                           sceneId));
        history->Execute(both, "DrawingMove");
        SetMoved(0);
    }
    SetTracking(0);
}
