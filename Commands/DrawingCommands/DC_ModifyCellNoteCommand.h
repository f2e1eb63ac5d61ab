/*
 * Declares the command that swaps one cell's note; Execute returns another such command carrying
 * the replaced note, and ActivateContext rebinds the stored cell iterator.
 */
#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "String/UT_String.h"

// Gives the current cell of a drawing level another note.
class DC_ModifyCellNoteCommand : public DC_Command {
public:
    DC_ModifyCellNoteCommand(CAnimationSetObj* animationSet, const UT_String& note,
                             const AS_DopeSheetCellIterator& cells, int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

private:
    UT_String m_note;
    AS_DopeSheetCellIterator m_cells;
};
