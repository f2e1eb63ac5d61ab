// Blocks of cells dragged out of the sheet, and what is dropped onto it.
#include "Sheet/DS_DopeSheetViewImpl.h"

#include "Archive/DB_Exception.h"
#include "Bridge/DopeSheetViewControllerBridge.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drop/DD_CellItrDragAdapter.h"
#include "Drop/DD_DragSource.h"
#include "Drop/DD_DraggedCells.h"
#include "Drop/DD_FileDragAdapter.h"
#include "Drop/DD_LastDropResult.h"
#include "Drop/DD_LentAdapter.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptor.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevelList.h"
#include "Payload/DD_DragObjectDataList.h"
#include "Project/AS_Settings.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <memory>

namespace {

// What a drop brings the sheet: a list of levels and a file, each with its
// data; the first of each when the drag carries several things.
struct DroppedParts {
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;

    bool HasLevels() const { return levelDescriptors && levels; }
    bool HasFile() const { return fileDescriptor && file; }
};

DroppedParts FindDroppedParts(DD_DragObject* drag)
{
    DroppedParts parts;
    if (!drag)
        return parts;
    DD_DragObjectDescriptor* descriptor = drag->GetDescriptor();
    CPersistentObjBase* data = drag->GetData();
    if (auto* levels = dynamic_cast<DD_DragLevelDescriptorList*>(descriptor)) {
        parts.levelDescriptors = levels;
        parts.levels = dynamic_cast<DD_DragLevelList*>(data);
        return parts;
    }
    if (auto* file = dynamic_cast<DD_DragFileDescriptor*>(descriptor)) {
        parts.fileDescriptor = file;
        parts.file = dynamic_cast<DD_DragFile*>(data);
        return parts;
    }
    auto* list = dynamic_cast<DD_DragObjectDescriptorList*>(descriptor);
    auto* dataList = dynamic_cast<DD_DragObjectDataList*>(data);
    for (int32_t i = 0; list && i < list->GetCount(); ++i) {
        DD_DragObjectDescriptor* item = list->GetAt(i);
        CPersistentObjBase* itemData = dataList && i < dataList->GetCount() ? dataList->GetAt(i) : nullptr;
        if (auto* levels = dynamic_cast<DD_DragLevelDescriptorList*>(item); levels && !parts.levelDescriptors) {
            parts.levelDescriptors = levels;
            parts.levels = dynamic_cast<DD_DragLevelList*>(itemData);
        } else if (auto* file = dynamic_cast<DD_DragFileDescriptor*>(item); file && !parts.fileDescriptor) {
            parts.fileDescriptor = file;
            parts.file = dynamic_cast<DD_DragFile*>(itemData);
        }
    }
    return parts;
}

std::vector<DD_DraggedCells::Span> SpansOf(const std::vector<DS_DopeSheetViewImpl::SelectedColumn>& columns)
{
    std::vector<DD_DraggedCells::Span> spans;
    for (const auto& column : columns) {
        if (column.element)
            spans.push_back({column.element->GetLevelId(), column.first, column.last});
    }
    return spans;
}

} // namespace

std::vector<DS_DopeSheetViewImpl::SelectedColumn> DS_DopeSheetViewImpl::GetSelectedColumns(const AS_CellIterator& cells)
{
    std::vector<SelectedColumn> columns;
    AS_CompositionOrder* order = cells.GetOrder();
    auto add = [&](int32_t position, int32_t first, int32_t last) {
        columns.push_back({order ? order->GetLevelAt(position) : nullptr, position, first, last});
    };
    if (cells.IsDefaultRange()) {
        add(cells.GetLevelPosition(), cells.GetFrame(), cells.GetFrame());
        return columns;
    }
    const AS_CellPos start = cells.GetRangeStart();
    const AS_CellPos end = cells.GetRangeEnd();
    for (int32_t position = start.level; position <= end.level; ++position)
        add(position, start.frame, end.frame);
    return columns;
}

