#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

#include <vector>

class AS_DopeSheetObserverInterface;

// Moves adjacent levels from one display position to another in the
// iterator's composition order; the inverse puts the whole order back.
class DC_SwitchLevelCommand : public DC_Command {
public:
    DC_SwitchLevelCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                          std::vector<int32_t> levelIds, int32_t from, int32_t to,
                          const AS_DopeSheetObserverInterface* skip, int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

private:
    const AS_DopeSheetObserverInterface* m_skip;
    std::vector<int32_t> m_levelIds;
    int32_t m_from;
    int32_t m_to;
    AS_DopeSheetCellIterator m_cells;
};
