#pragma once

#include "Base/DC_LevelUpdateCommand.h"
#include "MotionPathCommands/DC_SplinePointData.h"
#include "String/UT_String.h"

class AS_PegLevelObj;
class CCatmullCurve;

// Changes one point of a peg's motion path (its position, bias, tension,
// continuity, lock in time or in space), or the bias, tension or continuity
// of every point at once.
class DC_UpdateSplinePointCommand : public DC_LevelUpdateCommand {
public:
    enum Kind : int32_t { kMove = 0, kBias = 1, kTension = 2, kContinuity = 3, kLockInTime = 4, kLockInSpace = 5 };

    DC_UpdateSplinePointCommand(CAnimationSetObj* animationSet, int32_t pegId, int32_t kind, int32_t applyToAll,
                                const DC_SplinePointData* data, const int32_t& sceneId);

    std::unique_ptr<UT_Command> Execute() override;
    UT_String GetTitle() const;

private:
    std::unique_ptr<UT_Command> MakeInverse(CCatmullCurve& path) const;
    void Apply(AS_PegLevelObj& peg, CCatmullCurve& path) const;

    int32_t m_kind;
    int32_t m_applyToAll;
    DC_SplinePointData m_data;
};
