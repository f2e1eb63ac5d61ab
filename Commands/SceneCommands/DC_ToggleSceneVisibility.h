#pragma once

#include "Commands/UT_Command.h"

#include <cstdint>

class CAnimationSetObj;

// Shows a hidden scene or hides a shown one; its own inverse.
class DC_ToggleSceneVisibility : public UT_Command {
public:
    DC_ToggleSceneVisibility(CAnimationSetObj* animationSet, int32_t sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override { return 12; }

private:
    CAnimationSetObj* m_animationSet;
    int32_t m_sceneId;
};
