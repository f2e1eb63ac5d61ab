// The tracks as drop receiver and as the source of a drag of the selected
// cells.
#include "Tracks/TL_TracksViewImpl.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Descriptors/DD_DragObject.h"
#include "Drag/TL_DDDragObject.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_DragSource.h"
#include "Drop/DD_DraggedCells.h"
#include "Drop/DD_LastDropResult.h"
#include "Model/TL_Layer.h"
#include "Model/TL_LayerList.h"
#include "Project/CAnimationSetObj.h"

#include <algorithm>

namespace {

// The height of one track row, fixed at compile time; a pointer's y divided by it gives the row a
// drop lands on.
constexpr int kDropRowHeight = TL_Layer::GetRowHeight();

// Follows a drag object to its document's command history. A null drag, or a drag with no
// document, gives null, and every caller then skips the undo grouping.
UT_UndoRedoManager* TL_DragHistory(const TL_DDDragObject* drag)
{
    CAnimationSetObj* document = drag ? drag->GetDocument() : nullptr;
    return document ? document->GetCommandHistory() : nullptr;
}

} // namespace

// Each pressed key ORs in its own bit, so alt with shift gives 0x120000 and no key gives 0. The
// same value goes to CanDropOnCells and to DropOnCells.
unsigned TL_TracksViewImpl::DropModifiers(const DD_DragMessage& message) const
{
    unsigned modifiers = 0;
    if (message.altKey)
        modifiers |= 0x100000;
    if (message.shiftKey)
        modifiers |= 0x20000;
    if (message.controlKey)
        modifiers |= 0x80000;
    return modifiers;
}

// During the view's own drag (state -1), entry answers an empty range and keeps m_dragObject,
// which holds the dragged cells. Otherwise the view enters state 1, replaces the drag object it
// owns with one over the incoming descriptor, and answers as DragUpdated does.
DS_CellRange TL_TracksViewImpl::DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor)
{
    if (m_dropState == -1)
        return DS_CellRange();
    m_dropState = 1;
    delete m_dragObject;
    m_dragObject = new TL_DDDragObject(descriptor);
    return DragUpdated(message, descriptor);
}

DS_CellRange TL_TracksViewImpl::DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor*)
{
    if (!m_layerList)
        return DS_CellRange();
    if (m_dropState == -1) {
        // The x is clamped at 0 so that a pointer left of the tracks previews column 0; for
        // example, x 45 with frames 13 wide gives column 3.
        const int column = std::max(message.x, 0) / m_frameWidth;
        if (!m_layerList->CanMoveTracks())
            return DS_CellRange();
        // The preview runs only when the column changes; an m_lastColumn of -1, set by DragExited
        // or EndDrag, forces the next one.
        if (column != m_lastColumn) {
            m_layerList->PreviewMoveTracks(m_grabOffset, FirstFrameOf(column), 0);
            m_lastColumn = column;
            m_needsReload = true;
        }
        return DS_CellRange(0, 1, 0);
    }
    if (m_dropState != 1)
        return DS_CellRange();
    // Integer division truncates toward zero, so a y of -5 still gives row 0; the explicit y and x
    // tests below catch positions above and to the left of the tracks.
    const int row = message.y / kDropRowHeight;
    const int column = message.x / m_frameWidth;
    m_needsReload = true;
    if (message.y < 0 || row >= RowCount() || message.x < 0 ||
        !m_layerList->CanDropOnCells(m_dragObject, row, DropModifiers(message), FirstFrameOf(column), nullptr)) {
        m_layerList->ClearFrameMarks();
        return DS_CellRange(0, 0, 0);
    }
    // Alt is tested first, so with both alt and control held, the alt answer wins.
    if (message.altKey)
        return DS_CellRange(0, 1, 0);
    if (message.controlKey)
        return DS_CellRange(0, 0, 1);
    return DS_CellRange(1, 0, 0);
}

void TL_TracksViewImpl::DragExited()
{
    if (!m_layerList)
        return;
    // A foreign drag that leaves is forgotten entirely, while the view's own drag keeps its object
    // and state for a return.
    if (m_dropState == 1) {
        m_layerList->ClearFrameMarks();
        delete m_dragObject;
        m_dragObject = nullptr;
        m_dropState = 0;
        m_needsReload = true;
    } else if (m_dropState == -1) {
        // The drag stays the view's own: coming back previews afresh.
        m_layerList->ClearMovePreviews();
        m_lastColumn = -1;
        m_needsReload = true;
    }
}

