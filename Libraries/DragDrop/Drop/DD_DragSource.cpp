/*
 * Begins a drag in a fixed order: it clears the shared last-drop result, then gives the view the
 * descriptor data taken from the drag object, then the drag object itself for its payload.
 */
#include "Drop/DD_DragSource.h"

#include "Descriptors/DD_DragObject.h"
#include "Drop/DD_LastDropResult.h"
#include "Pasteboard/DD_DragBridge.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"

void DD_DragSource::StartDrag(DD_ZarvonixDDSource* view, const DS_CellRange&, DD_DragObject* dragObject, bool declare)
{
    DD_ResetLastDropResult();
    DD_SourceBridge_addDescriptorData(view, DD_DragObject_copyDescriptorData(*dragObject), declare);
    DD_SourceBridge_addDragObjectData(view, dragObject);
}

bool DD_DragSource::IsDataPending(DD_DragObject* dragObject) { return !dragObject->HasData(); }
