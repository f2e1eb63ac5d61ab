/*
 * Implements the model behind one camera list view. Construction registers the model with the
 * CameraListHandler singleton and destruction unregisters it, so the handler's list holds only
 * live models. Each member forwards to a CameraList_ helper that checks the view for null; without
 * a view it does nothing or returns a neutral value: 0 for an added item, null data, -1 for the
 * selection. A selection change makes the model current in the handler before notifying the
 * scene-planning tool manager, when one exists.
 */
#include "CameraList/CameraListImp.h"

#include "CameraList/CameraListHandler.h"
#include "CameraList/CameraListView.h"
#include "Tools/SP_ScenePlanningToolManager.h"

CameraListImp::CameraListImp(CameraListView* list) : m_list(list)
{
    CameraListHandler::GetInstance()->Register(this);
}

CameraListImp::~CameraListImp()
{
    CameraListHandler::GetInstance()->Unregister(this);
}

void CameraListImp::Clear() { CameraList_ClearContent(m_list); }

int CameraListImp::AddItem(UT_String name) { return CameraList_AddItemNamed(m_list, name); }

void CameraListImp::SetData(int index, void* data) { CameraList_SetDataPtr(m_list, data, index); }

void CameraListImp::Select(int index) { CameraList_SelectItem(m_list, index); }

void* CameraListImp::DataAt(int index) const { return CameraList_DataPtrAtIndex(m_list, index); }

int CameraListImp::SelectedIndex() const { return CameraList_SelectedItemIndex(m_list); }

void CameraListImp::OnSelectionChanged()
{
    // Set first, so the handler already names this list as current while the manager handles the
    // call.
    CameraListHandler::GetInstance()->SetCurrent(this);
    if (SP_ScenePlanningToolManager* manager = SP_ScenePlanningToolManager::GetInstance())
        manager->OnCameraListSelection();
}

CameraListImp* CameraListImp_Create(CameraListView* list)
{
    return new CameraListImp(list);
}

void CameraListImp_Destroy(CameraListImp* imp)
{
    delete imp;
}

void CameraListImp_SelectionChanged(CameraListImp* imp)
{
    // A null model is ignored.
    if (imp)
        imp->OnSelectionChanged();
}

void CameraList_RequestUpdate()
{
    if (SP_ScenePlanningToolManager* manager = SP_ScenePlanningToolManager::GetInstance())
        manager->UpdateCameraLists();
}

void CameraList_ClearContent(CameraListView* list)
{
    if (list)
        list->ClearContent();
}

int CameraList_AddItemNamed(CameraListView* list, const UT_String& name)
{
    return list ? list->AddItemNamed(name) : 0;
}

void CameraList_SetDataPtr(CameraListView* list, void* data, int index)
{
    if (list)
        list->SetDataPtr(data, index);
}

void CameraList_SelectItem(CameraListView* list, int index)
{
    if (list)
        list->SelectItem(index);
}

void* CameraList_DataPtrAtIndex(CameraListView* list, int index)
{
    return list ? list->DataPtrAtIndex(index) : nullptr;
}

int CameraList_SelectedItemIndex(CameraListView* list)
{
    return list ? list->SelectedItemIndex() : -1;
}
