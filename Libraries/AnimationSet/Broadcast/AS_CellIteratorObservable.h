#pragma once

#include "Broadcast/AS_Observable.h"
#include "Cells/AS_CommonCellIteratorOb.h"

#include <cstdint>

// A change of the current cell, for the views that follow it.
struct AS_CellIteratorObserverData {
    enum Kind : int32_t { kCellMoved = 3, kLevelShown = 6, kLevelHidden = 7 };
    int32_t kind = 0;
    int32_t value = 0;
};

class AS_CellIteratorObserverInterface {
public:
    virtual void OnCellIteratorUpdate(const AS_CellIteratorObserverData& data) = 0;

protected:
    ~AS_CellIteratorObserverInterface() = default;
};

// The current cell: an iterator that follows level changes and tells its own
// observers when a column is shown or hidden.
class AS_CellIteratorObservable
    : public AS_CommonCellIteratorOb,
      public AS_Observable<AS_CellIteratorObserverInterface, AS_CellIteratorObserverData,
                           &AS_CellIteratorObserverInterface::OnCellIteratorUpdate> {
public:
    AS_CellIteratorObservable() = default;
    AS_CellIteratorObservable(const AS_CellIteratorObservable&) = delete;
    AS_CellIteratorObservable& operator=(const AS_CellIteratorObservable&) = delete;

    // Shows or hides the node and its subtree in the iterator's order; the
    // record carries the node's display position.
    void SetNodeShown(int32_t node, int32_t shown, int32_t notify, const AS_CellIteratorObserverInterface* sender);
};

// The process's one current cell.
AS_CellIteratorObservable& AS_GetCurrentCell();
