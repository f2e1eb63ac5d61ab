#pragma once

#include "Base/DC_LevelUpdateCommand.h"
#include "MotionPathCommands/DC_SplineChangeData.h"
#include "String/UT_String.h"

class AS_PegLevelObj;

// Changes one key of a peg's rotation or scale curves, or one point of its
// pivot path; the inverse holds the values from before at the same indexes.
class DC_UpdateSplineCommand : public DC_LevelUpdateCommand {
public:
    enum Kind : int32_t { kRotationKey = 0, kPivotPoint = 1, kScaleKeys = 2, kScaleEWKey = 3, kScaleNSKey = 4 };

    DC_UpdateSplineCommand(CAnimationSetObj* animationSet, int32_t pegId, int32_t kind,
                           const DC_SplineChangeData* data, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    UT_String GetTitle() const;

private:
    std::unique_ptr<UT_Command> MakeInverse(AS_PegLevelObj& peg) const;
    void Apply(AS_PegLevelObj& peg) const;

    int32_t m_kind;
    DC_SplineChangeData m_data;
};
