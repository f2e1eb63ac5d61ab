#pragma once

#include "String/UT_String.h"

// What the engine asks of one camera list on screen: the window side's list
// implements it, so the engine reaches the lists without knowing their
// toolkit. Items carry an uncounted pointer to their camera level.
class CameraListView {
public:
    virtual ~CameraListView() = default;

    // Removes every item; the list disables itself.
    virtual void ClearContent() = 0;
    // Appends an item; the list enables itself. Answers the new index.
    virtual int AddItemNamed(const UT_String& name) = 0;
    virtual void SetDataPtr(void* data, int index) = 0;
    virtual void* DataPtrAtIndex(int index) const = 0;
    // Selects without sending the list's action.
    virtual void SelectItem(int index) = 0;
    virtual int SelectedItemIndex() const = 0;
};

// The engine's plain entries to a list (each forwards one request).
void CameraList_ClearContent(CameraListView* list);
int CameraList_AddItemNamed(CameraListView* list, const UT_String& name);
void CameraList_SetDataPtr(CameraListView* list, void* data, int index);
void CameraList_SelectItem(CameraListView* list, int index);
void* CameraList_DataPtrAtIndex(CameraListView* list, int index);
int CameraList_SelectedItemIndex(CameraListView* list);
