#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drop/DS_CellRange.h"
#include "String/UT_String.h"

// Points a cell of a drawing level at the drawing of another name, made when
// missing. Undone by relabelling back, or by removing the cell when it showed
// nothing before.
class DC_ReLabelCellCommand : public DC_Command {
public:
    DC_ReLabelCellCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                          const UT_String& oldLabel, const UT_String& newLabel, const DS_CellRange& options,
                          int32_t scenePlanning, const int32_t& sceneId);

    // Null, changing nothing, on another level kind.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override { return 92; }

private:
    AS_DopeSheetCellIterator m_cells;
    DS_CellRange m_options;
    UT_String m_oldLabel;
    UT_String m_newLabel;
};
