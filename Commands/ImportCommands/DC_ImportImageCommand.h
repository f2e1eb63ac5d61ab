#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drop/DS_CellRange.h"
#include "String/UT_String.h"

#include <vector>

// Imports image files as new numbered drawings of a bitmap level, one cell
// each from the target cell on, moving later cells down. Files that cannot
// be read are reported one by one and skipped; the user may cancel. The
// inverse removes exactly the cells that were made.
class DC_ImportImageCommand : public DC_Command {
public:
    DC_ImportImageCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& target,
                          const std::vector<UT_String>& paths, const DS_CellRange& options, int32_t scenePlanning,
                          const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

    // Cells made by the last Execute.
    int32_t GetHandledCount() const { return m_handled; }

private:
    bool ImportOne(const UT_String& path, AS_DopeSheetCellIterator& cell);

    std::vector<UT_String> m_paths;
    AS_DopeSheetCellIterator m_target;
    DS_CellRange m_options;
    int32_t m_handled = 0;
};
