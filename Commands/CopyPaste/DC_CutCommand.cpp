/*
 * Cut and clear share one path: copy the range when asked, snapshot its cells, build the inverse
 * that adds them back, remove them with a nested remove command, then broadcast one notice.
 */
#include "CopyPaste/DC_CutCommand.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "CellCommands/DC_AddCellsCommand.h"
#include "CellCommands/DC_CellOptions.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "CopyPaste/DC_CopyCommand.h"
#include "Files/CMemFile.h"

DC_CutCommand::DC_CutCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                             const DS_CellRange& options, int32_t copy, int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells), m_copy(copy), m_options(options)
{
}

void DC_CutCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    RebindCellIterator(m_cells);
}

std::unique_ptr<UT_Command> DC_CutCommand::Execute()
{
    // A clear (m_copy 0) skips the copy. A cut whose range has no level stops here, before
    // anything is removed.
    if (m_copy && !DC_CopyCommand::CopyToPasteboard(m_cells))
        return nullptr;
    std::unique_ptr<CMemFile> snapshot = DC_WriteCellSnapshot(m_cells);
    if (!snapshot)
        return nullptr;
    // The inverse takes the snapshot, so it is built before the removal runs, while the snapshot
    // still shows the cells as they were. The removal options are converted for it so that undo
    // puts the cells back the way this removal took them out.
    auto inverse = std::make_unique<DC_AddCellsCommand>(GetAnimationSet(), GetNotify(), m_cells, std::move(snapshot),
                                                        DC_InsertOptionsUndoingRemoval(m_options), IsScenePlanning(),
                                                        GetSceneId());
    // The nested removal is built with notify 0, unlike the inverse, and the single kCellsCut
    // notice below follows it.
    DC_RemoveCellsCommand remove(GetAnimationSet(), 0, m_cells, m_options, IsScenePlanning(), GetSceneId());
    remove.Execute();
    if (AS_DopeSheetNotifProxy* notifier = Notifier())
        notifier->NotifyCellRangeChanged(nullptr, AS_DopeSheetUpdateData::kCellsCut, -1, -1, -1, nullptr, m_cells);
    return inverse;
}
