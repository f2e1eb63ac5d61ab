#pragma once

#include "Base/DC_Command.h"

#include <cstdint>
#include <utility>
#include <vector>

// Shows or hides levels in the current scene's exposure sheet. The inverse
// gives every level the state it had, so undoing the hiding of levels of
// which some were hidden already leaves those hidden.
class DC_ShowLevelCommand : public DC_Command {
public:
    DC_ShowLevelCommand(CAnimationSetObj* animationSet, int32_t notify, const std::vector<int32_t>& levelIds,
                        int32_t shown, int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;

private:
    using LevelState = std::pair<int32_t, int32_t>; // level id, shown
    DC_ShowLevelCommand(CAnimationSetObj* animationSet, int32_t notify, std::vector<LevelState> states,
                        int32_t scenePlanning, const int32_t& sceneId);

    std::vector<LevelState> m_states;
};
