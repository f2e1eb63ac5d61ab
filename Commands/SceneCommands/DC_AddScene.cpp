/*
 * Rebuilds a scene from the stream written in the constructor, inserts it at m_position and
 * notifies observers other than m_skip; the inverse deletes it by id with removal mode 1.
 */
#include "SceneCommands/DC_AddScene.h"

#include "Archive/DB_Exception.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "SceneCommands/DC_DeleteScene.h"

DC_AddScene::DC_AddScene(CAnimationSetObj* animationSet, int32_t position, const CDopeSheetObj& scene,
                         const AS_DopeSheetObserverInterface* skip)
    : UT_StreamCommand(animationSet ? animationSet->GetPaletteList() : nullptr), m_animationSet(animationSet),
      m_position(position), m_skip(skip)
{
    StoreObject(scene);
}

std::unique_ptr<UT_Command> DC_AddScene::Execute()
{
    if (!m_animationSet)
        return nullptr;
    auto scene = std::make_unique<CDopeSheetObj>();
    try {
        RestoreObject(*scene);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    // Kept before release hands ownership to the animation set; it feeds both the notice and the
    // inverse's scene id.
    CDopeSheetObj* added = scene.get();
    m_animationSet->AddScene(scene.release(), m_position);
    if (AS_DopeSheetNotifProxy* notifier = m_animationSet->GetDopeSheetNotifProxy())
        notifier->NotifySceneChanged(m_skip, AS_DopeSheetUpdateData::kSceneAdded, added);
    return std::make_unique<DC_DeleteScene>(m_animationSet, added->GetSceneId(), 1, nullptr);
}
