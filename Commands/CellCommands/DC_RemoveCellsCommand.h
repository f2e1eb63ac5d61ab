#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drop/DS_CellRange.h"

// Removes the cells of a range (or the current cell): emptied in place on
// drawing levels when the removal mode is 1, else removed with later cells
// moving up. The inverse keeps a snapshot of the cells and puts them back.
class DC_RemoveCellsCommand : public DC_Command {
public:
    DC_RemoveCellsCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                          const DS_CellRange& options, int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

private:
    AS_DopeSheetCellIterator m_cells;
    DS_CellRange m_options;
};
