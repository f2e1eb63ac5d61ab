#pragma once

#include "Base/DC_LevelUpdateCommand.h"
#include "CameraCommands/DC_CameraChangeData.h"
#include "String/UT_String.h"

#include <memory>

class AS_CameraLevelObj;

// Changes one property of a camera level: position, name, frame size, field
// of view with its zoom curve, start or length. The inverse holds the values
// from before; a change of length or start keeps the whole zoom curve too, so
// that undo gives back the keys the stretch moved.
class DC_UpdateCameraCommand : public DC_LevelUpdateCommand {
public:
    enum Kind : int32_t {
        kPositionNS = 0,
        kPositionEW = 1,
        kPositionFB = 2,
        kPosition = 3,
        kName = 4,
        kHeight = 5,
        kWidth = 6,
        kZoom = 7,
        kStartFrame = 8,
        kLength = 9,
        kStartAndLength = 10,
    };

    // Takes the record's zoom curve.
    DC_UpdateCameraCommand(CAnimationSetObj* animationSet, int32_t cameraId, int32_t kind, DC_CameraChangeData data,
                           const int32_t& sceneId);
    ~DC_UpdateCameraCommand() override;

    bool CanExecute() override;
    std::unique_ptr<UT_Command> Execute() override;
    UT_String GetTitle() const;
    int32_t GetKind() const { return m_kind; }

private:
    std::unique_ptr<UT_Command> MakeInverse(AS_CameraLevelObj& camera) const;
    void Apply(AS_CameraLevelObj& camera);

    DC_CameraChangeData m_data;
    int32_t m_kind;
    UT_String m_name;
    // The zoom curve of the record, owned.
    std::unique_ptr<CFunctionBase> m_curve;
};
