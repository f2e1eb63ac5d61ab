/*
 * Switches a scene's current camera by level id. It returns the command with the ids swapped as
 * its inverse, built before any check, so the inverse comes back even when the scene or camera is
 * gone and nothing changed.
 */
#include "CameraCommands/DC_SetCurrentCameraCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

DC_SetCurrentCameraCommand::DC_SetCurrentCameraCommand(CAnimationSetObj* animationSet, const int32_t& sceneId,
                                                       int32_t previousCameraId, int32_t newCameraId)
    : m_animationSet(animationSet), m_sceneId(sceneId), m_previousCameraId(previousCameraId),
      m_newCameraId(newCameraId), m_context(1, sceneId)
{
}

std::unique_ptr<UT_Command> DC_SetCurrentCameraCommand::Execute()
{
    auto inverse =
        std::make_unique<DC_SetCurrentCameraCommand>(m_animationSet, m_sceneId, m_newCameraId, m_previousCameraId);
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetSceneById(m_sceneId) : nullptr;
    // The camera is looked up in the scene named at construction, not necessarily the current one.
    AS_DopeSheetLevelObj* camera = scene ? scene->FindLevel(m_newCameraId) : nullptr;
    if (!camera)
        return inverse;
    scene->SetCameraLevel(camera);
    // Only a change to the current scene is broadcast; a camera set in another scene is stored
    // without notice.
    if (scene != m_animationSet->GetCurrentScene())
        return inverse;
    if (AS_DopeSheetNotifProxy* notifier = m_animationSet->GetDopeSheetNotifProxy()) {
        AS_DopeSheetUpdateData data;
        data.object = camera;
        data.reason = AS_DopeSheetUpdateData::kCurrentCameraSet;
        data.kind = AS_DopeSheetUpdateData::kSceneElements;
        notifier->Notify(data, nullptr);
    }
    return inverse;
}
