/*
 * Backs the static light table panel. m_entries lists pinned drawings in display order, while the
 * shared DS_StaticLightTableControl holds the pins by key and makes their thumbnails. SetDocument
 * attaches a project, registers for dope-sheet and colour-editor notifications, and takes a
 * reference on the shared control. Pins come from the current selection or a drop; notifications
 * rebuild thumbnails, rename entries or drop them. Changes to the list call Recalc, which reaches
 * the window side's matrix through the bridge, and the control's selected index is read as an
 * index into m_entries.
 */
#include "Controls/DS_SLTViewImpl.h"
#include "Controls/DS_SLTViewBridges.h"

#include "Controls/DS_StaticLightTableControl.h"
#include "Controls/DS_StaticLightTableElement.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drop/DD_LastDropResult.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>
#include <cmath>

// Rows per column is how many whole pitches fit in the truncated frame height, at least 1. For
// example, count 10, frame 250.7, cell 40 and spacing 10 give 250/50 = 5, so 5 rows by 2 columns;
// count 3 gives 3 rows by 1 column.
DS_SLTLayout DS_SLTLayout_compute(int32_t count, double frameHeight, double cellHeight, double spacing)
{
    DS_SLTLayout layout;
    if (count <= 0)
        return layout;
    const double pitch = cellHeight + spacing;
    // A pitch of 0 or less would make the division meaningless, so it falls back to one row per
    // column.
    int32_t rowsPerColumn = pitch > 0 ? int32_t(std::trunc(std::trunc(frameHeight) / pitch)) : 1;
    rowsPerColumn = std::max(rowsPerColumn, 1);
    layout.rows = std::min(rowsPerColumn, count);
    layout.columns = (count + rowsPerColumn - 1) / rowsPerColumn;
    return layout;
}

DS_SLTViewImpl::DS_SLTViewImpl(void* view)
    : m_view(view)
{
    AddAcceptedType(&DD_DragVectorLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragBitmapLevelDescriptor::GetClassType());
}

DS_SLTViewImpl::~DS_SLTViewImpl() { SetDocument(nullptr); }

void DS_SLTViewImpl::SetDocument(CAnimationSetObj* document)
{
    // Cleared on every call, so the list is rebuilt in the control's key order, or left empty when
    // detaching.
    m_entries.clear();
    // Attaching again to the same project only goes back to key order: a
    // second reference to the control would keep the pins alive after the
    // panel goes.
    if (m_document && document == m_document) {
        for (const auto& [key, element] : m_control->GetElements())
            m_entries.push_back(element);
        return;
    }
    // Detaching removes both observers and releases the shared control before the new document is
    // stored.
    if (m_document) {
        if (AS_DopeSheetNotifProxy* proxy = m_document->GetDopeSheetNotifProxy())
            proxy->RemoveObserver(this);
        CM_ColorEditorObservable::Instance().RemoveObserver(this);
        m_control = nullptr;
        DS_StaticLightTableControl::Release();
    }
    m_document = document;
    if (!document)
        return;
    if (AS_DopeSheetNotifProxy* proxy = document->GetDopeSheetNotifProxy())
        proxy->AddObserver(this);
    CM_ColorEditorObservable::Instance().AddObserver(this);
    // Each Acquire is matched by the Release above, reached again when the destructor detaches
    // with null.
    m_control = DS_StaticLightTableControl::Acquire();
    for (const auto& [key, element] : m_control->GetElements())
        m_entries.push_back(element);
}

DS_StaticLightTableElement* DS_SLTViewImpl::GetElement(int32_t index) const
{
    // Out-of-range indices, including the -1 of no selection, give null.
    return index >= 0 && index < Count() ? m_entries[size_t(index)] : nullptr;
}

