#pragma once

#include "Base/DC_Command.h"

#include <cstdint>
#include <memory>
#include <vector>

// Removes levels from a scene. The scene keeps a removed level until it is
// saved; the inverse holds a snapshot of the levels and of both composition
// orders and puts them back where they were, clones sharing their data again.
class DC_RemoveLevelCommand : public DC_Command {
public:
    // `notify` non-zero sends the levels-removed record after the removals;
    // the per-level about-to-be-removed records always go. The scene id is
    // also the command's context.
    DC_RemoveLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t sceneId,
                          std::vector<int32_t> levelIds, int32_t scenePlanning);
    ~DC_RemoveLevelCommand() override;

    // Null when the scene is gone or none of the levels is in it.
    std::unique_ptr<UT_Command> Execute() override;

    const std::vector<int32_t>& GetLevelIds() const { return m_levelIds; }

private:
    int32_t m_sceneId;
    std::vector<int32_t> m_levelIds;
};
