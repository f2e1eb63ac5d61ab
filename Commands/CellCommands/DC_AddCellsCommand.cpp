/*
 * Puts cells from a snapshot back at the command's cell position, inserting or overwriting
 * according to the options' mode. It returns a removal command set up to undo that insert. The
 * snapshot is read through DC_SnapshotArchive, so it is rewound after every pass and the command
 * can run again.
 */
#include "CellCommands/DC_AddCellsCommand.h"

#include "Archive/DB_Archive.h"
#include "Base/DC_SnapshotArchive.h"
#include "Archive/DB_Exception.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_CellOptions.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "Files/CMemFile.h"

DC_AddCellsCommand::DC_AddCellsCommand(CAnimationSetObj* animationSet, int32_t notify,
                                       const AS_DopeSheetCellIterator& cells, std::unique_ptr<CMemFile> snapshot,
                                       const DS_CellRange& options, int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_snapshot(std::move(snapshot)), m_cells(cells),
      m_options(options)
{
}

DC_AddCellsCommand::~DC_AddCellsCommand() = default;

void DC_AddCellsCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

uint32_t DC_AddCellsCommand::GetMemoryCost() const { return (m_snapshot ? m_snapshot->GetLength() : 0) + 88; }

std::unique_ptr<UT_Command> DC_AddCellsCommand::Execute()
{
    // Without a snapshot there is nothing to put back, and no inverse.
    if (!m_snapshot)
        return nullptr;
    // The inverse is built before the restore, from the unchanged iterator, with its removal
    // option derived from the insert mode.
    auto inverse = std::make_unique<DC_RemoveCellsCommand>(GetAnimationSet(), GetNotify(), m_cells,
                                                           DC_RemovalOptionsUndoingInsert(m_options),
                                                           IsScenePlanning(), GetSceneId());
    DC_SnapshotArchive pass(*m_snapshot);
    DB_Archive& archive = pass.Get();
    try {
        // A copy is handed to the reader, so m_cells keeps its position for the notification and
        // for later runs.
        AS_DopeSheetCellIterator cells = m_cells;
        DC_CellSnapshotHeader header;
        DC_ReadCellSnapshotHeader(archive, cells, header);
        DC_RestoreCellSnapshot(cells, archive, header, m_options.mode);
    } catch (const DB_Exception&) {
        // A read error gives no inverse and no notification.
        return nullptr;
    }
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyLevelContentChanged(nullptr, AS_DopeSheetUpdateData::kLevelContentChanged, m_cells.GetLevel(),
                                            m_cells.GetFrame(), m_cells);
    return inverse;
}
