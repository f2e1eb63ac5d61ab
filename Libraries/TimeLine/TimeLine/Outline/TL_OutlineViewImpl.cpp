/*
 * Runs the outline's drag and drop. An incoming drag gets a fresh TL_DDDragObject on entry and a
 * copy, move or link answer from the modifier keys, and after the drop it is rebuilt and kept for
 * the data source. An outgoing drag starts from the layer list's drag object and opens an undo
 * group on the document's history. EndDrag deletes the dragged layers when the last drop result is
 * a move, then closes the group under that result's name. m_dragObject is owned here and is
 * replaced or deleted at each step.
 */
#include "Outline/TL_OutlineViewImpl.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Descriptors/DD_DragObject.h"
#include "Drag/TL_DDDragObject.h"
#include "Drag/TL_DDDragObjectTypes.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_DragSource.h"
#include "Drop/DD_LastDropResult.h"
#include "Model/TL_LayerList.h"
#include "Project/CAnimationSetObj.h"

namespace {

UT_UndoRedoManager* TL_OutlineHistory(const TL_DDDragObject* drag)
{
    // No drag or no document means no history, and the undo group steps are skipped.
    CAnimationSetObj* document = drag ? drag->GetDocument() : nullptr;
    return document ? document->GetCommandHistory() : nullptr;
}

} // namespace

TL_OutlineViewImpl::~TL_OutlineViewImpl() { delete m_dragObject; }

DS_CellRange TL_OutlineViewImpl::DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor* descriptor)
{
    // Any drag object left over from an earlier drag is freed before the new one is made.
    delete m_dragObject;
    m_dragObject = new TL_DDDragObject(descriptor);
    return DragUpdated(message, descriptor);
}

DS_CellRange TL_OutlineViewImpl::DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor*)
{
    // Option wins over Control when both are held, and the descriptor is not consulted.
    DS_CellRange answer;
    if (message.altKey)
        answer.move = 1;
    else if (message.controlKey)
        answer.link = 1;
    else
        answer.copy = 1;
    return answer;
}

void TL_OutlineViewImpl::DragExited()
{
    delete m_dragObject;
    m_dragObject = nullptr;
}

bool TL_OutlineViewImpl::PerformDrop(const DD_DragMessage&, const DS_CellRange& result, DD_DragObject* dragObject)
{
    // The result is recorded before anything else, even when no drag object arrives.
    DD_SetLastDropResult(result);
    delete m_dragObject;
    m_dragObject = nullptr;
    if (!dragObject)
        return true;
    // The data is fetched, then detached along with the descriptor and rewrapped, together with
    // the operation mask, in a new drag object that the data source reads through GetDragObject.
    dragObject->GetData();
    const uint32_t mask = dragObject->GetOperationMask();
    CPersistentObjBase* data = dragObject->DetachData();
    DD_DragObjectDescriptor* descriptor = dragObject->DetachDescriptor();
    m_dragObject = new TL_DDDragObject(new DD_DragObject(data, descriptor, mask), this);
    return true;
}

void TL_OutlineViewImpl::AddAcceptedTypes(const TL_DDDragObjectTypes& types)
{
    for (int i = 0; i < types.GetCount(); ++i)
        AddAcceptedType(types.GetAt(i));
}

void TL_OutlineViewImpl::StartDrag(NSViewRef)
{
    if (!m_layerList)
        return;
    TL_DDDragObject* drag = m_layerList->CreateDragObject(true);
    if (!drag)
        return;
    delete m_dragObject;
    m_dragObject = drag;
    // The undo group opens before the platform drag starts, so the drop's edits fall inside it.
    if (UT_UndoRedoManager* history = TL_OutlineHistory(drag))
        history->BeginGroup();
    m_dragging = 1;
    // A result left over from an earlier drop must not decide how this drag ends.
    DD_ResetLastDropResult();
    if (m_dragSource)
        DD_DragSource().StartDrag(m_dragSource, DS_CellRange(1, 1, 0), drag->GetDDObject(), false);
}

void TL_OutlineViewImpl::EndDrag()
{
    const DS_CellRange result = DD_GetLastDropResult();
    // The drop may have changed the scene since, and emptied the selection:
    // what goes is what the drag took, by level id, under the delete's
    // guards.
    if (m_dragObject && m_dragging && result.move && m_layerList)
        m_layerList->DeleteDraggedLayers(*m_dragObject);
    m_dragging = 0;
    if (UT_UndoRedoManager* history = TL_OutlineHistory(m_dragObject)) {
        // Copy takes precedence over move, and move over link. When none is set, the group is
        // cancelled.
        const char* name = result.copy ? "Copy" : result.move ? "Move" : result.link ? "Link" : nullptr;
        if (name)
            history->EndGroup(name);
        else
            history->CancelGroup();
    }
    // The drag object is freed only after the history lookup, which reads its document.
    delete m_dragObject;
    m_dragObject = nullptr;
}

void TL_OutlineViewImpl::ResetDragState()
{
    m_dragging = 0;
    DD_SetLastDropResult(DS_CellRange(0, 1, 0));
}
