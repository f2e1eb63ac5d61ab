#pragma once

#include "Manager/SP_SceneToolFactory.h"

// The factory of the scene views' own tools, which the program installs
// with SP_SetSceneToolFactory. An id it does not make answers null (the
// manager then uses its inert tool).
class SP_StandardSceneToolFactory : public SP_SceneToolFactory {
public:
    std::unique_ptr<SP_CanvasTool> CreateTool(int32_t id) override;
};
