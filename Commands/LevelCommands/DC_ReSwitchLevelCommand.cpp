/*
 * Restores a composition order from a serialized snapshot held in a memory file, and builds such
 * snapshots. Execute first snapshots the order the cell iterator currently walks, for the inverse,
 * and then reloads the stored bytes into that order and reports a level switch. Undo and redo
 * therefore swap two snapshots back and forth. The snapshot file is rewound before and after each
 * reload, so the same command can run again.
 */
#include "LevelCommands/DC_ReSwitchLevelCommand.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Composition/AS_CompositionOrder.h"
#include "Files/CMemFile.h"

DC_ReSwitchLevelCommand::DC_ReSwitchLevelCommand(CAnimationSetObj* animationSet, int32_t notify,
                                                 const AS_DopeSheetCellIterator& cells,
                                                 std::unique_ptr<CMemFile> snapshot, int32_t scenePlanning,
                                                 const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_snapshot(std::move(snapshot))
{
}

DC_ReSwitchLevelCommand::~DC_ReSwitchLevelCommand() = default;

void DC_ReSwitchLevelCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

// Cost is the snapshot's byte length plus a fixed 68: a 200-byte snapshot costs 268, and a command
// without a snapshot costs 68.
uint32_t DC_ReSwitchLevelCommand::GetMemoryCost() const { return (m_snapshot ? m_snapshot->GetLength() : 0) + 68; }

std::unique_ptr<CMemFile> DC_ReSwitchLevelCommand::Snapshot(const AS_CompositionOrder& order)
{
    auto file = std::make_unique<CMemFile>(150);
    DB_Archive archive(file.get(), DB_Archive::kModeTransfer);
    order.Save(archive);
    archive.DetachFile();
    // Trims the file to what the archive wrote and rewinds it, so a reader starts at the first
    // byte and finds no trailing slack.
    file->SetLength(file->GetPosition());
    file->SeekToBegin();
    return file;
}

std::unique_ptr<UT_Command> DC_ReSwitchLevelCommand::Execute()
{
    AS_CompositionOrder* order = m_cells.GetOrder();
    if (!order || !m_snapshot)
        return nullptr;
    // The inverse captures the current order before the reload overwrites it.
    auto inverse = std::make_unique<DC_ReSwitchLevelCommand>(GetAnimationSet(), GetNotify(), m_cells,
                                                             Snapshot(*order), IsScenePlanning(), GetSceneId());
    m_snapshot->SeekToBegin();
    DB_Archive archive(m_snapshot.get(), DB_Archive::kModeTransfer);
    try {
        order->Reload(archive);
    } catch (const DB_Exception&) {
        archive.DetachFile();
        return nullptr;
    }
    archive.DetachFile();
    m_snapshot->SeekToBegin();
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelSwitched, nullptr, 0);
    return inverse;
}
