#pragma once

#include "Commands/UT_Command.h"
#include "Commands/UT_CommandContext.h"
#include "String/UT_String.h"

#include <cstdint>

class CAnimationSetObj;

// Makes another camera level the current camera of a scene; the inverse
// makes the previous one current again.
class DC_SetCurrentCameraCommand : public UT_Command {
public:
    DC_SetCurrentCameraCommand(CAnimationSetObj* animationSet, const int32_t& sceneId, int32_t previousCameraId,
                               int32_t newCameraId);

    // The inverse also when the scene or the camera is gone.
    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override { return 32; }
    void ActivateContext() override { m_context.Activate(); }
    static UT_String GetTitle() { return "Camera Change"; }

private:
    CAnimationSetObj* m_animationSet;
    int32_t m_sceneId;
    int32_t m_previousCameraId;
    int32_t m_newCameraId;
    UT_CommandContext m_context;
};
