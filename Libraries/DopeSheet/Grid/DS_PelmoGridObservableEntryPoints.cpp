/*
 * Plain C-style functions that create and destroy a DS_PelmoGridObservable and forward each view
 * report to its matching Notify method. Every forwarder passes a null `except`, so the report goes
 * to all registered observers in registration order. The handle must come from
 * DS_PelmoGridObservable_create and stay alive until DS_PelmoGridObservable_delete.
 */
#include "Grid/DS_PelmoGridObservableEntryPoints.h"

#include "Grid/DS_PelmoGridObservable.h"

// The caller owns the returned object and releases it only through DS_PelmoGridObservable_delete.
DS_PelmoGridObservable* DS_PelmoGridObservable_create() { return new DS_PelmoGridObservable; }

void DS_PelmoGridObservable_delete(DS_PelmoGridObservable* observable) { delete observable; }

void DS_PelmoGridObservable_notifyColumnMoved(DS_PelmoGridObservable* observable, int32_t oldColumn,
                                              int32_t newColumn)
{
    // A null except means no observer is skipped.
    observable->NotifyColumnMoved(nullptr, oldColumn, newColumn);
}

void DS_PelmoGridObservable_notifySelectionChanged(DS_PelmoGridObservable* observable, int32_t severalCells)
{
    // The int32_t flag becomes a bool here, so 2 reports a multi-cell selection just as 1 does.
    observable->NotifySelectionChanged(nullptr, severalCells != 0);
}

void DS_PelmoGridObservable_notifyCellTextEdited(DS_PelmoGridObservable* observable, const char* text)
{
    observable->NotifyCellTextEdited(nullptr, text);
}

void DS_PelmoGridObservable_notifyHeaderToolTip(DS_PelmoGridObservable* observable, int32_t column)
{
    observable->NotifyHeaderToolTip(nullptr, column);
}

void DS_PelmoGridObservable_notifyCellToolTip(DS_PelmoGridObservable* observable, int32_t column, int32_t row)
{
    observable->NotifyCellToolTip(nullptr, column, row);
}

void DS_PelmoGridObservable_notifyElementShown(DS_PelmoGridObservable* observable, int32_t index)
{
    observable->NotifyElementShown(nullptr, index);
}

void DS_PelmoGridObservable_notifyElementReordered(DS_PelmoGridObservable* observable, int32_t fromIndex,
                                                   int32_t toIndex)
{
    observable->NotifyElementReordered(nullptr, fromIndex, toIndex);
}

void DS_PelmoGridObservable_notifyElementHidden(DS_PelmoGridObservable* observable, int32_t index)
{
    observable->NotifyElementHidden(nullptr, index);
}

void DS_PelmoGridObservable_notifyDragStarted(DS_PelmoGridObservable* observable, void* table)
{
    observable->NotifyDragStarted(nullptr, table);
}

void DS_PelmoGridObservable_notifyDragFinished(DS_PelmoGridObservable* observable, void* table)
{
    observable->NotifyDragFinished(nullptr, table);
}
