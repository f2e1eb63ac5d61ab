#pragma once

#include "Base/DC_Command.h"

#include <cstdint>
#include <memory>

class CMemFile;

// Hangs a level of the scene-planning order on a peg (or on the top level)
// with its subtree. The inverse puts the whole order back exactly as it was,
// siblings' places included, so undo and redo never drift.
class DC_ReparentLevelCommand : public DC_Command {
public:
    // `parentLevelId` -1: the level goes to the top level.
    DC_ReparentLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t levelId, int32_t parentLevelId,
                            const int32_t& sceneId);
    ~DC_ReparentLevelCommand() override;

    // Null when the scene, the level or the peg is gone.
    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override;

private:
    // The inverse: the order as it was stored.
    DC_ReparentLevelCommand(CAnimationSetObj* animationSet, int32_t notify, std::unique_ptr<CMemFile> order,
                            const int32_t& sceneId);

    int32_t m_levelId = -1;
    int32_t m_parentLevelId = -1;
    std::unique_ptr<CMemFile> m_order;
};
