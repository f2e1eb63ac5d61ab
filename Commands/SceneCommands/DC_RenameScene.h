#pragma once

#include "Commands/UT_Command.h"
#include "String/UT_String.h"

#include <cstdint>

class CAnimationSetObj;

// Gives a scene another name; the inverse gives the old one back.
class DC_RenameScene : public UT_Command {
public:
    DC_RenameScene(CAnimationSetObj* animationSet, int32_t sceneId, const UT_String& name);

    std::unique_ptr<UT_Command> Execute() override;

private:
    CAnimationSetObj* m_animationSet;
    int32_t m_sceneId;
    UT_String m_name;
};
