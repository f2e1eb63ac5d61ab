#pragma once

#include "Base/DC_LevelUpdateCommand.h"
#include "ElementCommands/DC_ElementChangeData.h"
#include "String/UT_String.h"

class AS_BaseLevelElement;

// Changes one property of a drawing element's placement in the scene; the
// inverse holds the value from before.
class DC_UpdateElementCommand : public DC_LevelUpdateCommand {
public:
    enum Kind : int32_t {
        kPositionNS = 0,
        kPositionEW = 1,
        kPositionFB = 2,
        kPosition = 3,
        kStartFrame = 4,
        kRotation = 5,
        kRotationPivotNS = 6,
        kRotationPivotEW = 7,
        kRotationPivotFB = 8,
        kRotationPivot = 9,
        kScalingPivotNS = 10,
        kScalingPivotEW = 11,
        kScalingPivotFB = 12,
        kScalingPivot = 13,
        kPegGhost = 14,
        kScaleNS = 15,
        kScaleEW = 16,
        kDrawingType = 17,
        kKeepProportions = 18,
        kName = 19,
    };

    DC_UpdateElementCommand(CAnimationSetObj* animationSet, int32_t elementId, int32_t kind,
                            DC_ElementChangeData data, const int32_t& sceneId);

    bool CanExecute() override;
    std::unique_ptr<UT_Command> Execute() override;
    UT_String GetTitle() const;

    // +1 for s >= 0, else -1 (also for a value that is no number).
    static double Sign(double s) { return s >= 0.0 ? 1.0 : -1.0; }

private:
    std::unique_ptr<UT_Command> MakeInverse(AS_BaseLevelElement& element) const;
    void Apply(AS_BaseLevelElement& element) const;

    int32_t m_kind;
    DC_ElementChangeData m_data;
    UT_String m_name;
};
