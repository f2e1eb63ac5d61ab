#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

// Puts the cells of a range (or the current cell) on the general pasteboard.
// Not an edit: callers run it directly, outside the history.
class DC_CopyCommand : public DC_Command {
public:
    DC_CopyCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                   int32_t scenePlanning, const int32_t& sceneId);

    // Always null; the pasteboard is left alone when there is nothing to copy.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

    // False when the range has no level.
    static bool CopyToPasteboard(const AS_DopeSheetCellIterator& cells);

private:
    AS_DopeSheetCellIterator m_cells;
};