bool DS_SLTViewImpl::Pin(AS_DopeSheetCellIterator& cells, int32_t sceneId)
{
    // A cell with no drawing pins nothing.
    AS_DopeSheetDrawingObj* drawing = cells.GetDrawing();
    if (!drawing)
        return false;
    const DS_StaticLightTableKey key{sceneId, cells.GetLevelKey(), drawing->GetKey()};
    DS_StaticLightTableElement* element =
        m_control->Add(drawing, key, cells.GetCellName(), m_document->GetPaletteList(), true);
    if (!element)
        return false;
    m_entries.push_back(element);
    return true;
}

void DS_SLTViewImpl::AddSelection()
{
    if (!m_document || !m_control)
        return;
    CDopeSheetObj* scene = m_document->GetCurrentScene();
    // With no current scene, pins made now carry -1 as their scene.
    const int32_t sceneId = scene ? scene->GetSceneId() : -1;
    AS_DopeSheetCellIterator cells(AS_GetCurrentCell());
    // With no range selected, only the current cell is pinned.
    if (cells.IsDefaultRange()) {
        Pin(cells, sceneId);
        return;
    }
    cells.GoToRangeStart();
    // Walks each column of the range from its start, pinning once per drawing change, then moves
    // to the next column; it ends when no further column exists. Failed pins are not reported.
    for (;;) {
        Pin(cells, sceneId);
        if (cells.NextDrawingChange())
            continue;
        if (!cells.NextColumn())
            break;
    }
}

void DS_SLTViewImpl::SetSelection(int32_t index)
{
    if (m_control)
        m_control->SetSelectedIndex(index);
}

void DS_SLTViewImpl::Remove()
{
    if (!m_control)
        return;
    const int32_t index = m_control->GetSelectedIndex();
    // Checked against m_entries, because the selected index indexes that list.
    if (index < 0 || index >= Count())
        return;
    m_control->Remove(m_entries[size_t(index)]->GetKey());
    m_entries.erase(m_entries.begin() + index);
}

void DS_SLTViewImpl::RemoveAll()
{
    m_entries.clear();
    if (m_control)
        m_control->RemoveAll();
}

void DS_SLTViewImpl::Swap(int32_t i, int32_t j)
{
    if (i < 0 || j < 0 || i >= Count() || j >= Count())
        return;
    // Only the panel's order changes; the control keeps key order, which the next attach to the
    // same project restores.
    std::swap(m_entries[size_t(i)], m_entries[size_t(j)]);
}

DS_StaticLightTableElement* DS_SLTViewImpl::Selected() const
{
    return m_control ? GetElement(m_control->GetSelectedIndex()) : nullptr;
}

void DS_SLTViewImpl::SetOverlayAll(bool overlay)
{
    if (m_control)
        m_control->SetOverlayAll(overlay);
}

void DS_SLTViewImpl::SetVisibleAll(bool visible)
{
    if (m_control)
        m_control->SetVisibleAll(visible);
}

void DS_SLTViewImpl::ToggleVisibleSelected()
{
    if (DS_StaticLightTableElement* element = Selected())
        m_control->ToggleVisible(element->GetKey());
}

void DS_SLTViewImpl::ShowOnlySelected()
{
    if (DS_StaticLightTableElement* element = Selected())
        m_control->ShowOnly(element->GetKey());
}

void DS_SLTViewImpl::ToggleOverlaySelected()
{
    if (DS_StaticLightTableElement* element = Selected()) {
        element->SetOverlay(!element->IsOverlay());
        // The flag is set on the element directly, so the control is asked to invalidate itself.
        m_control->Invalidate();
    }
}

bool DS_SLTViewImpl::UpdateThumbnails()
{
    return m_control && m_document && m_control->UpdateChangedThumbnails(m_document->GetPaletteList());
}

DS_CellRange DS_SLTViewImpl::DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor*)
{
    m_lastDragMessage = message;
    // Every drag position answers the same one-cell range; the drop then pins the current
    // selection.
    return DS_CellRange(0, 0, 1);
}

DS_CellRange DS_SLTViewImpl::DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor)
{
    return DragEntered(message, descriptor);
}

