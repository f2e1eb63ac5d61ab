/*
 * Keeps one registry of live camera list models, in registration order, created on first call as a
 * function-local static. Each operation makes the same call on every registered list, so they hold
 * the same items and selection; unregistering also clears the current list when it is the one
 * leaving.
 */
#include "CameraList/CameraListHandler.h"

#include "CameraList/CameraListImp.h"

#include <algorithm>

CameraListHandler* CameraListHandler::GetInstance()
{
    static CameraListHandler handler;
    return &handler;
}

void CameraListHandler::Register(CameraListImp* imp)
{
    m_lists.push_back(imp);
}

void CameraListHandler::Unregister(CameraListImp* imp)
{
    const auto found = std::find(m_lists.begin(), m_lists.end(), imp);
    if (found != m_lists.end())
        m_lists.erase(found);
    // A list that goes must not be reached as the current one afterwards.
    if (m_current == imp)
        m_current = nullptr;
}

void CameraListHandler::ClearAll()
{
    for (CameraListImp* imp : m_lists)
        imp->Clear();
}

int CameraListHandler::AddItemToAll(const UT_String& name)
{
    int index = 0;
    // Every list gets the item, but only the index from the last list is kept.
    for (CameraListImp* imp : m_lists)
        index = imp->AddItem(name);
    return index;
}

void CameraListHandler::SetDataInAll(int index, void* data)
{
    for (CameraListImp* imp : m_lists)
        imp->SetData(index, data);
}

void CameraListHandler::SelectInAll(int index)
{
    for (CameraListImp* imp : m_lists)
        imp->Select(index);
}
