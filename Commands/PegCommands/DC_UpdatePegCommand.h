#pragma once

#include "Base/DC_LevelUpdateCommand.h"
#include "PegCommands/DC_PegChangeData.h"
#include "String/UT_String.h"

#include <memory>

class AS_CommonPegLevel;
class AS_PegLevelObj;

// Changes one property of a peg: name, start, position, offset, looping,
// length, static rotation and scale, its flags, or one of its curves and
// paths as a whole. The inverse holds what the change replaced; changes of
// length keep all six curves, so undo gives back keys a stretch merged.
class DC_UpdatePegCommand : public DC_LevelUpdateCommand {
public:
    enum Kind : int32_t {
        kName = 0,
        kStartFrame = 1,
        kPositionNS = 2,
        kPositionEW = 3,
        kPositionFB = 4,
        kPosition = 5,
        kOffsetNS = 6,
        kOffsetEW = 7,
        kOffsetFB = 8,
        kOffset = 9,
        kLoop = 10,
        kLoopType = 11,
        kLoopEnd = 12,
        kLength = 13,
        kRotationCurve = 14,
        kScaleNSCurve = 15,
        kScaleEWCurve = 16,
        kVelocityCurve = 17,
        kPivotPath = 18,
        kVelocityLink = 19,
        kMotionPath = 20,
        kStaticScaleEW = 21,
        kStaticScaleNS = 22,
        kStaticRotation = 23,
        kProportionalScaling = 24,
        kStaticScale = 25,
        kRestoreLength = 26,
        kStartLengthAndLoop = 27,
        kRestoreStartLengthAndLoop = 28,
        kPivotType = 29,
    };

    DC_UpdatePegCommand(CAnimationSetObj* animationSet, int32_t pegId, int32_t kind, DC_PegChangeData data,
                        const int32_t& sceneId);
    ~DC_UpdatePegCommand() override;

    bool CanExecute() override;
    std::unique_ptr<UT_Command> Execute() override;
    UT_String GetTitle() const;
    int32_t GetKind() const { return m_kind; }

private:
    std::unique_ptr<UT_Command> MakeInverse(AS_PegLevelObj& peg) const;
    // The record of the inverse: what the kind changes, as it is now.
    void CaptureInto(AS_PegLevelObj& peg, int32_t& kind, DC_PegChangeData& old) const;
    void Apply(AS_PegLevelObj& peg, AS_CommonPegLevel& shared);
    void StretchCurves(AS_CommonPegLevel& shared, int32_t frames) const;
    void RestoreCurves(AS_CommonPegLevel& shared) const;
    void TakeOwnership();

    int32_t m_kind;
    DC_PegChangeData m_data;
    UT_String m_name;
    std::unique_ptr<CFunctionBase> m_curve;
    std::unique_ptr<C3DFunction> m_path;
    std::unique_ptr<C3DFunction> m_savedMotionPath;
    std::unique_ptr<C3DFunction> m_savedPivotPath;
    std::unique_ptr<CFunctionBase> m_savedRotation;
    std::unique_ptr<CFunctionBase> m_savedScaleEW;
    std::unique_ptr<CFunctionBase> m_savedScaleNS;
    std::unique_ptr<CFunctionBase> m_savedVelocity;
};
