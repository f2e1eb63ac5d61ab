/*
 * C-callable entry points that let the window's views create a DS_PelmoGridObservable, report grid
 * and element-list events to it, and delete it. The type is only forward-declared, so callers hold
 * an opaque pointer and never see the observer machinery. Each notify call needs a pointer that
 * came from the create function and has not yet been deleted.
 */
#pragma once

#include <cstdint>

class DS_PelmoGridObservable;

// The window's views report through these; each tells every observer.
DS_PelmoGridObservable* DS_PelmoGridObservable_create();
// Null is ignored.
void DS_PelmoGridObservable_delete(DS_PelmoGridObservable* observable);
// Both column indices are passed on unchanged in the record.
void DS_PelmoGridObservable_notifyColumnMoved(DS_PelmoGridObservable* observable, int32_t oldColumn,
                                              int32_t newColumn);
// Any non-zero value reports more than one cell.
void DS_PelmoGridObservable_notifySelectionChanged(DS_PelmoGridObservable* observable, int32_t severalCells);
void DS_PelmoGridObservable_notifyCellTextEdited(DS_PelmoGridObservable* observable, const char* text);
void DS_PelmoGridObservable_notifyHeaderToolTip(DS_PelmoGridObservable* observable, int32_t column);
void DS_PelmoGridObservable_notifyCellToolTip(DS_PelmoGridObservable* observable, int32_t column, int32_t row);
void DS_PelmoGridObservable_notifyElementShown(DS_PelmoGridObservable* observable, int32_t index);
void DS_PelmoGridObservable_notifyElementReordered(DS_PelmoGridObservable* observable, int32_t fromIndex,
                                                   int32_t toIndex);
void DS_PelmoGridObservable_notifyElementHidden(DS_PelmoGridObservable* observable, int32_t index);
void DS_PelmoGridObservable_notifyDragStarted(DS_PelmoGridObservable* observable, void* table);
void DS_PelmoGridObservable_notifyDragFinished(DS_PelmoGridObservable* observable, void* table);
