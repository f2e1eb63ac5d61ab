/*
 * Empties the content of the drawings the cells show and returns an un-clear command as its undo.
 * Execute lists the cells with DC_DrawingCellsOf and builds the inverse while the contents are
 * still there, because the inverse writes its snapshot in its constructor. It then clears each
 * listed cell, notifying once per cell and once at the end.
 */
#include "DrawingCommands/DC_ClearDrawingCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "DrawingCommands/DC_DrawingSnapshot.h"
#include "DrawingCommands/DC_UnClearDrawingCommand.h"

DC_ClearDrawingCommand::DC_ClearDrawingCommand(CAnimationSetObj* animationSet, int32_t notify,
                                               const AS_DopeSheetCellIterator& cells, int32_t scenePlanning,
                                               const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells)
{
}

void DC_ClearDrawingCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindToSheetOrder(m_cells);
}

std::unique_ptr<UT_Command> DC_ClearDrawingCommand::Execute()
{
    // Only a single cell on a non-drawing level gives no work; a range runs and returns an inverse
    // even when it lists no cell.
    const auto visited = DC_DrawingCellsOf(m_cells);
    if (m_cells.IsDefaultRange() && visited.empty())
        return nullptr;
    auto inverse = std::make_unique<DC_UnClearDrawingCommand>(GetAnimationSet(), GetNotify(), m_cells,
                                                              IsScenePlanning(), GetSceneId());
    AS_DopeSheetNotifProxy* notifier = Notifier();
    for (const auto& [level, frame] : visited) {
        level->ClearDrawingAt(frame);
        // The scene id is sent only when the iterator has a scene, else -1.
        if (notifier)
            notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kDrawingClearedOrRemoved,
                                         m_cells.GetScene() ? GetSceneId() : -1, level->GetLevelId(),
                                         level->GetCellKey(frame), nullptr, 0, m_cells);
    }
    if (notifier)
        notifier->NotifyCellsChanged(nullptr, AS_DopeSheetUpdateData::kDrawingCleared, -1, -1, -1, nullptr, 0,
                                     m_cells);
    return inverse;
}