bool DS_DopeSheetViewImpl::CanDragSelection() const
{
    const std::vector<SelectedColumn> columns = GetSelectedColumns(AS_GetCurrentCell());
    if (columns.empty())
        return false;
    for (const SelectedColumn& column : columns) {
        if (!column.element || column.element->CanRemoveCells(column.first, column.last) != 1)
            return false;
    }
    return true;
}

void DS_DopeSheetViewImpl::StartCellDrag(void* table)
{
    UT_UndoRedoManager* history = m_document ? m_document->GetCommandHistory() : nullptr;
    if (!history || !GetScene() || !CanDragSelection())
        return;
    const AS_CellIterator cells = static_cast<const AS_CellIterator&>(AS_GetCurrentCell());
    // The cells are copied before anything is begun: a drawing whose content
    // cannot be written fails the copy, and the failure must not leave the
    // press's event handler (nor a group open that would swallow every
    // later edit). Such cells carry only the table's block.
    std::unique_ptr<DD_CellItrDragAdapter> copied;
    try {
        copied = std::make_unique<DD_CellItrDragAdapter>(cells);
    } catch (const DB_Exception&) {
        return;
    }
    m_lastDrop.copy = m_lastDrop.move = m_lastDrop.link = 0;
    m_sourceCleared = 0;
    m_dragStarting = 1;
    m_dragSource = cells;
    DD_DraggedCells::Begin(GetScene()->GetSceneId(), SpansOf(GetSelectedColumns(m_dragSource)));
    history->BeginGroup();
    DD_CellItrDragAdapter* drag = copied.release();
    m_dragFromSheet = true;
    m_droppedHere = 0;
    // The table owns the drag object from here on; without a table to carry
    // it nobody would.
    DD_ZarvonixDDSource* source = table ? CPelmoTableRef_dragSource(static_cast<CPelmoTableRef>(table)) : nullptr;
    if (source)
        DD_DragSource().StartDrag(source, DS_CellRange(1, 1, 1), drag, false);
    else
        delete drag;
}

bool DS_DopeSheetViewImpl::DropOnCells(const DS_PelmoGridUpdateData& data)
{
    const DroppedParts parts = FindDroppedParts(data.dragObject);
    if (!parts.HasLevels() && !parts.HasFile())
        return false;
    m_sourceCleared = 0;
    m_lastDrop = data.dropResult;
    // The cells leave before they land, so that a move onto cells of its own
    // column finds them where they will be.
    if (m_dragFromSheet && data.dropResult.move) {
        DeleteCells(true, data.dropResult);
        m_sourceCleared = 1;
    }
    DS_CellRange value = data.dropResult;
    auto* table = static_cast<CPelmoTableRef>(data.view);
    DD_DropReceiver* receiver = table ? CPelmoTableRef_dropReceiver(table) : nullptr;
    const uint32_t mask = data.dragObject->GetOperationMask();
    const bool newColumns = data.insertColumn != 0;
    if (parts.HasFile()) {
        DD_LentAdapter<DD_FileDragAdapter> adapter(parts.file, parts.fileDescriptor, mask);
        adapter->DropOnCells(GetScene(), GetOrder(), receiver, &value, newColumns, data.dropColumn, data.dropRow,
                             false, m_document);
    } else if (!value.link) {
        DD_LentAdapter<DD_CellItrDragAdapter> adapter(parts.levels, parts.levelDescriptors, mask);
        adapter->Drop(m_document, GetScene(), GetOrder(), receiver, &value, newColumns, data.dropColumn,
                      data.dropRow, false);
    }
    return true;
}

