#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

// Erases the drawing shown in the current cell from its level (the undo of
// creating a drawing); the inverse puts it back with its name, key and
// content.
class DC_RemoveDrawingCommand : public DC_Command {
public:
    DC_RemoveDrawingCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                            int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

private:
    AS_DopeSheetCellIterator m_cells;
};
