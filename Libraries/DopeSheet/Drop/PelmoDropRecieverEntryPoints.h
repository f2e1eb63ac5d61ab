#pragma once

#include "Bridge/CPelmoTableInterface.h"
#include "Types/WinRect.h"

#include <cstdint>

class DS_PelmoGridObservable;
class PelmoDropReciever;

// The grid and its table reach the table's drop receiver through these.
PelmoDropReciever* PelmoDropReciever_create(DS_PelmoGridObservable* gridObservable, CPelmoTableRef table);
// Delete, dragStarted and dragFinished ignore a null receiver.
void PelmoDropReciever_delete(PelmoDropReciever* receiver);
void PelmoDropReciever_dragStarted(PelmoDropReciever* receiver);
void PelmoDropReciever_dragFinished(PelmoDropReciever* receiver);
int32_t PelmoDropReciever_insertColumn(PelmoDropReciever* receiver);
RECT PelmoDropReciever_dropCellRect(PelmoDropReciever* receiver);
int32_t PelmoDropReciever_overwriteDrag(PelmoDropReciever* receiver);
