#pragma once

#include "Drop/DS_CellRange.h"

// Removal and re-insertion undo each other: cells emptied in place are
// written back in place, cells removed with the gap closed are inserted
// again. Values other than these pass through.
inline DS_CellRange DC_InsertOptionsUndoingRemoval(DS_CellRange options)
{
    if (options.removal == 1)
        options.mode = 2;
    else if (options.removal == 0)
        options.mode = 1;
    return options;
}

inline DS_CellRange DC_RemovalOptionsUndoingInsert(DS_CellRange options)
{
    if (options.mode == 2)
        options.removal = 1;
    else if (options.mode == 1)
        options.removal = 0;
    return options;
}
