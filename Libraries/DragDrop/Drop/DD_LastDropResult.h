#pragma once

#include "Drop/DS_CellRange.h"

#include <cstdint>

// The result of the last drop, shared by every receiver and source: the
// receiver stores what it acted on, the source reads it once its drag is over
// to remove what was moved. {0, 0, 0, 1, 1} until a receiver stores one.
DS_CellRange DD_GetLastDropResult();
void DD_SetLastDropResult(const DS_CellRange& result);
void DD_ResetLastDropResult();

// The drag operation a drop result stands for: link before move before
// copy, none when all three are zero.
uint32_t DD_DropResultToOperation(const DS_CellRange& result);
