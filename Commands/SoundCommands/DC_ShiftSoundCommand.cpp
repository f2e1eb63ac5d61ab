/*
 * Moves the sound elements in an inclusive frame range of a sound level by m_shift frames,
 * releases the level's sounds, and notifies the dope sheet. It returns the opposite shift over the
 * moved range as its inverse, so undo and redo alternate between the two commands.
 */
#include "SoundCommands/DC_ShiftSoundCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Levels/AS_SoundLevel.h"

DC_ShiftSoundCommand::DC_ShiftSoundCommand(CAnimationSetObj* animationSet, int32_t notify,
                                           const AS_DopeSheetCellIterator& cells, int32_t shift, int32_t firstFrame,
                                           int32_t lastFrame, int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_shift(shift),
      m_firstFrame(firstFrame), m_lastFrame(lastFrame)
{
}

void DC_ShiftSoundCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_ShiftSoundCommand::Execute()
{
    auto* level = dynamic_cast<AS_SoundLevel*>(m_cells.GetLevel());
    if (!level)
        return nullptr;
    // The inverse works on the range where the elements end up. Shifting 10 to 20 by 5 is undone
    // by shifting 15 to 25 by -5.
    auto inverse = std::make_unique<DC_ShiftSoundCommand>(GetAnimationSet(), GetNotify(), m_cells, -m_shift,
                                                          m_firstFrame + m_shift, m_lastFrame + m_shift,
                                                          IsScenePlanning(), GetSceneId());
    level->ShiftElements(m_firstFrame, m_lastFrame, m_shift);
    level->ReleaseSounds();
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, level,
                                            m_lastFrame, m_cells);
    return inverse;
}
