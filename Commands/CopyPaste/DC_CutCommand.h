#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drop/DS_CellRange.h"

#include <memory>

// Removes the cells of a range, first copying them to the general pasteboard
// when asked (cut) or not (clear); the inverse puts them back.
class DC_CutCommand : public DC_Command {
public:
    DC_CutCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                  const DS_CellRange& options, int32_t copy, int32_t scenePlanning, const int32_t& sceneId);

    // Null, removing nothing, when the range has no level.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override { return 92; }

private:
    AS_DopeSheetCellIterator m_cells;
    int32_t m_copy;
    DS_CellRange m_options;
};
