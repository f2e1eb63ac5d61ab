/*
 * For each move of a drag over the exposure-sheet table, decides which cell or new column would
 * take it and whether it is copied, moved or linked. DragEntered reads what the drag carries and
 * the scene's tags once. Each DragUpdated then hit-tests the pointer, picks an operation from the
 * keys and checks the tags, leaving the target, acceptance and overwrite state that the table
 * reads through the getters. PerformDrop reports an accepted drop to the grid's observers, then
 * clears all drag state as DragFinished does; DragExited clears only the target.
 */
#include "Drop/PelmoDropReciever.h"

#include "Bridge/DopeSheetViewControllerBridge.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_FileDropMode.h"
#include "Drop/DD_LastDropResult.h"
#include "Drop/DD_SceneLevelTags.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Geometry/WinTypes.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Tags/DD_LevelTagMatching.h"

namespace {

// The left edge of every cell that asks for a new column before it.
constexpr int32_t kInsertZone = 10;

// What a drag carries for the sheet: a list of levels and a file, the first
// of each when it carries several things.
struct DraggedParts {
    DD_DragLevelDescriptorList* levels = nullptr;
    DD_DragFileDescriptor* file = nullptr;
};

// A lone level list or file is taken as it is; any other descriptor is scanned only if it is a
// list, keeping its first level list and first file and skipping null items, so anything else
// yields two nulls.
DraggedParts FindParts(DD_DragObjectDescriptor* descriptor)
{
    DraggedParts parts;
    if (!descriptor)
        return parts;
    if (descriptor->IsKindOf(DD_DragLevelDescriptorList::GetClassType())) {
        parts.levels = dynamic_cast<DD_DragLevelDescriptorList*>(descriptor);
        return parts;
    }
    if (descriptor->IsKindOf(DD_DragFileDescriptor::GetClassType())) {
        parts.file = dynamic_cast<DD_DragFileDescriptor*>(descriptor);
        return parts;
    }
    auto* list = dynamic_cast<DD_DragObjectDescriptorList*>(descriptor);
    if (!list)
        return parts;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        DD_DragObjectDescriptor* item = list->GetAt(i);
        if (!item)
            continue;
        if (!parts.levels && item->IsKindOf(DD_DragLevelDescriptorList::GetClassType()))
            parts.levels = dynamic_cast<DD_DragLevelDescriptorList*>(item);
        else if (!parts.file && item->IsKindOf(DD_DragFileDescriptor::GetClassType()))
            parts.file = dynamic_cast<DD_DragFileDescriptor*>(item);
    }
    return parts;
}

// The current scene's column count, 0 when it has no composition order; a drop off the cells
// targets this index, one past the last column.
int32_t SceneColumnCount()
{
    const AS_CompositionOrder* order = AS_GetCurrentCell().GetOrder();
    return order ? order->GetCount() : 0;
}

} // namespace

PelmoDropReciever::PelmoDropReciever(DS_PelmoGridObservable* gridObservable, CPelmoTableRef table)
    : m_gridObservable(gridObservable), m_table(table)
{
    // Nine descriptor classes are registered: four level kinds, the level list and four file
    // kinds.
    AddAcceptedType(&DD_DragVectorLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragBitmapLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragSoundLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragLevelDescriptorList::GetClassType());
    AddAcceptedType(&DD_DragMediaLinkLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragTemplateFileDescriptor::GetClassType());
    AddAcceptedType(&DD_DragSoundFileDescriptor::GetClassType());
    AddAcceptedType(&DD_DragImageFileDescriptor::GetClassType());
    AddAcceptedType(&DD_DragMovieFileDescriptor::GetClassType());
}

DS_CellRange PelmoDropReciever::DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor)
{
    // The tag strings are refreshed only when the drag carries levels or a file, and then held for
    // every DragUpdated of this drag.
    m_overwriteDrag = 0;
    m_levelDrag = 0;
    const DraggedParts parts = FindParts(descriptor);
    m_fileDrag = parts.file ? 1 : 0;
    if (parts.file || parts.levels)
        m_columnTags = DD_GetLevelTags(AS_GetCurrentCell());
    if (parts.file)
        m_fileTag = parts.file->GetTag();
    if (parts.levels) {
        m_levelDrag = 1;
        m_levelTags = parts.levels->GetTags();
    }
    return DragUpdated(message, descriptor);
}

void PelmoDropReciever::HitTest(const DD_DragMessage& message)
{
    int column = -1;
    int row = -1;
    if (m_table && CPelmoTableRef_getCellAtPoint(m_table, message.x, message.y, &column, &row)) {
        RECT frame{};
        CPelmoTableRef_frameOfCell(m_table, column, row, &frame);
        m_targetColumn = column;
        m_targetRow = row;
        // A pointer within kInsertZone of the cell's left edge opens a column before it: with the
        // frame's left at 120, x 125 inserts and x 130 lands on the cell.
        m_insertColumn = message.x < frame.left + kInsertZone ? 1 : 0;
        return;
    }
    // Off the cells: a new column after the last. Below the last row the
    // drop goes to the last row, above the first to the first, as the
    // table's own lookup does; the adapters and the current cell are never
    // handed a negative frame.
    m_insertColumn = 1;
    // A row found while the column missed is kept, so a pointer right of the last column at row 4
    // targets the new column at row 4.
    m_targetColumn = SceneColumnCount();
    if (row < 0) {
        const int rows = m_table ? CPelmoTableRef_numberOfRows(m_table) : 0;
        // With a 48-row table a pointer below gives row 47 and one above gives 0; without a table
        // the row is 0.
        row = message.y < 0 || rows <= 0 ? 0 : rows - 1;
    }
    m_targetRow = row;
}

