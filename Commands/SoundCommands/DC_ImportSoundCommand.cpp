/*
 * Imports a sound into the stored iterator's level, from a path or else a held sound file's name.
 * It imports either at m_frame or, when a non-zeroed description is given, places the sound by
 * that description and copies any lip-sync onto the new element. The inverse is a
 * DC_RemoveSoundCommand at the element's first frame.
 */
#include "SoundCommands/DC_ImportSoundCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Levels/AS_SoundLevel.h"
#include "Media/MMX_SoundFileSpec.h"
#include "SoundCommands/DC_RemoveSoundCommand.h"

DC_ImportSoundCommand::DC_ImportSoundCommand(CAnimationSetObj* animationSet, int32_t notify,
                                             const AS_DopeSheetCellIterator& cells, int32_t frame,
                                             const UT_String& path, int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_frame(frame), m_path(path),
      m_description(MMX_SoundDescription::Zeroed())
{
}

DC_ImportSoundCommand::DC_ImportSoundCommand(CAnimationSetObj* animationSet, int32_t notify,
                                             const AS_DopeSheetCellIterator& cells, int32_t frame,
                                             const UT_CountedPtr<MMX_SoundFileSpec>& sound,
                                             const MMX_SoundDescription* description, int32_t scenePlanning,
                                             const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_frame(frame), m_sound(sound),
      m_description(description ? *description : MMX_SoundDescription::Zeroed())
{
}

DC_ImportSoundCommand::~DC_ImportSoundCommand() = default;

void DC_ImportSoundCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_ImportSoundCommand::Execute()
{
    auto* level = dynamic_cast<AS_SoundLevel*>(m_cells.GetLevel());
    if (!level)
        return nullptr;
    // A held sound file is named by its bare name: the level then takes that
    // very file instead of copying it under a new name.
    UT_String path = m_path;
    // A path given at construction wins over the held sound.
    if (path.IsEmpty() && m_sound.Get())
        path = m_sound->GetName();
    // Nothing to import: an inverse that removes whatever sound lies at the
    // frame would take away a sound this command never put there.
    if (path.IsEmpty())
        return std::make_unique<DC_ImportSoundCommand>(GetAnimationSet(), GetNotify(), m_cells, m_frame, UT_String(),
                                                       IsScenePlanning(), GetSceneId());
    // With a description the element may start elsewhere than m_frame, so its own first frame is
    // used for the inverse.
    int32_t first = m_frame;
    if (m_description.IsZeroed()) {
        // A result of 0 or less counts as failure: null, no notice, no inverse.
        if (level->ImportSound(path, m_frame) <= 0)
            return nullptr;
    } else {
        AS_SoundElement* element = level->ImportSoundWithDescription(path, m_description);
        if (!element)
            return nullptr;
        first = element->GetFirstFrame();
        // Lip-sync is copied only on the description path; a frame-based import ignores m_lipSync.
        if (m_lipSync)
            element->CopyLipSyncFrom(*m_lipSync);
    }
    // The notice names m_frame even when the element begins at another frame.
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, level, m_frame,
                                            m_cells);
    return std::make_unique<DC_RemoveSoundCommand>(GetAnimationSet(), GetNotify(), m_cells, first,
                                                   IsScenePlanning(), GetSceneId());
}
