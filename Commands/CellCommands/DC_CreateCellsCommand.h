#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drop/DS_CellRange.h"

// Inserts `count` cells at the selection, empty or with new numbered
// drawings, moving later cells down.
class DC_CreateCellsCommand : public DC_Command {
public:
    DC_CreateCellsCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t count, int32_t createDrawings,
                          const AS_DopeSheetCellIterator& cells, const DS_CellRange& options, int32_t scenePlanning,
                          const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

private:
    AS_DopeSheetCellIterator m_target;
    AS_DopeSheetCellIterator m_source;
    int32_t m_count;
    int32_t m_createDrawings;
    DS_CellRange m_options;
};
