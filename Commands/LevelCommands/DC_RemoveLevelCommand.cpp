/*
 * Removes a set of levels from the context scene. The requested ids are first filtered down to
 * those still live in the scene, each kept once. The inverse is built while the levels are still
 * there. Each level is then announced as about to go and removed, and one closing record reports
 * the removals. Nothing happens, and no inverse is returned, when the scene is missing or no id
 * survives the filter.
 */
#include "LevelCommands/DC_RemoveLevelCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "LevelCommands/DC_AddLevelCommand.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

// True only when the first entry with this id is not marked removed; an id with no entry at all
// counts as not live.
bool DC_RemoveLevelCommandIsLive(const CDopeSheetObj& scene, int32_t levelId)
{
    for (int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        if (scene.GetLevelAtEntry(i)->GetLevelId() == levelId)
            return !scene.IsLevelRemoved(i);
    }
    return false;
}

// Ids of levels already gone, or named twice, would be put back twice.
std::vector<int32_t> DC_RemoveLevelCommandLiveIds(const CDopeSheetObj& scene, const std::vector<int32_t>& levelIds)
{
    std::vector<int32_t> live;
    for (int32_t levelId : levelIds) {
        // Keeps the first occurrence of each id: for ids {5, 5, 7}, with level 7 already removed,
        // the result is {5}.
        if (DC_RemoveLevelCommandIsLive(scene, levelId) && std::find(live.begin(), live.end(), levelId) == live.end())
            live.push_back(levelId);
    }
    return live;
}

} // namespace

DC_RemoveLevelCommand::DC_RemoveLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t sceneId,
                                             std::vector<int32_t> levelIds, int32_t scenePlanning)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_sceneId(sceneId), m_levelIds(std::move(levelIds))
{
}

DC_RemoveLevelCommand::~DC_RemoveLevelCommand() = default;

std::unique_ptr<UT_Command> DC_RemoveLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetContextScene();
    if (!scene)
        return nullptr;
    std::vector<int32_t> levelIds = DC_RemoveLevelCommandLiveIds(*scene, m_levelIds);
    if (levelIds.empty())
        return nullptr;

    // The snapshot must see the levels before they go.
    auto inverse = std::make_unique<DC_AddLevelCommand>(GetAnimationSet(), GetNotify(), m_sceneId, levelIds,
                                                        IsScenePlanning());
    AS_DopeSheetNotifProxy* proxy = NotifierAlways();
    // Single is 1 only when exactly one level goes, and both kinds of record carry it.
    const int32_t single = levelIds.size() == 1 ? 1 : 0;
    for (int32_t levelId : levelIds) {
        // Views drop what they show of the level while it is still there.
        if (proxy)
            proxy->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelWillBeRemoved,
                                       scene->FindLevel(levelId), single);
        scene->RemoveLevel(levelId, 1);
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelsRemoved, nullptr, single);
    return inverse;
}
