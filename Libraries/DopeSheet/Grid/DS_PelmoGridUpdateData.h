#pragma once

#include "Drop/DS_CellRange.h"

#include <cstdint>
#include <string>

class DD_DragObject;

// What a view of the exposure-sheet window reports. Each report is a fresh
// record that lives for the broadcast only; an observer reads the fields of
// the record's kind and copies what it keeps.
struct DS_PelmoGridUpdateData {
    enum Kind : int32_t {
        kColumnMoved = 0,
        kSelectionChanged = 1,
        kCellTextEdited = 2,
        kHeaderToolTip = 4,
        kCellToolTip = 5,
        kElementShown = 7,
        kElementReordered = 8,
        kElementHidden = 9,
        kDragStarted = 11,
        kDragFinished = 12,
        kCellsDropped = 13,
    };

    DD_DragObject* dragObject = nullptr; // cells dropped; not owned
    int32_t kind = 0;
    int32_t flag = 0;                     // selection: 1 when more than one cell
    std::string text;                     // text edited
    int32_t first = 0;                    // column moved, tool tips, elements
    int32_t second = 0;
    DS_CellRange dropResult;              // cells dropped
    int32_t dropColumn = 0;
    int32_t dropRow = 0;
    int32_t insertColumn = 0;             // 1: a new column before dropColumn
    void* view = nullptr;                 // the table of a drag or drop; not owned
    int32_t shiftKey = 0;
};
