/*
 * Renames the lip-sync mouth at the iterator's current frame of a sound level and returns an
 * inverse with the old and new names swapped. Before changing anything, Execute copies the whole
 * element into the inverse's m_restore. When the command being run is itself such an inverse, it
 * copies that saved lip-sync back instead of setting a single name, so the element returns exactly
 * as it was.
 */
#include "SoundCommands/DC_SetLipSyncNameCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Levels/AS_SoundLevel.h"

DC_SetLipSyncNameCommand::DC_SetLipSyncNameCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                   const AS_DopeSheetCellIterator& cells, const UT_String& oldName,
                                                   const UT_String& newName, int32_t scenePlanning,
                                                   const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_oldName(oldName),
      m_newName(newName)
{
}

void DC_SetLipSyncNameCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_SetLipSyncNameCommand::Execute()
{
    auto* level = dynamic_cast<AS_SoundLevel*>(m_cells.GetLevel());
    if (!level)
        return nullptr;
    const int32_t frame = m_cells.GetFrame();
    // The inverse gets the names in reverse order. Its m_restore is filled only if an element is
    // found at the frame.
    auto inverse = std::make_unique<DC_SetLipSyncNameCommand>(GetAnimationSet(), GetNotify(), m_cells, m_newName,
                                                              m_oldName, IsScenePlanning(), GetSceneId());
    if (AS_SoundElement* element = level->FindElementAt(frame)) {
        inverse->m_restore = *element;
        // Only inverses built just above carry m_restore. A command made through the public
        // constructor sets the one name at the frame.
        if (m_restore)
            element->CopyLipSyncFrom(*m_restore);
        else
            level->SetMouthNameAt(frame, m_newName);
    }
    // The notification goes out even when no element was found and nothing changed.
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLipSyncNameSet, level, 0);
    return inverse;
}
