/*
 * Answers the outline view's questions about the layer list and carries out its row, selection,
 * drop and scene requests. Layers form a flat list tagged with depths: depth 1 is a root, and a
 * layer's children follow it with depth one greater. A layer's subtree ends at the first later
 * layer no deeper than it. Rows are a separate index space, mapped to layers through GetRowLayer.
 * Every entry point checks the list, and where needed the row, layer or scene index, before
 * touching it.
 */
#include "Document/TL_LayerListEntryPoints.h"

#include "Document/TL_PelmoLayerList.h"
#include "Model/TL_Layer.h"
#include "Outline/TL_OutlineViewImpl.h"
#include "String/UT_String.h"
#include "WinEmulation/WinKeyState.h"

#include <algorithm>

namespace {

// A null list has no rows, so every row-taking entry point treats it as out of range.
bool TL_RowExists(const TL_PelmoLayerList* list, int32_t row) { return list && row >= 0 && row < list->GetRowCount(); }

bool TL_LayerExists(const TL_PelmoLayerList* list, int32_t layer)
{
    return list && layer >= 0 && layer < list->GetLayerCount();
}

// No bounds check is made here; callers pass an index already checked or inside the count loop.
int TL_DepthOf(const TL_PelmoLayerList* list, int layer) { return list->GetLayer(layer)->GetDepth(); }

} // namespace

int32_t TL_LayerList_countLayers(TL_PelmoLayerList* list) { return list ? list->GetLayerCount() : 0; }

int32_t TL_LayerList_countRootLayers(TL_PelmoLayerList* list)
{
    int32_t roots = 0;
    for (int i = 0; list && i < list->GetLayerCount(); ++i)
        roots += TL_DepthOf(list, i) == 1 ? 1 : 0;
    return roots;
}

int32_t TL_LayerList_countChildren(TL_PelmoLayerList* list, int32_t layer)
{
    if (!TL_LayerExists(list, layer))
        return -1;
    // The scan stops at the subtree's end and counts only direct children. For example, with
    // depths 1,2,3,2,1, layer 0 has 2 children, layer 1 has 1, and layer 2 answers -1.
    const int depth = TL_DepthOf(list, layer);
    int32_t children = 0;
    for (int i = layer + 1; i < list->GetLayerCount(); ++i) {
        const int d = TL_DepthOf(list, i);
        if (d <= depth)
            break;
        children += d == depth + 1 ? 1 : 0;
    }
    // -1, not 0, is returned for a layer without children.
    return children == 0 ? -1 : children;
}

int32_t TL_LayerList_rootLayerIndex(TL_PelmoLayerList* list, int32_t n)
{
    for (int i = 0; list && i < list->GetLayerCount(); ++i) {
        // The post-decrement makes n zero-based. For example, with depths 1,2,1 and n of 1, the
        // answer is index 2; a negative n never matches, so the answer is -1.
        if (TL_DepthOf(list, i) == 1 && n-- == 0)
            return i;
    }
    return -1;
}

int32_t TL_LayerList_childLayerIndex(TL_PelmoLayerList* list, int32_t layer, int32_t n)
{
    if (!TL_LayerExists(list, layer))
        return -1;
    const int depth = TL_DepthOf(list, layer);
    for (int i = layer + 1; i < list->GetLayerCount(); ++i) {
        const int d = TL_DepthOf(list, i);
        if (d <= depth)
            return -1;
        // Indexes direct children the same way as rootLayerIndex, but stops with -1 at the
        // subtree's end.
        if (d == depth + 1 && n-- == 0)
            return i;
    }
    return -1;
}

int32_t TL_LayerList_countRows(TL_PelmoLayerList* list) { return list ? list->GetRowCount() : 0; }

uint8_t TL_LayerList_isRowVisible(TL_PelmoLayerList* list, int32_t row)
{
    return TL_RowExists(list, row) && list->GetRowLayer(row)->IsVisible() ? 1 : 0;
}

