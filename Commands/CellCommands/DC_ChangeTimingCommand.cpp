/*
 * Gives one exposure to the drawing runs starting at the selection's start, or at the current
 * cell. It saves the runs' lengths first and returns a DC_RestoreTimingCommand holding them. After
 * the change, m_cells is narrowed to the changed frames and m_count is set to their number, so the
 * inverse covers exactly what changed.
 */
#include "CellCommands/DC_ChangeTimingCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_RestoreTimingCommand.h"
#include "Drawings/AS_DrawingLevelObj.h"

DC_ChangeTimingCommand::DC_ChangeTimingCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t exposure,
                                               int32_t count, const AS_DopeSheetCellIterator& cells,
                                               int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_exposure(exposure), m_count(count), m_cells(cells)
{
}

void DC_ChangeTimingCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindToSheetOrder(m_cells);
}

std::unique_ptr<UT_Command> DC_ChangeTimingCommand::Execute()
{
    AS_DopeSheetCellIterator cells = m_cells;
    const bool single = cells.IsDefaultRange();
    if (!single)
        cells.GoToRangeStart();
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(cells.GetLevel());
    if (!level)
        return nullptr;
    const int32_t frame = cells.GetFrame();
    m_savedRuns.clear();
    if (single) {
        // A single cell changes one run, whatever count was given.
        m_count = 1;
        level->GetRunLengths(frame, frame, m_savedRuns);
    } else {
        // The run lengths are saved before ChangeTiming alters them, across the selection's frame
        // span.
        level->GetRunLengths(cells.GetRangeStart().frame, cells.GetRangeEnd().frame, m_savedRuns);
    }
    int32_t first = -1;
    int32_t end = -1;
    level->ChangeTiming(frame, m_count, m_exposure, first, end);
    // A negative first or end gives no inverse.
    if (first < 0 || end < 0)
        return nullptr;
    const int32_t firstLevel = cells.GetLevelPosition();
    const int32_t lastLevel = single ? firstLevel : cells.GetRangeEnd().level;
    // For example, first 4 and end 10 give an m_count of 6.
    m_count = end - first;
    // This rewrites m_cells, so a later run of this command starts from the changed frames.
    DC_SetTimingRange(m_cells, first, end, firstLevel, lastLevel);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, nullptr, 0,
                                            m_cells);
    return std::make_unique<DC_RestoreTimingCommand>(GetAnimationSet(), GetNotify(), m_savedRuns, m_count, m_cells,
                                                     IsScenePlanning(), GetSceneId());
}
