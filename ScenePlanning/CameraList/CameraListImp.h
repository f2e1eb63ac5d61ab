#pragma once

#include "String/UT_String.h"

class CameraListView;

// The engine's model of one camera list: it serves its view and is
// registered with CameraListHandler for as long as it lives.
class CameraListImp {
public:
    explicit CameraListImp(CameraListView* list);
    ~CameraListImp();
    CameraListImp(const CameraListImp&) = delete;
    CameraListImp& operator=(const CameraListImp&) = delete;

    void Clear();
    int AddItem(UT_String name);
    void SetData(int index, void* data);
    void Select(int index);
    void* DataAt(int index) const;
    int SelectedIndex() const;
    CameraListView* GetList() const { return m_list; }

    // The user chose an entry in this list: it becomes the registry's
    // current list and the scene-planning tool manager applies the choice.
    void OnSelectionChanged();

private:
    CameraListView* m_list;
};

// Plain entries for the views.
CameraListImp* CameraListImp_Create(CameraListView* list);
// A null model does nothing.
void CameraListImp_Destroy(CameraListImp* imp);
void CameraListImp_SelectionChanged(CameraListImp* imp);
// Refills every list when the scene-planning tool manager exists.
void CameraList_RequestUpdate();
