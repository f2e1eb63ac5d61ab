/*
 * Reads the present sound description at a frame of the stored iterator's level and builds the
 * inverse from it. It then writes the new description, calls ReleaseSounds and tells observers the
 * level's content changed. ActivateContext rebinds the iterator after the base class has activated
 * the context, and Execute takes its level from that iterator.
 */
#include "SoundCommands/DC_ChangeSoundDescCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Levels/AS_SoundLevel.h"

DC_ChangeSoundDescCommand::DC_ChangeSoundDescCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                     const AS_DopeSheetCellIterator& cells, int32_t frame,
                                                     const MMX_SoundDescription& description, int32_t scenePlanning,
                                                     const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_frame(frame),
      m_description(description)
{
}

const char* DC_ChangeSoundDescCommand::GetName() { return "Change Sound Properties"; }

void DC_ChangeSoundDescCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_ChangeSoundDescCommand::Execute()
{
    auto* level = dynamic_cast<AS_SoundLevel*>(m_cells.GetLevel());
    MMX_SoundDescription present;
    if (!level || !level->GetSoundDescriptionAt(m_frame, present))
        return nullptr;
    // The inverse carries the same notify flag, scene-planning flag, scene id, cells and frame,
    // differing only in the description.
    auto inverse = std::make_unique<DC_ChangeSoundDescCommand>(GetAnimationSet(), GetNotify(), m_cells, m_frame,
                                                               present, IsScenePlanning(), GetSceneId());
    level->SetSoundDescriptionAt(m_frame, m_description);
    level->ReleaseSounds();
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, level, m_frame,
                                            m_cells);
    return inverse;
}
