/*
 * Copies an exposure-sheet range to the general pasteboard. The cells are written into a memory
 * file as a cell-range payload, and its bytes are stored under the program's object type.
 */
#include "CopyPaste/DC_CopyCommand.h"

#include "Clipboard/DC_CellRangeIO.h"
#include "Clipboard/DC_ClipboardUtils.h"
#include "Files/CMemFile.h"

DC_CopyCommand::DC_CopyCommand(CAnimationSetObj* animationSet, int32_t notify, const AS_DopeSheetCellIterator& cells,
                               int32_t scenePlanning, const int32_t& sceneId)
    : DC_Command(animationSet, notify, scenePlanning, sceneId), m_cells(cells)
{
}

void DC_CopyCommand::ActivateContext()
{
    DC_Command::ActivateContext();
    // The stored iterator is rebound whenever the context activates, so it follows the current
    // document.
    RebindCellIterator(m_cells);
}

bool DC_CopyCommand::CopyToPasteboard(const AS_DopeSheetCellIterator& cells)
{
    std::unique_ptr<CMemFile> payload = DC_WriteCellRange(cells);
    if (!payload)
        return false;
    // The type is declared before the data is set, because the pasteboard refuses data for a type
    // that was not declared.
    DC_ClipboardUtils_declareType(DC_ClipboardUtils_dopeObjectType());
    DC_ClipboardUtils_setDataForType(DC_MemFileBytes(*payload), DC_ClipboardUtils_dopeObjectType());
    return true;
}

std::unique_ptr<UT_Command> DC_CopyCommand::Execute()
{
    CopyToPasteboard(m_cells);
    return nullptr;
}
