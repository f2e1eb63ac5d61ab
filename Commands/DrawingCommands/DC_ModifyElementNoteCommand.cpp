/*
 * Replaces the note of one level and returns a command of the same kind holding the old note as
 * its undo.
 */
#include "DrawingCommands/DC_ModifyElementNoteCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

DC_ModifyElementNoteCommand::DC_ModifyElementNoteCommand(CAnimationSetObj* animationSet, const UT_String& note,
                                                         int32_t levelId, int32_t scenePlanning,
                                                         const int32_t& sceneId)
    : DC_Command(animationSet, 1, scenePlanning, sceneId), m_note(note), m_levelId(levelId)
{
}

std::unique_ptr<UT_Command> DC_ModifyElementNoteCommand::Execute()
{
    // The level is looked up by id in the animation set's current scene on each run; with no
    // animation set, scene or level, nothing changes and no inverse is returned.
    CDopeSheetObj* scene = GetAnimationSet() ? GetAnimationSet()->GetCurrentScene() : nullptr;
    AS_DopeSheetLevelObj* level = scene ? scene->FindLevel(m_levelId) : nullptr;
    if (!level)
        return nullptr;
    const UT_String kept = level->GetNote();
    level->SetNote(m_note.c_str());
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kElementNoteChanged, level, 0);
    return std::make_unique<DC_ModifyElementNoteCommand>(GetAnimationSet(), kept, m_levelId, IsScenePlanning(),
                                                         GetSceneId());
}