bool PelmoDropReciever::TargetInSelection() const
{
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    AS_CellPos start = current.GetRangeStart();
    AS_CellPos end = current.GetRangeEnd();
    // A default range is the current cell alone; frames are compared with rows and levels with
    // columns.
    if (current.IsDefaultRange()) {
        start = current.GetCell();
        end = start;
    }
    return start.frame <= m_targetRow && m_targetRow <= end.frame && start.level <= m_targetColumn &&
           m_targetColumn <= end.level;
}

bool PelmoDropReciever::Matches(DS_CellRange& answer, DD_DragObjectDescriptor* descriptor)
{
    const int acceptance = CanAccept(descriptor);
    bool levelMatch = false;
    // Linking skips level matching, so a linked drag can only succeed as a file drop.
    if (!answer.link && m_levelDrag) {
        levelMatch = DD_MatchLevelTag(answer, m_insertColumn != 0, m_levelTags, m_columnTags, m_targetColumn,
                                      m_targetRow);
        // Part of the drag would be lost: all of it is refused.
        if (acceptance == 2)
            levelMatch = false;
    }
    // Matching levels win; a drag without a file has only the level verdict.
    if (!m_fileDrag || levelMatch)
        return levelMatch;
    bool fileMatch = DD_MatchLevelTagOrMediaLink(answer, m_insertColumn != 0, m_fileTag, m_columnTags,
                                                 m_targetColumn, m_targetRow);
    // When a column would open and the file is not linked, an acceptance of 2 refuses the file as
    // it does the levels.
    if (m_insertColumn && !answer.link && acceptance == 2)
        fileMatch = false;
    if (!fileMatch)
        return false;
    // Once the file matches, the answer's mode may be adjusted for the scene's order, with the
    // file found again in the descriptor.
    DD_AdjustFileDropMode(answer, m_insertColumn != 0, AS_GetCurrentCell().GetOrder(), FindParts(descriptor).file,
                          m_targetColumn, m_targetRow);
    return true;
}

DS_CellRange PelmoDropReciever::DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor)
{
    DS_CellRange answer;
    HitTest(message);
    m_accepted = 0;

    // A drag of this sheet's own cells refuses any target inside the current selection, so cells
    // are never dropped onto themselves.
    bool refused = m_internalDrag && TargetInSelection();
    if (!refused) {
        // A drag with neither part returns the empty answer unaccepted, keeping the target HitTest
        // set.
        if (!m_levelDrag && !m_fileDrag)
            return answer;
        // Option turns the gesture around: the sheet's own cells move and
        // copy with it; cells and elements from the timeline copy and move
        // with it, as the timeline's own drops take them. Files never move.
        if (m_fileDrag && message.controlKey)
            answer.link = 1;
        else if (m_internalDrag ? !message.altKey : (m_levelDrag && !m_fileDrag && message.altKey))
            answer.move = 1;
        else
            answer.copy = 1;
        m_shiftKey = message.shiftKey ? 1 : 0;
        // Mode 2 for an insert or with Shift held, else 1; m_overwriteDrag then mirrors mode 2.
        answer.mode = m_insertColumn || m_shiftKey ? 2 : 1;
        refused = !Matches(answer, descriptor);
    }
    // A refusal clears the operations and the target, so GetDropCellRect is empty and PerformDrop
    // reports nothing.
    if (refused) {
        answer.copy = 0;
        answer.move = 0;
        answer.link = 0;
        m_targetColumn = -1;
        m_targetRow = -1;
    } else {
        m_accepted = 1;
    }
    m_overwriteDrag = answer.mode == 2 ? 1 : 0;
    return answer;
}

void PelmoDropReciever::ClearTarget()
{
    m_targetColumn = -1;
    m_targetRow = -1;
    m_accepted = 0;
    m_overwriteDrag = 0;
}

void PelmoDropReciever::DragExited() { ClearTarget(); }

bool PelmoDropReciever::PerformDrop(const DD_DragMessage& message, const DS_CellRange& result,
                                    DD_DragObject* dragObject)
{
    DD_DropReceiver::PerformDrop(message, result, dragObject);
    const bool operation = result.copy || result.move || result.link;
    // Only a drag with levels or a file, an operation and a whole target is reported, to every
    // observer, with the table as the view.
    const bool reported = (m_levelDrag || m_fileDrag) && operation && m_targetRow >= 0 && m_targetColumn >= 0;
    if (reported && m_gridObservable)
        m_gridObservable->NotifyCellsDropped(nullptr, dragObject, &result, m_insertColumn, m_shiftKey,
                                             m_targetColumn, m_targetRow, m_table);
    // State is reset whether or not the drop was reported, so the next drag starts from
    // DragEntered alone.
    ClearTarget();
    m_internalDrag = 0;
    m_levelDrag = 0;
    m_fileDrag = 0;
    return reported;
}

void PelmoDropReciever::DragStarted()
{
    // Marking the drag as this sheet's own inverts Option and refuses targets inside the
    // selection.
    DD_ResetLastDropResult();
    m_overwriteDrag = 0;
    m_internalDrag = 1;
}

void PelmoDropReciever::DragFinished()
{
    ClearTarget();
    m_internalDrag = 0;
    m_levelDrag = 0;
    m_fileDrag = 0;
}

RECT PelmoDropReciever::GetDropCellRect() const
{
    RECT cell{};
    // Only an accepted drop onto an existing cell has a rectangle with exclusive ends: column 3,
    // row 7 gives {3, 7, 4, 8}.
    if (m_accepted && !m_insertColumn)
        SetRect(&cell, m_targetColumn, m_targetRow, m_targetColumn + 1, m_targetRow + 1);
    else
        SetRectEmpty(&cell);
    return cell;
}