bool DS_SLTViewImpl::PerformDrop(const DD_DragMessage&, const DS_CellRange& result, DD_DragObject*)
{
    // The drop result is recorded before the selection is pinned.
    DD_SetLastDropResult(result);
    AddSelection();
    return true;
}

void DS_SLTViewImpl::OnColorEditorUpdate(const OB_ObservableUpdateData&)
{
    // The matrix is laid out again only when the control reports that it rebuilt something.
    if (m_control && m_document && m_control->RebuildAllThumbnails(m_document->GetPaletteList()))
        Recalc();
}

void DS_SLTViewImpl::Recalc() { StaticLightMatrix_recalc(m_view); }

void DS_SLTViewImpl::RemoveLevel(const void* level)
{
    if (!m_document || !m_control || !level)
        return;
    // Level ids repeat across scenes (each new scene numbers its levels the
    // same way): only the pins of the scene that holds the level go.
    const auto* removed = static_cast<const AS_DopeSheetLevelObj*>(level);
    const int32_t levelId = removed->GetLevelId();
    int32_t sceneId = -1;
    // Finds the scene holding this exact level object; if none does, sceneId stays -1 and only
    // pins keyed with -1 match.
    for (int32_t i = 0; i < m_document->GetSceneCount(); ++i) {
        CDopeSheetObj* scene = m_document->GetSceneAt(i);
        if (scene && scene->FindLevel(levelId) == removed) {
            sceneId = scene->GetSceneId();
            break;
        }
    }
    bool erased = false;
    // Walks backward so erasing an entry does not shift the ones still to visit.
    for (size_t i = m_entries.size(); i-- > 0;) {
        const DS_StaticLightTableKey key = m_entries[i]->GetKey();
        if (key.levelId == levelId && key.sceneId == sceneId && m_control->Remove(key)) {
            m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
            erased = true;
        }
    }
    if (erased)
        Recalc();
}

void DS_SLTViewImpl::RemoveKey(int32_t sceneId, int32_t levelId, int32_t drawingKey)
{
    const DS_StaticLightTableKey key{sceneId, levelId, drawingKey};
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // Only the first match is removed, and only if the control also had the key.
        if (m_entries[i]->GetKey() == key && m_control->Remove(key)) {
            m_entries.erase(m_entries.begin() + std::ptrdiff_t(i));
            Recalc();
            return;
        }
    }
}

void DS_SLTViewImpl::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    if (!m_control)
        return;
    if (data.reason == AS_DopeSheetUpdateData::kLevelWillBeRemoved) {
        RemoveLevel(data.object);
        return;
    }
    // Apart from level removal, only cell updates go further.
    if (data.kind != AS_DopeSheetUpdateData::kCells)
        return;
    const DS_StaticLightTableKey key{data.key1, data.key2, data.key3};
    DS_StaticLightTableElement* element = m_control->Find(key);
    // Keys the shared control knows but this panel does not list are ignored.
    if (!element || std::find(m_entries.begin(), m_entries.end(), element) == m_entries.end())
        return;
    switch (data.reason) {
    case AS_DopeSheetUpdateData::kDrawingClearedOrRemoved:
    case AS_DopeSheetUpdateData::kDrawingRestored:
        m_control->RebuildThumbnail(element, m_document->GetPaletteList());
        Recalc();
        break;
    case AS_DopeSheetUpdateData::kDrawingRemoved:
        // Removes the entry by key and re-lays out the matrix.
        RemoveKey(key.sceneId, key.levelId, key.drawingKey);
        break;
    case AS_DopeSheetUpdateData::kCellRelabelled:
        // The record's object is the level: the drawing is found by its key.
        if (const AS_DopeSheetDrawingObj* drawing = DS_StaticLightTableControl::FindDrawing(key)) {
            element->SetName(drawing->GetFileName());
            Recalc();
        }
        break;
    default:
        break;
    }
}
