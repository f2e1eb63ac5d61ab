#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

#include <memory>

class CMemFile;

// Gives the drawings of a range the contents they had before they were
// emptied. The snapshot is taken at construction.
class DC_UnClearDrawingCommand : public DC_Command {
public:
    DC_UnClearDrawingCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                             int32_t scenePlanning, const int32_t& sceneId);
    ~DC_UnClearDrawingCommand() override;

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override;

private:
    std::unique_ptr<CMemFile> m_snapshot;
    AS_DopeSheetCellIterator m_cells;
};
