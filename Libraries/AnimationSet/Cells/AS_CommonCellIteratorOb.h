#pragma once

#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Cells/AS_CellIterator.h"

// An iterator that stays valid while levels come and go: told of a level
// change, it pulls its column back into the order and widens its range to
// the whole scene.
class AS_CommonCellIteratorOb : public AS_CellIterator, public AS_DopeSheetObserverInterface {
public:
    using AS_CellIterator::AS_CellIterator;

    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;
    void Revalidate();
};

class AS_SPCellIterator : public AS_CommonCellIteratorOb {
public:
    using AS_CommonCellIteratorOb::AS_CommonCellIteratorOb;
};
