#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "String/UT_String.h"

// Gives the current cell a drawing of another name holding a copy of the
// content it showed; the drawing it showed stays as it is for other cells.
// A drawing of that name is reused (its content replaced), else made. The
// cell's note stays.
class DC_RenameDrawingCommand : public DC_Command {
public:
    DC_RenameDrawingCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                            const UT_String& newName, int32_t scenePlanning, const int32_t& sceneId);

    // Null for a range or a cell without a drawing with content.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override;

private:
    AS_DopeSheetCellIterator m_cells;
    UT_String m_oldName;
    UT_String m_newName;
};
