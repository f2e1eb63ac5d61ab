#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drop/DS_CellRange.h"

#include <memory>

class CMemFile;

// Puts cells of a snapshot back: inserted with later cells moving down when
// the insert mode is 1, written over in place otherwise.
class DC_AddCellsCommand : public DC_Command {
public:
    // Takes the snapshot.
    DC_AddCellsCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                       std::unique_ptr<CMemFile> snapshot, const DS_CellRange& options, int32_t scenePlanning,
                       const int32_t& sceneId);
    ~DC_AddCellsCommand() override;

    // Null when the snapshot cannot be read.
    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override;

private:
    std::unique_ptr<CMemFile> m_snapshot;
    AS_DopeSheetCellIterator m_cells;
    DS_CellRange m_options;
};
