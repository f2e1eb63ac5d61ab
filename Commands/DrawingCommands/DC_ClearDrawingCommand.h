#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

// Empties the content of the drawings shown in a range (or the current cell);
// the inverse keeps the contents and gives them back.
class DC_ClearDrawingCommand : public DC_Command {
public:
    DC_ClearDrawingCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                           int32_t scenePlanning, const int32_t& sceneId);

    // Null, changing nothing, for a single cell of another level kind.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

private:
    AS_DopeSheetCellIterator m_cells;
};