// The result is stored before anything else for EndDrag to read, and the call returns true on
// every path.
bool TL_TracksViewImpl::PerformDrop(const DD_DragMessage& message, const DS_CellRange& result, DD_DragObject* dragObject)
{
    DD_SetLastDropResult(result);
    if (m_layerList && m_dropState == 1 && dragObject) {
        dragObject->GetData();
        const uint32_t mask = dragObject->GetOperationMask();
        // The data and descriptor are taken out of the incoming object and rebuilt into one the
        // view owns, with the same operation mask.
        CPersistentObjBase* data = dragObject->DetachData();
        DD_DragObjectDescriptor* descriptor = dragObject->DetachDescriptor();
        delete m_dragObject;
        m_dragObject = new TL_DDDragObject(new DD_DragObject(data, descriptor, mask), this);
        const int row = message.y / kDropRowHeight;
        const int column = message.x / m_frameWidth;
        const unsigned modifiers = DropModifiers(message);
        // Checked again at the drop's own position; a refused spot still clears the marks and ends
        // the drop state below.
        if (message.x >= 0 && message.y >= 0 && row < RowCount() &&
            m_layerList->CanDropOnCells(m_dragObject, row, modifiers, FirstFrameOf(column), nullptr))
            m_layerList->DropOnCells(m_dragObject, row, modifiers, FirstFrameOf(column), nullptr);
        m_layerList->ClearFrameMarks();
        m_dropState = 0;
        m_needsReload = true;
    } else if (m_layerList && m_dropState == -1) {
        if (m_dragObject && m_layerList->CanMoveTracks()) {
            // Bars moved along their own tracks are a change of start frames,
            // and the Edit menu names the step so: the drag's group, which
            // holds nothing yet, closes before the move records itself.
            if (UT_UndoRedoManager* history = TL_DragHistory(m_dragObject))
                history->EndGroup("Change Start Frame");
            m_layerList->MoveTracks(m_grabOffset, FirstFrameOf(std::max(message.x, 0) / m_frameWidth), 0);
        }
        // Moved within the tracks: nothing is left behind to delete.
        m_dragGroupOpen = false;
    }
    // Cleared on every path, whichever state the drop came in with.
    m_shiftSelected = false;
    return true;
}

// Starting needs a layer list and a drag object from it; without either, the view's state is left
// untouched. The undo group opened here is ended in EndDrag, and first in PerformDrop when the
// tracks themselves are moved.
void TL_TracksViewImpl::StartDrag(NSViewRef)
{
    if (!m_layerList)
        return;
    TL_DDDragObject* drag = m_layerList->CreateDragObject(false);
    if (!drag)
        return;
    delete m_dragObject;
    m_dragObject = drag;
    m_dropState = -1;
    DD_DraggedCells::Begin(drag->GetSceneId(), drag->GetDraggedCells());
    if (UT_UndoRedoManager* history = TL_DragHistory(drag))
        history->BeginGroup();
    m_dragGroupOpen = true;
    // Reset so that EndDrag reads only the result of this drag's own drop, if there is one.
    DD_ResetLastDropResult();
    if (m_dragSource)
        DD_DragSource().StartDrag(m_dragSource, DS_CellRange(1, 1, 0), drag->GetDDObject(), false);
}

void TL_TracksViewImpl::EndDrag(NSViewRef)
{
    m_lastDropResult = DD_GetLastDropResult();
    // Cells are deleted only after a move dropped elsewhere, because a drop within the tracks
    // clears m_dragGroupOpen first.
    if (m_dragObject && m_dragGroupOpen && m_lastDropResult.move && m_layerList)
        m_layerList->DeleteDraggedCells(*m_dragObject);
    m_dragGroupOpen = false;
    DD_DraggedCells::End();
    if (UT_UndoRedoManager* history = TL_DragHistory(m_dragObject)) {
        // Copy outranks move and move outranks link; with none of the three set, the group is
        // cancelled.
        const char* name = m_lastDropResult.copy   ? "Copy"
                           : m_lastDropResult.move ? "Move"
                           : m_lastDropResult.link ? "Link"
                                                   : nullptr;
        if (name)
            history->EndGroup(name);
        else
            history->CancelGroup();
    }
    // Every path returns the view to idle with no drag object.
    delete m_dragObject;
    m_dragObject = nullptr;
    m_dropState = 0;
    m_lastColumn = -1;
}
