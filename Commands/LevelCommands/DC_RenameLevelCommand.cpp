/*
 * Renames one level of the animation set's current scene and returns a command that gives back the
 * old name; nothing happens when there is no current scene or no level with the id.
 */
#include "LevelCommands/DC_RenameLevelCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

DC_RenameLevelCommand::DC_RenameLevelCommand(CAnimationSetObj* animationSet, int32_t notify, int32_t levelId,
                                             const UT_String& name, int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_levelId(levelId), m_name(name)
{
}

std::unique_ptr<UT_Command> DC_RenameLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetAnimationSet() ? GetAnimationSet()->GetCurrentScene() : nullptr;
    AS_DopeSheetLevelObj* level = scene ? scene->FindLevel(m_levelId) : nullptr;
    if (!level)
        return nullptr;
    // The old name is read before SetName, so the inverse restores it; running that inverse in
    // turn returns a command carrying the new name.
    auto inverse = std::make_unique<DC_RenameLevelCommand>(GetAnimationSet(), GetNotify(), m_levelId,
                                                           level->GetName(), IsScenePlanning(), GetSceneId());
    level->SetName(m_name);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelRenamed, level, 0);
    return inverse;
}
