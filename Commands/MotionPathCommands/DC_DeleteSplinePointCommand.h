#pragma once

#include "Base/DC_LevelUpdateCommand.h"
#include "String/UT_String.h"

// Removes a key point of a peg's motion path; the inverse inserts a copy of
// it at its frame (DC_AddSplinePointCommand). The first and the last point
// stay.
class DC_DeleteSplinePointCommand : public DC_LevelUpdateCommand {
public:
    DC_DeleteSplinePointCommand(CAnimationSetObj* animationSet, int32_t pegId, int16_t index, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    static UT_String GetTitle() { return "Remove Point"; }

private:
    int16_t m_index;
};
