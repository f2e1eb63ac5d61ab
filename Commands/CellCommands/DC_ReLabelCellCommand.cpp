/*
 * Relabels one cell of a drawing level and returns its undo. Execute chooses the inverse before
 * changing anything. It relabels from m_newLabel back to m_oldLabel, or removes the cell when the
 * old label is empty. That inverse is wrapped with a DC_DrawingLevelsUndo mark taken before the
 * change.
 */
#include "CellCommands/DC_ReLabelCellCommand.h"

#include "Base/DC_DrawingLevelsUndo.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Drawings/AS_DrawingLevelObj.h"

DC_ReLabelCellCommand::DC_ReLabelCellCommand(CAnimationSetObj* animationSet, int32_t notify,
                                             const AS_DopeSheetCellIterator& cells, const UT_String& oldLabel,
                                             const UT_String& newLabel, const DS_CellRange& options,
                                             int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_options(options),
      m_oldLabel(oldLabel), m_newLabel(newLabel)
{
}

void DC_ReLabelCellCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_ReLabelCellCommand::Execute()
{
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_cells.GetLevel());
    if (!level)
        return nullptr;
    // The drawing of the new label may be made here: the undo takes it back.
    auto mark = std::make_unique<DC_DrawingLevelsUndo>(GetAnimationSet(), GetSceneId());
    std::unique_ptr<UT_Command> inverse;
    // The inverse swaps the two labels, so executing it returns a command that swaps them back
    // again.
    if (!m_oldLabel.IsEmpty())
        inverse = std::make_unique<DC_ReLabelCellCommand>(GetAnimationSet(), GetNotify(), m_cells, m_newLabel,
                                                          m_oldLabel, m_options, IsScenePlanning(), GetSceneId());
    else
        inverse = std::make_unique<DC_RemoveCellsCommand>(GetAnimationSet(), GetNotify(), m_cells, m_options,
                                                          IsScenePlanning(), GetSceneId());
    const int32_t frame = m_cells.GetFrame();
    // The note belongs to the cell, not to the drawing it shows.
    const UT_String note = level->GetCellNote(frame);
    level->SetCellDrawing(m_newLabel, frame);
    // The note is written back only when the frame still lies within the level's cells after the
    // change.
    if (frame < level->GetCellCount())
        level->SetCellNote(frame, note);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kCellRelabelled, -1, -1, -1, level,
                                     level->GetCellKey(frame), m_cells);
    return DC_DrawingLevelsUndo::Around(std::move(mark), std::move(inverse));
}