void TL_LayerList_setRowVisible(TL_PelmoLayerList* list, int32_t row, uint8_t visible)
{
    if (!TL_RowExists(list, row))
        return;
    list->GetRowLayer(row)->SetVisible(visible != 0);
    // The layer's flag is set first, and then the list applies the visibility starting from that
    // row.
    list->ApplyVisibility(row);
}

void TL_LayerList_appendRowName(TL_PelmoLayerList* list, int32_t row, UT_String* text)
{
    // Appends to what the caller's string already holds rather than replacing it.
    if (TL_RowExists(list, row) && text)
        *text += UT_String(list->GetRowLayer(row)->GetName().c_str());
}

void TL_LayerList_appendRowImageName(TL_PelmoLayerList* list, int32_t row, UT_String* text)
{
    if (TL_RowExists(list, row) && text)
        *text += UT_String(list->GetRowLayer(row)->GetTypeName());
}

uint8_t TL_LayerList_isRowBold(TL_PelmoLayerList* list, int32_t row)
{
    return TL_RowExists(list, row) && list->GetRowLayer(row)->IsBold() ? 1 : 0;
}

uint8_t TL_LayerList_isRowExcluded(TL_PelmoLayerList* list, int32_t row)
{
    return TL_RowExists(list, row) && list->GetRowLayer(row)->IsExcluded() ? 1 : 0;
}

uint8_t TL_LayerList_isRowCollapsed(TL_PelmoLayerList* list, int32_t row)
{
    return TL_RowExists(list, row) && list->IsRowCollapsed(row) ? 1 : 0;
}

void TL_LayerList_expandRow(TL_PelmoLayerList* list, int32_t row)
{
    if (TL_RowExists(list, row))
        list->ExpandRow(row);
}

void TL_LayerList_collapseRow(TL_PelmoLayerList* list, int32_t row)
{
    if (TL_RowExists(list, row))
        list->CollapseRow(row);
}

void TL_LayerList_getRowNote(TL_PelmoLayerList* list, int32_t row, UT_String* text)
{
    if (!TL_RowExists(list, row) || !text)
        return;
    // The string is replaced only when the row's layer has a note.
    if (const std::string* note = list->GetRowLayer(row)->GetNote())
        *text = note->c_str();
}

int32_t TL_LayerList_currentRow(TL_PelmoLayerList* list)
{
    if (!list)
        return -1;
    // The current row is the selection's anchor, not its lowest row.
    return list->GetRowSelection().GetAnchor();
}

void TL_LayerList_getSelectedRowRange(TL_PelmoLayerList* list, int32_t* first, int32_t* last)
{
    int32_t low = -1;
    int32_t high = -1;
    if (list) {
        TL_Selection rows = list->GetRowSelection();
        low = high = rows.First();
        // Gaps are not reported. For example, rows 2 and 5 selected give first 2 and last 5; an
        // empty selection or a null list gives -1 for both.
        for (int row = rows.Next(); low != -1 && row != -1; row = rows.Next()) {
            low = std::min(low, row);
            high = std::max(high, row);
        }
    }
    if (first)
        *first = low;
    if (last)
        *last = high;
}

void TL_LayerList_selectRowRange(TL_PelmoLayerList* list, int32_t from, int32_t to)
{
    if (!list)
        return;
    // The old rows' flags are cleared first, so rows outside the new range do not stay marked as
    // selected.
    TL_Selection old = list->GetRowSelection();
    for (int row = old.First(); row != -1; row = old.Next())
        list->GetRowLayer(row)->SetSelected(false);
    TL_Selection rows;
    if (from <= to) {
        // The range is clamped to existing rows. For example, from -3 to 1 selects rows 0 and 1,
        // and from greater than to leaves the selection empty.
        for (int32_t row = std::max(from, 0); row <= to && row < list->GetRowCount(); ++row) {
            rows.Add(row);
            list->GetRowLayer(row)->SetSelected(true);
        }
    }
    list->SetRowSelection(rows);
}

