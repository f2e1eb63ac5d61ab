/*
 * Flips a scene's visibility, looking it up by id on each run, and notifies all observers; the
 * inverse is the same command, since flipping twice restores the state.
 */
#include "SceneCommands/DC_ToggleSceneVisibility.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

DC_ToggleSceneVisibility::DC_ToggleSceneVisibility(CAnimationSetObj* animationSet, int32_t sceneId)
    : m_animationSet(animationSet), m_sceneId(sceneId)
{
}

std::unique_ptr<UT_Command> DC_ToggleSceneVisibility::Execute()
{
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetSceneById(m_sceneId) : nullptr;
    // An unknown id returns null with nothing changed.
    if (!scene)
        return nullptr;
    scene->SetVisible(scene->IsVisible() ? 0 : 1);
    if (AS_DopeSheetNotifProxy* notifier = m_animationSet->GetDopeSheetNotifProxy())
        notifier->NotifySceneChanged(nullptr, AS_DopeSheetUpdateData::kSceneVisibilityToggled, scene);
    return std::make_unique<DC_ToggleSceneVisibility>(m_animationSet, m_sceneId);
}
