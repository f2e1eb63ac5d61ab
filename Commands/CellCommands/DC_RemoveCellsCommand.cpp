/*
 * Removes cells over a selection and returns a command that adds them back. Execute first writes a
 * snapshot of the selection with DC_WriteCellSnapshot, and gives up without changing anything when
 * that fails. It then builds the DC_AddCellsCommand inverse around the snapshot, using insert
 * options derived from the removal options. Only after that does it remove the cells, column by
 * column, through the helper.
 */
#include "CellCommands/DC_RemoveCellsCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_AddCellsCommand.h"
#include "CellCommands/DC_CellOptions.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Files/CMemFile.h"

namespace {

void DC_RemoveCellsCommandRemove(AS_DopeSheetLevelObj* level, int32_t frame, int32_t count, int32_t removal)
{
    // A column with no level is passed over.
    if (!level)
        return;
    auto* drawing = dynamic_cast<AS_DrawingLevelObj*>(level);
    // Only drawing levels can be emptied in place. Any other level deletes its cells even in mode
    // 1.
    if (drawing && removal == 1)
        drawing->ClearCells(frame, count);
    else
        level->DeleteCells(frame, count);
}

} // namespace

DC_RemoveCellsCommand::DC_RemoveCellsCommand(CAnimationSetObj* animationSet, int32_t notify,
                                             const AS_DopeSheetCellIterator& cells, const DS_CellRange& options,
                                             int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_options(options)
{
}

void DC_RemoveCellsCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_RemoveCellsCommand::Execute()
{
    // The snapshot is taken before any change, because the inverse must hold the cells as they
    // were.
    std::unique_ptr<CMemFile> snapshot = DC_WriteCellSnapshot(m_cells);
    if (!snapshot)
        return nullptr;
    auto inverse = std::make_unique<DC_AddCellsCommand>(GetAnimationSet(), GetNotify(), m_cells, std::move(snapshot),
                                                        DC_InsertOptionsUndoingRemoval(m_options), IsScenePlanning(),
                                                        GetSceneId());
    AS_DopeSheetCellIterator cells = m_cells;
    if (cells.IsDefaultRange()) {
        DC_RemoveCellsCommandRemove(cells.GetLevel(), cells.GetFrame(), 1, m_options.removal);
    } else {
        cells.GoToRangeStart();
        // The frame bounds are inclusive, so frames 2 to 5 remove 4 cells from each column.
        const int32_t count = cells.GetRangeEnd().frame - cells.GetRangeStart().frame + 1;
        do {
            DC_RemoveCellsCommandRemove(cells.GetLevel(), cells.GetFrame(), count, m_options.removal);
        } while (cells.NextColumn());
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kCellsRemoved, m_cells.GetLevel(),
                                            m_cells.GetFrame(), m_cells);
    return inverse;
}
