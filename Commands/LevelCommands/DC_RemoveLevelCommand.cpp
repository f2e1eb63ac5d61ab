#include "LevelCommands/DC_RemoveLevelCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "LevelCommands/DC_RemovedLevels.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

bool IsLiveLevel(const CDopeSheetObj& scene, int32_t levelId)
{
    for (int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        if (scene.GetLevelAtEntry(i)->GetLevelId() == levelId)
            return !scene.IsLevelRemoved(i);
    }
    return false;
}

// Ids of levels already gone, or named twice, would be put back twice.
std::vector<int32_t> LiveLevelIds(const CDopeSheetObj& scene, const std::vector<int32_t>& levelIds)
{
    std::vector<int32_t> live;
    for (int32_t levelId : levelIds) {
        if (IsLiveLevel(scene, levelId) && std::find(live.begin(), live.end(), levelId) == live.end())
            live.push_back(levelId);
    }
    return live;
}

} // namespace

DC_RemoveLevelCommand::DC_RemoveLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t sceneId,
                                             std::vector<int32_t> levelIds, int32_t scenePlanning)
    : m_animationSet(animationSet), m_notify(notify), m_context(scenePlanning, sceneId), m_sceneId(sceneId),
      m_levelIds(std::move(levelIds))
{
}

DC_RemoveLevelCommand::~DC_RemoveLevelCommand() = default;

std::unique_ptr<UT_Command> DC_RemoveLevelCommand::Execute()
{
    m_context.Activate();
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetSceneById(m_sceneId) : nullptr;
    if (!scene)
        return nullptr;
    std::vector<int32_t> levelIds = LiveLevelIds(*scene, m_levelIds);
    if (levelIds.empty())
        return nullptr;

    // The snapshot must see the levels before they go.
    auto inverse = std::make_unique<DC_RemovedLevels>(m_animationSet, m_notify, *scene, levelIds,
                                                      m_context.IsScenePlanning());
    AS_DopeSheetNotifProxy* proxy = m_animationSet->GetDopeSheetNotifProxy();
    const int32_t single = levelIds.size() == 1 ? 1 : 0;
    for (int32_t levelId : levelIds) {
        // Views drop what they show of the level while it is still there.
        if (proxy)
            proxy->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelWillBeRemoved,
                                       scene->FindLevel(levelId), single);
        scene->RemoveLevel(levelId, 1);
    }
    if (m_notify && proxy)
        proxy->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelsRemoved, nullptr, single);
    return inverse;
}