void TL_LayerList_extendSelectionToRow(TL_PelmoLayerList* list, int32_t row)
{
    if (TL_RowExists(list, row))
        list->SelectRowRange(row);
}

void TL_LayerList_selectChildren(TL_PelmoLayerList* list)
{
    if (list)
        list->SelectChildren();
}

uint32_t TL_LayerList_dropModifiers()
{
    uint32_t modifiers = 0;
    // GetKeyState returns a negative value while the key is down; Alt, Control and Shift set bits
    // 20, 19 and 17.
    if (GetKeyState(VK_MENU) < 0)
        modifiers |= 1u << 20;
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= 1u << 19;
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= 1u << 17;
    return modifiers;
}

uint8_t TL_LayerList_validateDrop(TL_PelmoLayerList* list, TL_OutlineViewImpl* receiver, int32_t row, uint8_t onItem,
                                  uint8_t after, uint8_t external)
{
    if (!list)
        return 0;
    // A drop from inside the list is a layer move; only external drops consult the drag object and
    // the modifier keys.
    if (!external)
        return list->CanMoveLayers(row, onItem != 0, after != 0) ? 1 : 0;
    TL_DDDragObject* drag = receiver ? receiver->GetDragObject() : nullptr;
    return list->CanDropOnLayers(drag, row, TL_LayerList_dropModifiers(), onItem != 0, after != 0, nullptr) ? 1 : 0;
}

uint8_t TL_LayerList_acceptDrop(TL_PelmoLayerList* list, TL_OutlineViewImpl* receiver, int32_t row, uint8_t onItem,
                                uint8_t after, uint8_t external)
{
    // The platform hears whether the drop was taken: a refused one must not
    // pass for done.
    if (!TL_LayerList_validateDrop(list, receiver, row, onItem, after, external))
        return 0;
    if (!external) {
        list->MoveLayers(row, onItem != 0, after != 0);
        return 1;
    }
    TL_DDDragObject* drag = receiver ? receiver->GetDragObject() : nullptr;
    list->DropOnLayers(drag, row, TL_LayerList_dropModifiers(), onItem != 0, after != 0, nullptr);
    return 1;
}

// Counts selected layers, which may differ from the number of selected rows.
int32_t TL_LayerList_countSelected(TL_PelmoLayerList* list) { return list ? list->GetSelection().GetCount() : 0; }

uint8_t TL_LayerList_isSingleRowSelected(TL_PelmoLayerList* list)
{
    return list && list->GetRowSelection().GetCount() == 1 ? 1 : 0;
}

uint8_t TL_LayerList_hasHiddenSelected(TL_PelmoLayerList* list)
{
    return list && list->IsSelectionPartlyHidden() ? 1 : 0;
}

void TL_LayerList_selectAll(TL_PelmoLayerList* list)
{
    if (list)
        list->SelectAll();
}

void TL_LayerList_deselectAll(TL_PelmoLayerList* list)
{
    if (list)
        list->SelectNone();
}

void TL_LayerList_selectionDidChange(TL_PelmoLayerList* list)
{
    if (list)
        list->SelectionChanged();
}

int32_t TL_LayerList_countScenes(TL_PelmoLayerList* list) { return list ? list->GetSceneCount() : 0; }

void TL_LayerList_getSceneName(TL_PelmoLayerList* list, int32_t scene, UT_String* text)
{
    // An out-of-range scene index leaves the caller's string unchanged.
    if (list && text && scene >= 0 && scene < list->GetSceneCount())
        *text = list->GetSceneName(scene).c_str();
}

int32_t TL_LayerList_currentScene(TL_PelmoLayerList* list) { return list ? list->GetCurrentSceneIndex() : -1; }

void TL_LayerList_setCurrentScene(TL_PelmoLayerList* list, int32_t scene)
{
    // An out-of-range scene index is ignored, and the current scene stays as it is.
    if (list && scene >= 0 && scene < list->GetSceneCount())
        list->SetCurrentScene(scene);
}
