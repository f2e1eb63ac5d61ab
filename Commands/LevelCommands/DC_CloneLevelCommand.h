#pragma once

#include "Base/DC_Command.h"
#include "Cells/AS_DopeSheetCellIterator.h"

#include <vector>

// Adds a copy of a level under the next free id: a clone, which shares the
// level's data, or a duplicate, which has its own. The inverse removes it.
class DC_CloneLevelCommand : public DC_Command {
public:
    DC_CloneLevelCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                         int32_t sceneId, int32_t sourceLevelId, int32_t scenePlanning, bool duplicate = false);

    std::unique_ptr<UT_Command> Execute() override;
    void ActivateContext() override;

    const std::vector<int32_t>& GetCopyIds() const { return m_copyIds; }

private:
    AS_DopeSheetCellIterator m_cells;
    int32_t m_sourceLevelId;
    int32_t m_sceneId;
    std::vector<int32_t> m_copyIds;
    bool m_duplicate;
};

// The duplicate: a copy with data of its own.
class DC_DuplicateLevelCommand : public DC_CloneLevelCommand {
public:
    DC_DuplicateLevelCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                             int32_t sceneId, int32_t sourceLevelId, int32_t scenePlanning)
        : DC_CloneLevelCommand(animationSet, notify, cells, sceneId, sourceLevelId, scenePlanning, true)
    {
    }
};

// Clones the level under the next free id (drag and drop); 1 with the id.
int32_t DC_CloneLevelById(CDopeSheetObj& scene, int32_t levelId, int32_t& newLevelId);
