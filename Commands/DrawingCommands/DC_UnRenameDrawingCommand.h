#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "String/UT_String.h"

#include <memory>

class CMemFile;

// Shows the drawing of the old name in the current cell again and gives the
// drawing of the new name back what it held before the rename: its content,
// or, when the rename made it, nothing at all (the drawing goes and its key
// is handed out again).
class DC_UnRenameDrawingCommand : public DC_Command {
public:
    // Keeps the content of the drawing named `newName` as it is now.
    DC_UnRenameDrawingCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                              const UT_String& newName, const UT_String& oldName, int32_t scenePlanning,
                              const int32_t& sceneId);
    ~DC_UnRenameDrawingCommand() override;

    // The key of the drawing the rename made, -1 when it reused one.
    void SetMadeKey(int32_t key) { m_madeKey = key; }

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;
    uint32_t GetMemoryCost() const override;

private:
    std::unique_ptr<CMemFile> m_snapshot;
    AS_DopeSheetCellIterator m_cells;
    UT_String m_oldName;
    UT_String m_newName;
    int32_t m_madeKey = -1;
};
