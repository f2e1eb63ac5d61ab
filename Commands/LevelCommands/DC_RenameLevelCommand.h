#pragma once

#include "Base/DC_Command.h"
#include "String/UT_String.h"

// Gives a level of the current scene another name; the inverse gives the
// old one back.
class DC_RenameLevelCommand : public DC_Command {
public:
    DC_RenameLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t levelId, const UT_String& name,
                          int32_t scenePlanning, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;

private:
    int32_t m_levelId;
    UT_String m_name;
};
