#pragma once

#include "Grid/DS_PelmoGridUpdateData.h"
#include "Memory/OB_Observable.h"

class DS_PelmoGridObserverInterface {
public:
    virtual void OnPelmoGridUpdate(const DS_PelmoGridUpdateData& data) = 0;

protected:
    ~DS_PelmoGridObserverInterface() = default;
};

// The reports of the exposure-sheet grid and of its element list, told to
// every observer in registration order. Each Notify builds its own record;
// `except` (null for all) is an observer left out.
class DS_PelmoGridObservable
    : public OB_Observable<DS_PelmoGridObserverInterface, const DS_PelmoGridUpdateData,
                           &DS_PelmoGridObserverInterface::OnPelmoGridUpdate> {
public:
    // Registering twice keeps the first place; removing keeps the others'
    // order.
    void AddObserver(DS_PelmoGridObserverInterface* observer);
    void RemoveObserver(DS_PelmoGridObserverInterface* observer);
    size_t GetObserverCount() const { return m_observers.size(); }

    void NotifyColumnMoved(const DS_PelmoGridObserverInterface* except, int32_t oldColumn, int32_t newColumn);
    void NotifySelectionChanged(const DS_PelmoGridObserverInterface* except, bool severalCells);
    void NotifyCellTextEdited(const DS_PelmoGridObserverInterface* except, const char* text);
    void NotifyHeaderToolTip(const DS_PelmoGridObserverInterface* except, int32_t column);
    void NotifyCellToolTip(const DS_PelmoGridObserverInterface* except, int32_t column, int32_t row);
    void NotifyElementShown(const DS_PelmoGridObserverInterface* except, int32_t index);
    void NotifyElementReordered(const DS_PelmoGridObserverInterface* except, int32_t fromIndex, int32_t toIndex);
    void NotifyElementHidden(const DS_PelmoGridObserverInterface* except, int32_t index);
    void NotifyDragStarted(const DS_PelmoGridObserverInterface* except, void* table);
    void NotifyDragFinished(const DS_PelmoGridObserverInterface* except, void* table);
    // The result is copied into the record.
    void NotifyCellsDropped(const DS_PelmoGridObserverInterface* except, DD_DragObject* dragObject,
                            const DS_CellRange* dropResult, int32_t insertColumn, int32_t shiftKey,
                            int32_t dropColumn, int32_t dropRow, void* table);

private:
    void Broadcast(const DS_PelmoGridUpdateData& data, const DS_PelmoGridObserverInterface* except);
};
