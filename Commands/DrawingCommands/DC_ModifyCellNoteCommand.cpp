/*
 * Replaces the note of the current cell of a drawing level and returns a command of the same kind
 * holding the old note as its undo.
 */
#include "DrawingCommands/DC_ModifyCellNoteCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawings/AS_DrawingLevelObj.h"

DC_ModifyCellNoteCommand::DC_ModifyCellNoteCommand(CAnimationSetObj* animationSet, const UT_String& note,
                                                   const AS_DopeSheetCellIterator& cells, int32_t scenePlanning,
                                                   const int32_t& sceneId)
    : DC_Command(animationSet, 1, scenePlanning, sceneId), m_note(note), m_cells(cells)
{
}

void DC_ModifyCellNoteCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_ModifyCellNoteCommand::Execute()
{
    UT_String kept;
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_cells.GetLevel());
    const int32_t frame = m_cells.GetFrame();
    // Only a cell that exists has a note; other levels are left alone.
    if (level && frame >= 0 && frame < level->GetCellCount()) {
        // kept stays empty when the cell is skipped, so the inverse then carries an empty note.
        kept = level->GetCellNote(frame);
        level->SetCellNote(frame, m_note);
    }
    // Notifies even when nothing changed, passing the level, which is null for a non-drawing
    // level.
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyCellRangeChanged(nullptr, AS_DopeSheetUpdateData::kCellNoteChanged, -1, -1, -1, level,
                                         m_cells);
    return std::make_unique<DC_ModifyCellNoteCommand>(GetAnimationSet(), kept, m_cells, IsScenePlanning(),
                                                      GetSceneId());
}
