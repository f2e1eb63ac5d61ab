// What the window's menu validation asks the sheet about the current cell.
#include "Sheet/DS_DopeSheetViewImpl.h"

#include "Cells/AS_DopeSheetCellIterator.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Levels/AS_ClonableBase.h"
#include "Levels/AS_DopeSheetLevelObj.h"

// Removing cells is allowed exactly when the selection can be dragged, so the two menu states
// always agree.
bool DS_DopeSheetViewImpl::CanRemoveSelectedCells() const { return CanDragSelection(); }

// Some element of the selection has something to empty.
bool DS_DopeSheetViewImpl::CanEmptySelectedCells() const
{
    // Each selected column carries its element and its first and last frame. A column with no
    // element is skipped rather than ending the scan. Only an answer of exactly 1 from
    // CanEmptyCells counts, and the first such column answers true.
    for (const SelectedColumn& column : GetSelectedColumns(AS_GetCurrentCell())) {
        if (column.element && column.element->CanEmptyCells(column.first, column.last) == 1)
            return true;
    }
    return false;
}

int32_t DS_DopeSheetViewImpl::GetCurrentElementKind() const
{
    const AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel();
    // An empty column reports kAS_NoKind, so callers can compare kinds without checking for null.
    return element ? element->GetKind() : kAS_NoKind;
}

bool DS_DopeSheetViewImpl::HasDrawing() const
{
    // Any nonzero answer from the iterator built on the current cell counts as a drawing.
    return AS_DopeSheetCellIterator(AS_GetCurrentCell()).HasDrawing() != 0;
}

bool DS_DopeSheetViewImpl::HasNoRange() const { return AS_GetCurrentCell().IsDefaultRange() != 0; }

bool DS_DopeSheetViewImpl::CanCloneElement() const
{
    // The dynamic_cast yields null both for an empty column and for an element that does not
    // derive from AS_ClonableBase, and both give false.
    const auto* element = dynamic_cast<const AS_ClonableBase*>(AS_GetCurrentCell().GetLevel());
    return element && element->CanClone();
}

// A drawing whose file cannot be read cannot be renamed either.
bool DS_DopeSheetViewImpl::CanRenameDrawing() const
{
    const AS_DopeSheetDrawingObj* drawing = AS_DopeSheetCellIterator(AS_GetCurrentCell()).GetDrawing();
    // A cell can hold a drawing object whose content is null. That case answers false.
    return drawing && drawing->GetDrawing() != nullptr;
}

int32_t DS_DopeSheetViewImpl::GetColumnCount() const
{
    const AS_CompositionOrder* order = GetOrder();
    // This is the number of display positions. GetElementCount below counts every node of the
    // order instead. With no order, both answer 0.
    return order ? order->GetCount() : 0;
}

int32_t DS_DopeSheetViewImpl::GetElementCount() const
{
    const AS_CompositionOrder* order = GetOrder();
    return order ? order->GetNodeCount() : 0;
}

// Position 0 is the first display column.
bool DS_DopeSheetViewImpl::IsFirstColumn() const { return AS_GetCurrentCell().GetLevelPosition() == 0; }

bool DS_DopeSheetViewImpl::IsLastColumn() const
{
    // With 4 columns, position 3 is last because 3 >= 4 - 1. With an empty order the bound is -1.
    return GetPosition(AS_GetCurrentCell().GetLevel()) >= GetColumnCount() - 1;
}
