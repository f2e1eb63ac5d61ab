#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

#include <memory>

class CMemFile;

// Puts back the drawing of the current cell as it was when the command was
// made: name, key and content, a content not yet read from its file
// included.
class DC_UnRemoveDrawingCommand : public DC_Command {
public:
    DC_UnRemoveDrawingCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                              int32_t scenePlanning, const int32_t& sceneId);
    ~DC_UnRemoveDrawingCommand() override;

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override;

private:
    std::unique_ptr<CMemFile> m_snapshot;
    AS_DopeSheetCellIterator m_cells;
};
