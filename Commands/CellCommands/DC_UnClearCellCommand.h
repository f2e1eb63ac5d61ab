/*
 * Declares the restore side of a clear. The recorded columns are moved in through the constructor,
 * and GetMemoryCost is counted from their cells instead of being a fixed value.
 */
#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drawings/AS_DrawingLevelObj.h"

#include <vector>

// The undo of emptying cells: the cells as they were, level by level.
class DC_UnClearCellCommand : public DC_Command {
public:
    // The cells sit on consecutive frames starting at frame. levelId stays -1 until a level is
    // recorded.
    struct Column {
        int32_t levelId = -1;
        int32_t frame = 0;
        std::vector<AS_DrawingCell> cells;
    };

    DC_UnClearCellCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                          std::vector<Column> columns, int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override;

private:
    AS_DopeSheetCellIterator m_cells;
    std::vector<Column> m_columns;
};
