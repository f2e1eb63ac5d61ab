#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

#include <vector>

// Gives every drawing run of the selection (or the run of the current cell)
// the same exposure; the inverse puts the runs' lengths back.
class DC_ChangeTimingCommand : public DC_Command {
public:
    DC_ChangeTimingCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t exposure, int32_t count,
                           const AS_DopeSheetCellIterator& cells, int32_t scenePlanning, const int32_t& sceneId);

    // Null, changing nothing, off a drawing level or beyond its cells.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

private:
    std::vector<int32_t> m_savedRuns;
    int32_t m_exposure;
    int32_t m_count;
    AS_DopeSheetCellIterator m_cells;
};