void DS_DopeSheetViewImpl::DropOnSheet(const DS_PelmoGridUpdateData& data)
{
    // The range as the user saw it when dropping: the drop's own records may
    // reset the current cell.
    const AS_CellPos end = AS_GetCurrentCell().GetRangeEnd();
    if (DropOnCells(data)) {
        m_droppedHere = 1;
        // A project without settings of its own has the default camera, as
        // it is saved.
        const AS_Settings defaults;
        const AS_Settings* settings = m_document && m_document->GetSettings() ? m_document->GetSettings() : &defaults;
        if (GetScene())
            GetScene()->SetCameraSize(static_cast<uint32_t>(settings->m_cameraWidth),
                                      static_cast<uint32_t>(settings->m_cameraHeight));
    }
    if (m_dragStarting) {
        // The sheet's own drag: it refreshes once the drag is over.
        m_dropCell = {data.dropRow, data.dropColumn};
    } else {
        RebuildColumns(true, nullptr);
        FillElementList();
        if (data.dropRow <= end.frame && data.dropColumn <= end.level) {
            SetCurrentCell(data.dropRow, data.dropColumn, false);
            ShowCurrentSelection();
            TellCurrentCellObservers();
        }
    }
    m_dragStarting = 0;
}

void DS_DopeSheetViewImpl::EndCellDrag()
{
    // Whatever the selection has become since, the group this drag opened is
    // closed here: left open it would swallow every later edit.
    if (!m_dragFromSheet)
        return;
    if (!m_droppedHere)
        m_lastDrop = DD_GetLastDropResult();
    if (!m_sourceCleared && m_lastDrop.move) {
        m_lastDrop.removal = 1;
        RemoveMovedSource();
    }
    DD_DraggedCells::End();
    m_dragFromSheet = false;
    // A drop that comes later from elsewhere is no longer this drag's.
    m_dragStarting = 0;
    UT_UndoRedoManager* history = m_document ? m_document->GetCommandHistory() : nullptr;
    const char* name = m_lastDrop.copy ? "Copy" : m_lastDrop.move ? "Move" : m_lastDrop.link ? "Link" : nullptr;
    if (!name) {
        if (history)
            history->CancelGroup();
        return;
    }
    if (history)
        history->EndGroup(name);
    if (m_droppedHere) {
        RebuildColumns(true, nullptr);
        FillElementList();
        SelectDroppedBlock();
    }
}

// The cells moved to another view are emptied where they stand now: a drop
// there that inserted cells into their element above them moved them down.
void DS_DopeSheetViewImpl::RemoveMovedSource()
{
    const std::vector<SelectedColumn> source = GetSelectedColumns(m_dragSource);
    bool unmoved = !DD_DraggedCells::IsActive() || DD_DraggedCells::GetSpans() == SpansOf(source);
    for (const SelectedColumn& column : source)
        unmoved = unmoved && (!column.element || GetPosition(column.element) == column.position);
    if (unmoved) {
        DeleteCells(true, m_lastDrop);
        return;
    }
    AS_CompositionOrder* order = GetOrder();
    if (!order || !GetScene())
        return;
    for (const DD_DraggedCells::Span& span : DD_DraggedCells::GetSpans()) {
        const int32_t position = order->FindPosition(span.levelId);
        if (position < 0)
            continue;
        const AS_DopeSheetCellIterator cells(GetScene(), order, {span.first, position}, {span.last, position});
        DC_RemoveCellsCommand command(m_document, 1, cells, m_lastDrop, 0, GetScene()->GetSceneId());
        Execute(command, "DS_DELETE_CELL");
    }
}

void DS_DopeSheetViewImpl::SelectDroppedBlock()
{
    int32_t width = 1;
    int32_t height = 1;
    if (!m_dragSource.IsDefaultRange()) {
        width = m_dragSource.GetRangeEnd().level - m_dragSource.GetRangeStart().level + 1;
        height = m_dragSource.GetRangeEnd().frame - m_dragSource.GetRangeStart().frame + 1;
    }
    DopeSheetViewControllerRef_setSelection(m_window, m_dropCell.level, m_dropCell.frame, m_dropCell.level + width,
                                            m_dropCell.frame + height);
}
