/*
 * Builds the three kinds of timeline drag. A selection drag wraps the cells in an adapter it owns.
 * A dropped drag takes ownership of the drag-layer object and reads its descriptor when the object
 * is not null. An entering drag keeps only a descriptor.
 */
#include "Drag/TL_DDDragObject.h"

#include "Descriptors/DD_DragObject.h"
#include "Drop/DD_CellItrDragAdapter.h"

TL_DDDragObject::TL_DDDragObject(const AS_CellIterator& selection, CAnimationSetObj* document)
    : m_dragObject(std::make_unique<DD_CellItrDragAdapter>(selection)), m_document(document)
{
}

TL_DDDragObject::TL_DDDragObject(DD_DragObject* dragObject, DD_DropReceiver* receiver)
    : m_dragObject(dragObject), m_descriptor(dragObject ? dragObject->GetDescriptor() : nullptr), m_receiver(receiver)
{
}

TL_DDDragObject::TL_DDDragObject(DD_DragObjectDescriptor* descriptor) : m_descriptor(descriptor) {}

TL_DDDragObject::~TL_DDDragObject() = default;

void TL_DDDragObject::SetDraggedCells(int sceneId, std::vector<DD_DraggedCells::Span> spans)
{
    m_sceneId = sceneId;
    m_draggedCells = std::move(spans);
}
