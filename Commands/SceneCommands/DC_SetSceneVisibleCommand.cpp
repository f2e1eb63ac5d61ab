#include "SceneCommands/DC_SetSceneVisibleCommand.h"

#include "Composition/AS_SPCompositionOrder.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"

DC_SetSceneVisibleCommand::DC_SetSceneVisibleCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                     SP_SelectionMgrObservable* selection, int32_t node, int32_t visible,
                                                     int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_node(node), m_visible(visible),
      m_selection(selection)
{
}

std::unique_ptr<UT_Command> DC_SetSceneVisibleCommand::Execute()
{
    if (!m_selection)
        return nullptr;
    // The selection's order is that of the current scene, which undo and
    // redo have just made the command's own scene; it is looked up from the
    // scene every time, so a scene deleted and restored meanwhile is found.
    CDopeSheetObj* scene = GetContextScene();
    AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    if (!order || m_node < 0 || m_node >= static_cast<int32_t>(order->GetNodes().size()))
        return nullptr;
    auto inverse = std::make_unique<DC_SetSceneVisibleCommand>(GetAnimationSet(), GetNotify(), m_selection, m_node,
                                                               order->GetNodeFlag4(m_node), IsScenePlanning(),
                                                               GetSceneId());
    order->SetNodeFlag4(m_node, m_visible);
    if (GetNotify())
        m_selection->NotifyObservers(SP_SelectionMgrObserverData{3, 0});
    return inverse;
}
