/*
 * Copies one level of the scene, as a clone or as a duplicate depending on m_duplicate, and
 * returns a removal of the copy as the inverse. Each successful Execute appends the copy's id to
 * m_copyIds. ActivateContext also rebinds the stored cell iterator to the active context before it
 * is used for the notification.
 */
#include "LevelCommands/DC_CloneLevelCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "Scene/CDopeSheetObj.h"

int32_t DC_CloneLevelById(CDopeSheetObj& scene, int32_t levelId, int32_t& newLevelId)
{
    // The result is 1 whatever CloneLevel answers; the new id is only written out.
    newLevelId = scene.CloneLevel(levelId, -1, true);
    return 1;
}

DC_CloneLevelCommand::DC_CloneLevelCommand(CAnimationSetObj* animationSet, int32_t notify,
                                           const AS_DopeSheetCellIterator& cells, int32_t sceneId,
                                           int32_t sourceLevelId, int32_t scenePlanning, bool duplicate)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_sourceLevelId(sourceLevelId),
      m_sceneId(sceneId), m_duplicate(duplicate)
{
}

void DC_CloneLevelCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_CloneLevelCommand::Execute()
{
    CDopeSheetObj* scene = GetContextScene();
    // A missing scene or source level returns null without copying anything.
    if (!scene || !scene->FindLevel(m_sourceLevelId))
        return nullptr;
    const int32_t copyId = m_duplicate ? scene->DuplicateLevel(m_sourceLevelId, -1, true)
                                       : scene->CloneLevel(m_sourceLevelId, -1, true);
    // The scene answers an id also when it could not copy the level.
    if (!scene->FindLevel(copyId))
        return nullptr;
    m_copyIds.push_back(copyId);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelAdded, m_cells.GetLevel(), 0);
    return std::make_unique<DC_RemoveLevelCommand>(GetAnimationSet(), GetNotify(), m_sceneId,
                                                   std::vector<int32_t>{copyId}, IsScenePlanning());
}
