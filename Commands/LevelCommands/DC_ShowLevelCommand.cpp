/*
 * Sets the shown state of levels in the current scene's exposure-sheet order. The public
 * constructor pairs each id with the same state. Execute records each found level's prior state
 * before changing it, and the private constructor builds the inverse from those records.
 */
#include "LevelCommands/DC_ShowLevelCommand.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Composition/AS_CompositionOrder.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

DC_ShowLevelCommand::DC_ShowLevelCommand(CAnimationSetObj* animationSet, int32_t notify,
                                         const std::vector<int32_t>& levelIds, int32_t shown, int32_t scenePlanning,
                                         const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId)
{
    for (int32_t levelId : levelIds)
        m_states.emplace_back(levelId, shown);
}

DC_ShowLevelCommand::DC_ShowLevelCommand(CAnimationSetObj* animationSet, int32_t notify,
                                         std::vector<LevelState> states, int32_t scenePlanning,
                                         const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_states(std::move(states))
{
}

std::unique_ptr<UT_Command> DC_ShowLevelCommand::Execute()
{
    CAnimationSetObj* set = GetAnimationSet();
    CDopeSheetObj* scene = set ? set->GetCurrentScene() : nullptr;
    AS_CompositionOrder* order = scene ? scene->GetDSCompositionOrder() : nullptr;
    if (!order || m_states.empty())
        return nullptr;
    std::vector<LevelState> previous;
    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    const bool one = m_states.size() == 1;
    // Ids with no node are skipped and left out of the inverse; if none is found, the inverse
    // holds no states and its Execute returns null.
    for (const auto& [levelId, shown] : m_states) {
        const int32_t node = order->FindNode(levelId);
        if (node < 0)
            continue;
        // Example: hiding levels 3 and 4 when 4 was already hidden records 4 as hidden, so the
        // inverse shows only level 3 again.
        previous.emplace_back(levelId, order->GetNodeShown(node));
        // The current cell walks this order when the scene is current; the
        // order is changed directly otherwise.
        if (current.GetOrder() == order)
            current.SetNodeShown(node, shown, one ? 1 : 0, nullptr);
        else
            order->SetNodeShown(node, shown);
    }
    // With one level, only the call through the current cell passes 1 as its third argument; the
    // display-changed record goes out only for several levels.
    if (!one)
        if (AS_DopeSheetNotifProxy* notifier = NotifierAlways())
            notifier->NotifyLevelDisplayChanged();
    return std::unique_ptr<UT_Command>(
        new DC_ShowLevelCommand(set, GetNotify(), std::move(previous), IsScenePlanning(), GetSceneId()));
}
