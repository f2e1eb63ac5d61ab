/*
 * Looks the scene up by id on each run, copies the old name before setting the new one, and
 * notifies all observers with the renamed scene.
 */
#include "SceneCommands/DC_RenameScene.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

DC_RenameScene::DC_RenameScene(CAnimationSetObj* animationSet, int32_t sceneId, const UT_String& name)
    : m_animationSet(animationSet), m_sceneId(sceneId), m_name(name)
{
}

std::unique_ptr<UT_Command> DC_RenameScene::Execute()
{
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetSceneById(m_sceneId) : nullptr;
    // An unknown id returns null with nothing changed.
    if (!scene)
        return nullptr;
    const UT_String kept = scene->GetName();
    scene->SetName(m_name);
    if (AS_DopeSheetNotifProxy* notifier = m_animationSet->GetDopeSheetNotifProxy())
        notifier->NotifySceneChanged(nullptr, AS_DopeSheetUpdateData::kSceneRenamed, scene);
    return std::make_unique<DC_RenameScene>(m_animationSet, m_sceneId, kept);
}
