/*
 * Keeps a list of grid observers and hands each a DS_PelmoGridUpdateData record built by one
 * Notify method per kind of grid event. Each Notify fills the kind and its fields, then Broadcast
 * calls every registered observer except the one passed as except; a null except tells them all,
 * as the drop receiver's report does.
 */
#include "Grid/DS_PelmoGridObservable.h"

#include <algorithm>
#include <vector>

void DS_PelmoGridObservable::AddObserver(DS_PelmoGridObserverInterface* observer)
{
    // Null and already registered observers are ignored, so each observer is told once per update.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void DS_PelmoGridObservable::RemoveObserver(DS_PelmoGridObserverInterface* observer)
{
    // Removing an unregistered observer does nothing; the list holds no duplicates, so one erase
    // removes it fully.
    const auto found = std::find(m_observers.begin(), m_observers.end(), observer);
    if (found != m_observers.end())
        m_observers.erase(found);
}

void DS_PelmoGridObservable::Broadcast(const DS_PelmoGridUpdateData& data,
                                       const DS_PelmoGridObserverInterface* except)
{
    // A copy: an observer that unregisters another while being told must not
    // make the walk skip or repeat one.
    const std::vector<DS_PelmoGridObserverInterface*> observers = m_observers;
    // Because the walk uses the copy, an observer removed during it is still told this update and
    // one added during it is not.
    for (DS_PelmoGridObserverInterface* observer : observers)
        if (observer != except)
            observer->OnPelmoGridUpdate(data);
}

namespace {

// Fields beyond kind, first and second keep DS_PelmoGridUpdateData's defaults unless the caller
// sets them.
DS_PelmoGridUpdateData Record(int32_t kind, int32_t first = 0, int32_t second = 0)
{
    DS_PelmoGridUpdateData data;
    data.kind = kind;
    data.first = first;
    data.second = second;
    return data;
}

} // namespace

void DS_PelmoGridObservable::NotifyColumnMoved(const DS_PelmoGridObserverInterface* except, int32_t oldColumn,
                                               int32_t newColumn)
{
    Broadcast(Record(DS_PelmoGridUpdateData::kColumnMoved, oldColumn, newColumn), except);
}

void DS_PelmoGridObservable::NotifySelectionChanged(const DS_PelmoGridObserverInterface* except, bool severalCells)
{
    DS_PelmoGridUpdateData data = Record(DS_PelmoGridUpdateData::kSelectionChanged);
    // flag is 1 when the selection spans several cells, else 0.
    data.flag = severalCells ? 1 : 0;
    Broadcast(data, except);
}

void DS_PelmoGridObservable::NotifyCellTextEdited(const DS_PelmoGridObserverInterface* except, const char* text)
{
    DS_PelmoGridUpdateData data = Record(DS_PelmoGridUpdateData::kCellTextEdited);
    // A null text is sent as an empty string.
    data.text = text ? text : "";
    Broadcast(data, except);
}

void DS_PelmoGridObservable::NotifyHeaderToolTip(const DS_PelmoGridObserverInterface* except, int32_t column)
{
    // The column goes in second, with first fixed at -1.
    Broadcast(Record(DS_PelmoGridUpdateData::kHeaderToolTip, -1, column), except);
}

void DS_PelmoGridObservable::NotifyCellToolTip(const DS_PelmoGridObserverInterface* except, int32_t column,
                                               int32_t row)
{
    // The row goes in first and the column in second, matching where the header tip puts its
    // column.
    Broadcast(Record(DS_PelmoGridUpdateData::kCellToolTip, row, column), except);
}

void DS_PelmoGridObservable::NotifyElementShown(const DS_PelmoGridObserverInterface* except, int32_t index)
{
    // Shown and hidden notices put the one index in both first and second.
    Broadcast(Record(DS_PelmoGridUpdateData::kElementShown, index, index), except);
}

void DS_PelmoGridObservable::NotifyElementReordered(const DS_PelmoGridObserverInterface* except, int32_t fromIndex,
                                                    int32_t toIndex)
{
    Broadcast(Record(DS_PelmoGridUpdateData::kElementReordered, fromIndex, toIndex), except);
}

void DS_PelmoGridObservable::NotifyElementHidden(const DS_PelmoGridObserverInterface* except, int32_t index)
{
    Broadcast(Record(DS_PelmoGridUpdateData::kElementHidden, index, index), except);
}

void DS_PelmoGridObservable::NotifyDragStarted(const DS_PelmoGridObserverInterface* except, void* table)
{
    DS_PelmoGridUpdateData data = Record(DS_PelmoGridUpdateData::kDragStarted);
    // The table travels as an untyped view pointer.
    data.view = table;
    Broadcast(data, except);
}

void DS_PelmoGridObservable::NotifyDragFinished(const DS_PelmoGridObserverInterface* except, void* table)
{
    DS_PelmoGridUpdateData data = Record(DS_PelmoGridUpdateData::kDragFinished);
    data.view = table;
    Broadcast(data, except);
}

void DS_PelmoGridObservable::NotifyCellsDropped(const DS_PelmoGridObserverInterface* except,
                                                DD_DragObject* dragObject, const DS_CellRange* dropResult,
                                                int32_t insertColumn, int32_t shiftKey, int32_t dropColumn,
                                                int32_t dropRow, void* table)
{
    DS_PelmoGridUpdateData data = Record(DS_PelmoGridUpdateData::kCellsDropped);
    data.dragObject = dragObject;
    // Without a drop result the record keeps its default range; the other drop fields are copied
    // as given.
    if (dropResult)
        data.dropResult = *dropResult;
    data.insertColumn = insertColumn;
    data.shiftKey = shiftKey;
    data.dropColumn = dropColumn;
    data.dropRow = dropRow;
    data.view = table;
    Broadcast(data, except);
}
