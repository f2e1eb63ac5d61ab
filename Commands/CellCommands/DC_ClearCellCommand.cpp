/*
 * Empties drawing-level cells and returns an undo that writes them back. Execute works on a copy
 * of the iterator. For the current cell, or for each column of the range, it records the existing
 * cells through the helper before ClearCells runs, because the record must hold the contents as
 * they were. The records are moved into a DC_UnClearCellCommand, whose Execute builds a new clear
 * over the same iterator, so undo and redo alternate between the two commands.
 */
#include "CellCommands/DC_ClearCellCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_UnClearCellCommand.h"

#include <algorithm>

namespace {

// The existing cells of [frame, frame + count) of a drawing level; clearing
// never makes cells, so only those need putting back.
DC_UnClearCellCommand::Column DC_ClearCellCommandColumn(const AS_DrawingLevelObj& level, int32_t frame, int32_t count)
{
    DC_UnClearCellCommand::Column column;
    column.levelId = level.GetLevelId();
    column.frame = frame;
    // The end is capped at the level's cell count and the loop starts at frame 0 or later, so only
    // existing cells are copied. For example, with 5 cells, frame 3 and count 4 copy frames 3 and
    // 4.
    const int32_t end = std::min(level.GetCellCount(), frame + count);
    for (int32_t f = std::max(frame, 0); f < end; ++f)
        column.cells.push_back(level.GetCells()[static_cast<size_t>(f)]);
    return column;
}

} // namespace

DC_ClearCellCommand::DC_ClearCellCommand(CAnimationSetObj* animationSet, int32_t notify,
                                         const AS_DopeSheetCellIterator& cells, int32_t scenePlanning,
                                         const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells)
{
}

void DC_ClearCellCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    // The stored iterator is rebound after the base context is activated, so Execute works through
    // it again.
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_ClearCellCommand::Execute()
{
    std::vector<DC_UnClearCellCommand::Column> columns;
    AS_DopeSheetCellIterator cells = m_cells;
    // A default range is just the current cell. On a non-drawing level the command ends with no
    // inverse and no change.
    if (cells.IsDefaultRange()) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(cells.GetLevel());
        if (!level)
            return nullptr;
        columns.push_back(DC_ClearCellCommandColumn(*level, cells.GetFrame(), 1));
        level->ClearCells(cells.GetFrame(), 1);
    } else {
        cells.GoToRangeStart();
        // The bounds are inclusive, so a range from frame 4 to frame 7 gives a count of 4 for
        // every column.
        const int32_t count = cells.GetRangeEnd().frame - cells.GetRangeStart().frame + 1;
        do {
            // Columns of other level kinds are skipped, and the rest of the range is still
            // cleared.
            if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(cells.GetLevel())) {
                columns.push_back(DC_ClearCellCommandColumn(*level, cells.GetFrame(), count));
                level->ClearCells(cells.GetFrame(), count);
            }
        } while (cells.NextColumn());
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, m_cells.GetLevel(),
                                            m_cells.GetFrame(), m_cells);
    return std::make_unique<DC_UnClearCellCommand>(GetAnimationSet(), GetNotify(), m_cells, std::move(columns),
                                                   IsScenePlanning(), GetSceneId());
}
