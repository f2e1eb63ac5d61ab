#include "Selection/SP_SelectionManager.h"

#include <algorithm>

SP_SelectionManager& SP_SelectionManager::Instance()
{
    static SP_SelectionManager manager;
    return manager;
}

void SP_SelectionManager::SetSelection(int32_t kind, int32_t index)
{
    m_kind = kind;
    m_index = index;
}

void SP_SelectionManager::ClearSelection()
{
    m_kind = 0;
    m_index = -1;
}

void SP_SelectionManager::AddObserver(SP_SelectionMgrObserverInterface* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void SP_SelectionManager::RemoveObserver(SP_SelectionMgrObserverInterface* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void SP_SelectionManager::NotifyObservers(const SP_SelectionUpdate& update)
{
    // A copy: an observer may leave while it is told.
    const std::vector<SP_SelectionMgrObserverInterface*> observers = m_observers;
    for (SP_SelectionMgrObserverInterface* observer : observers)
        observer->SelectionUpdate(update);
}
