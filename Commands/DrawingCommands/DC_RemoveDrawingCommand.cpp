/*
 * Removes the drawing of the current cell and returns an un-remove command as its undo.
 */
#include "DrawingCommands/DC_RemoveDrawingCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "DrawingCommands/DC_UnRemoveDrawingCommand.h"

DC_RemoveDrawingCommand::DC_RemoveDrawingCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                 const AS_DopeSheetCellIterator& cells, int32_t scenePlanning,
                                                 const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells)
{
}

void DC_RemoveDrawingCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindToSheetOrder(m_cells);
}

std::unique_ptr<UT_Command> DC_RemoveDrawingCommand::Execute()
{
    // Built first because its constructor snapshots the drawing's name, key, content and lock and
    // the cell note, all of which removal erases.
    auto inverse = std::make_unique<DC_UnRemoveDrawingCommand>(GetAnimationSet(), GetNotify(), m_cells,
                                                               IsScenePlanning(), GetSceneId());
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_cells.GetLevel());
    // A non-drawing level changes nothing but still returns the inverse.
    if (!level)
        return inverse;
    const int32_t frame = m_cells.GetFrame();
    AS_DopeSheetDrawingObj* drawing = level->GetDrawingAt(frame);
    // key is -1 when the cell shows no drawing; RemoveDrawingAt and the second notice still run
    // then.
    const int32_t key = drawing ? drawing->GetKey() : -1;
    AS_DopeSheetNotifProxy* notifier = Notifier();
    // This notice goes out while the drawing is still in the level; the one after removal goes out
    // even for an empty cell.
    if (drawing && notifier)
        notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kDrawingRemoved, GetSceneId(),
                                     level->GetLevelId(), key, level, 0, m_cells);
    level->RemoveDrawingAt(frame);
    if (notifier)
        notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kDrawingClearedOrRemoved, GetSceneId(),
                                     level->GetLevelId(), key, level, 0, m_cells);
    return inverse;
}
