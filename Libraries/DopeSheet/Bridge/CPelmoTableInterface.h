#pragma once

#include "Types/NSGeometry.h"

class DD_DropReceiver;
class DD_ZarvonixDDSource;

// The exposure-sheet table as its drop receiver and grid ask it about
// geometry, in the table's float coordinates. -1 stands for no column or
// row under a point.
class CPelmoTableInterface {
public:
    virtual int columnAtPoint(NSPoint point) = 0;
    virtual int rowAtPoint(NSPoint point) = 0;
    virtual NSRect frameOfCellAtColumnRow(int column, int row) = 0;
    virtual int numberOfRows() = 0;
    virtual DD_DropReceiver* dropReceiver() = 0;
    // The table as the source of a drag of its cells; the table owns the
    // drag object it is given. Null for a table that starts no drags.
    virtual DD_ZarvonixDDSource* dragSource() { return nullptr; }

protected:
    ~CPelmoTableInterface() = default;
};

using CPelmoTableRef = CPelmoTableInterface*;
