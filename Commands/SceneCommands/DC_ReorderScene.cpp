/*
 * Checks both positions against the scene count (to may equal it, meaning the end), moves the
 * scene and notifies observers except m_skip.
 */
#include "SceneCommands/DC_ReorderScene.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Project/CAnimationSetObj.h"

DC_ReorderScene::DC_ReorderScene(CAnimationSetObj* animationSet, int32_t from, int32_t to,
                                 const AS_DopeSheetObserverInterface* skip)
    : m_animationSet(animationSet), m_from(from), m_to(to), m_skip(skip)
{
}

std::unique_ptr<UT_Command> DC_ReorderScene::Execute()
{
    if (!m_animationSet || m_from < 0 || m_from >= m_animationSet->GetSceneCount() || m_to < 0 ||
        m_to > m_animationSet->GetSceneCount())
        return nullptr;
    CDopeSheetObj* scene = m_animationSet->GetSceneAt(m_from);
    m_animationSet->MoveScene(m_from, m_to);
    if (AS_DopeSheetNotifProxy* notifier = m_animationSet->GetDopeSheetNotifProxy())
        notifier->NotifySceneChanged(m_skip, AS_DopeSheetUpdateData::kSceneMoved, scene);
    // Moving down, the vacated slot shifts the scene to to-1: 1 to 4 lands it at 3, undone by 3 to
    // 1. Moving up, 4 to 1 lands it at 1, so undo must go before 5 to end at 4 again.
    if (m_from < m_to)
        return std::make_unique<DC_ReorderScene>(m_animationSet, m_to - 1, m_from, nullptr);
    return std::make_unique<DC_ReorderScene>(m_animationSet, m_to, m_from + 1, nullptr);
}
