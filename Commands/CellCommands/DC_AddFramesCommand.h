/*
 * Declares the command that inserts empty frames at one frame across the selected levels. Its undo
 * removes them and, through a drawing-levels note, trims any extension past a level's end.
 */
#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drop/DS_CellRange.h"

// Inserts `count` empty cells at a frame in every level of the selection.
class DC_AddFramesCommand : public DC_Command {
public:
    DC_AddFramesCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t count, int32_t frame,
                        const AS_DopeSheetCellIterator& cells, int32_t callerWord, const DS_CellRange& options,
                        int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

private:
    // A count of zero or less makes Execute do nothing.
    int32_t m_count;
    int32_t m_frame;
    AS_DopeSheetCellIterator m_cells;
    int32_t m_callerWord;
    DS_CellRange m_options;
};
