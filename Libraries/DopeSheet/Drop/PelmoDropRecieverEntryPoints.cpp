/*
 * Creates and deletes the table's drop receiver and passes drag brackets and drawing queries to
 * it.
 */
#include "Drop/PelmoDropRecieverEntryPoints.h"

#include "Drop/PelmoDropReciever.h"

PelmoDropReciever* PelmoDropReciever_create(DS_PelmoGridObservable* gridObservable, CPelmoTableRef table)
{
    // The caller owns the receiver and releases it with PelmoDropReciever_delete.
    return new PelmoDropReciever(gridObservable, table);
}

void PelmoDropReciever_delete(PelmoDropReciever* receiver) { delete receiver; }

void PelmoDropReciever_dragStarted(PelmoDropReciever* receiver)
{
    if (receiver)
        receiver->DragStarted();
}

void PelmoDropReciever_dragFinished(PelmoDropReciever* receiver)
{
    if (receiver)
        receiver->DragFinished();
}

// The three getters read the receiver without a null test, so it must exist.
int32_t PelmoDropReciever_insertColumn(PelmoDropReciever* receiver) { return receiver->GetInsertColumn(); }

RECT PelmoDropReciever_dropCellRect(PelmoDropReciever* receiver) { return receiver->GetDropCellRect(); }

int32_t PelmoDropReciever_overwriteDrag(PelmoDropReciever* receiver) { return receiver->IsOverwriteDrag(); }
