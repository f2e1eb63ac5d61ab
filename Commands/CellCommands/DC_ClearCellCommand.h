#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

// Empties the cells of the drawing levels of a range (or the current cell)
// in place; other levels are left alone. The inverse writes the cells back,
// notes included, so emptying a cell is undoable like any other edit.
class DC_ClearCellCommand : public DC_Command {
public:
    DC_ClearCellCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                        int32_t scenePlanning, const int32_t& sceneId);

    // Null, changing nothing, for a single cell of another level kind.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override { return 64; }

private:
    AS_DopeSheetCellIterator m_cells;
};
