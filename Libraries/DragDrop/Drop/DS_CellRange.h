#pragma once

#include <cstdint>

// Five words copied by value. Drag and drop reads them as a drop result:
// copy, move and link (non-zero for the operation that applies), the
// placement of dropped cells (1 insert, 2 overwrite) and how a later removal
// treats the cells (1 blank in place, 0 delete and close the gap).
//
// The exposure sheet owns the type; it sits here, below the document model,
// because drag and drop and the media objects already need it.
struct DS_CellRange {
    int32_t copy = 0;
    int32_t move = 0;
    int32_t link = 0;
    int32_t mode = 1;
    int32_t removal = 1;

    DS_CellRange() = default;
    DS_CellRange(int32_t c, int32_t m, int32_t l) { Set(c, m, l); }
    void Set(int32_t c, int32_t m, int32_t l)
    {
        copy = c;
        move = m;
        link = l;
        mode = 1;
        removal = 1;
    }
    // Clears the operation and sets the placement; what a later removal does
    // is left as it was.
    void Reset(int32_t newMode)
    {
        copy = 0;
        move = 0;
        link = 0;
        mode = newMode;
    }
    static DS_CellRange MakeCopy() { return DS_CellRange(1, 0, 0); }
    static DS_CellRange MakeMove() { return DS_CellRange(0, 1, 0); }
    bool operator==(const DS_CellRange&) const = default;
};
