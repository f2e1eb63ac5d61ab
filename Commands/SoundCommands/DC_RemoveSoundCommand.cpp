/*
 * Removes the sound element covering a frame of a sound level and returns a DC_ImportSoundCommand
 * that can put it back. Execute gathers everything the inverse needs (the description, the
 * element's first frame, the sound file and the element's lip-sync) before RemoveElementAt runs,
 * and only then notifies the dope sheet. ActivateContext rebinds the stored iterator after the
 * base context is active.
 */
#include "SoundCommands/DC_RemoveSoundCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Levels/AS_SoundLevel.h"
#include "Media/MMX_SoundFileSpec.h"
#include "SoundCommands/DC_ImportSoundCommand.h"


DC_RemoveSoundCommand::DC_RemoveSoundCommand(CAnimationSetObj* animationSet, int32_t notify,
                                             const AS_DopeSheetCellIterator& cells, int32_t frame,
                                             int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_frame(frame)
{
}

void DC_RemoveSoundCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_RemoveSoundCommand::Execute()
{
    auto* level = dynamic_cast<AS_SoundLevel*>(m_cells.GetLevel());
    if (!level)
        return nullptr;
    // Starting zeroed means any field that GetSoundDescriptionAt leaves unwritten is zero rather
    // than indeterminate when it is copied into the inverse.
    MMX_SoundDescription description = MMX_SoundDescription::Zeroed();
    level->GetSoundDescriptionAt(m_frame, description);
    // The inverse imports at the element's first frame, not at m_frame. Removing at frame 12 an
    // element that spans 10 to 15 is undone by an import at 10.
    const int32_t first = level->GetElementStartAt(m_frame);
    auto inverse = std::make_unique<DC_ImportSoundCommand>(GetAnimationSet(), GetNotify(), m_cells, first,
                                                           level->GetSoundAt(m_frame), &description,
                                                           IsScenePlanning(), GetSceneId());
    // This lookup must come before RemoveElementAt, which takes the element away. With no element
    // here, the inverse carries no lip-sync.
    if (const AS_SoundElement* element = level->FindElementAt(m_frame))
        inverse->SetLipSync(*element);
    level->RemoveElementAt(m_frame);
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, level, m_frame,
                                            m_cells);
    return inverse;
}
