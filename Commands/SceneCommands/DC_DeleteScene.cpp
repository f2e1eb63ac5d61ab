/*
 * Removes a scene by id and returns a DC_AddScene built beforehand from the scene and its order
 * index. Observers other than m_skip get a will-be-deleted notice with the scene; after removal,
 * all observers get a deleted notice carrying no scene.
 */
#include "SceneCommands/DC_DeleteScene.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "SceneCommands/DC_AddScene.h"

DC_DeleteScene::DC_DeleteScene(CAnimationSetObj* animationSet, int32_t sceneId, int32_t removal,
                               const AS_DopeSheetObserverInterface* skip)
    : m_animationSet(animationSet), m_sceneId(sceneId), m_removal(removal), m_skip(skip)
{
}

bool DC_DeleteScene::CanExecute()
{
    return m_animationSet && m_animationSet->GetSceneById(m_sceneId) && m_animationSet->GetSceneCount() >= 2;
}

std::unique_ptr<UT_Command> DC_DeleteScene::Execute()
{
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetSceneById(m_sceneId) : nullptr;
    if (!scene || m_animationSet->GetSceneCount() < 2)
        return nullptr;
    // Built before removal because it stores the scene and reads its order index, and both need
    // the scene still in the set.
    auto inverse = std::make_unique<DC_AddScene>(m_animationSet, m_animationSet->GetSceneOrderIndex(m_sceneId),
                                                 *scene, nullptr);
    AS_DopeSheetNotifProxy* notifier = m_animationSet->GetDopeSheetNotifProxy();
    if (notifier)
        notifier->NotifySceneChanged(m_skip, AS_DopeSheetUpdateData::kSceneWillBeDeleted, scene);
    if (!m_animationSet->RemoveScene(m_sceneId, m_removal))
        return nullptr;
    if (notifier)
        notifier->NotifySceneChanged(nullptr, AS_DopeSheetUpdateData::kSceneDeleted, nullptr);
    return inverse;
}
