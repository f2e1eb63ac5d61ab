/*
 * Sets the run lengths of a drawing level from a frame onward and returns a command that puts back
 * the earlier lengths. Execute reads the existing runs into m_savedRuns and then applies
 * ChangeTiming one run at a time. Afterwards it narrows m_cells to the frames the change reports.
 * It hands m_savedRuns and that range to the inverse, so undo and redo keep trading lengths over
 * the changed stretch.
 */
#include "CellCommands/DC_RestoreTimingCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Drawings/AS_DrawingLevelObj.h"

void DC_SetTimingRange(AS_DopeSheetCellIterator& cells, int32_t first, int32_t end, int32_t firstLevel,
                       int32_t lastLevel)
{
    const AS_CellPos start{first, firstLevel};
    // end is exclusive, so the last frame is end - 1. For example, first 8 and end 12 cover frames
    // 8 to 11.
    cells.Set(cells.GetScene(), cells.GetOrder(), start, {end - 1, lastLevel}, start);
}

DC_RestoreTimingCommand::DC_RestoreTimingCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                 std::vector<int32_t> runLengths, int32_t count,
                                                 const AS_DopeSheetCellIterator& cells, int32_t scenePlanning,
                                                 const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_runLengths(std::move(runLengths)), m_count(count),
      m_cells(cells)
{
}

void DC_RestoreTimingCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindToSheetOrder(m_cells);
}

std::unique_ptr<UT_Command> DC_RestoreTimingCommand::Execute()
{
    AS_DopeSheetCellIterator cells = m_cells;
    const bool single = cells.IsDefaultRange();
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(cells.GetLevel());
    if (!level || m_runLengths.empty())
        return nullptr;
    // The saved runs are cleared on each execution, so they hold only the lengths this run
    // replaces.
    m_savedRuns.clear();
    int32_t first = -1;
    int32_t end = -1;
    if (single) {
        // A single cell changes only the run that holds it, using the first listed length.
        level->GetRunLengths(cells.GetFrame(), cells.GetFrame(), m_savedRuns);
        level->ChangeTiming(cells.GetFrame(), 1, m_runLengths.front(), first, end);
    } else {
        level->GetRunLengths(cells.GetRangeStart().frame, cells.GetRangeEnd().frame, m_savedRuns);
        // Runs are laid end to end from the current frame. For example, lengths 2 and 3 from frame
        // 10 change the runs starting at frames 10 and 12.
        int32_t position = cells.GetFrame();
        for (size_t i = 0; i < m_runLengths.size(); ++i) {
            int32_t runFirst = -1;
            level->ChangeTiming(position, 1, m_runLengths[i], runFirst, end);
            if (i == 0)
                first = runFirst;
            // A run that reports no first frame stops the loop. Only the first run's start is kept
            // as first.
            if (runFirst < 0)
                break;
            position += m_runLengths[i];
        }
    }
    // If no changed stretch was reported, no inverse is made.
    if (first < 0 || end < 0)
        return nullptr;
    const int32_t firstLevel = cells.GetLevelPosition();
    const int32_t lastLevel = single ? firstLevel : cells.GetRangeEnd().level;
    // m_count becomes the length of the changed stretch. For example, first 8 and end 12 give 4.
    m_count = end - first;
    DC_SetTimingRange(m_cells, first, end, firstLevel, lastLevel);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, nullptr, 0,
                                            m_cells);
    return std::make_unique<DC_RestoreTimingCommand>(GetAnimationSet(), GetNotify(), m_savedRuns, m_count, m_cells,
                                                     IsScenePlanning(), GetSceneId());
}
