#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

#include <vector>

// Gives the runs from the selection's first frame on the lengths listed, one
// run after the other; its inverse lists the lengths it replaced.
class DC_RestoreTimingCommand : public DC_Command {
public:
    DC_RestoreTimingCommand(CAnimationSetObj* animationSet, int32_t notify, std::vector<int32_t> runLengths,
                            int32_t count, const AS_DopeSheetCellIterator& cells, int32_t scenePlanning,
                            const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    // Finds the scene again: it may have been deleted and restored as a new
    // object since the command was recorded.
    void ActivateContext() override;

    // The range the last run changed, and what it gives back.
    const AS_DopeSheetCellIterator& GetCells() const { return m_cells; }

private:
    std::vector<int32_t> m_runLengths;
    std::vector<int32_t> m_savedRuns;
    int32_t m_count;
    AS_DopeSheetCellIterator m_cells;
};

// The range changed by a timing edit, [first, end) of the given columns, with
// the current cell on its first frame.
void DC_SetTimingRange(AS_DopeSheetCellIterator& cells, int32_t first, int32_t end, int32_t firstLevel,
                       int32_t lastLevel);
