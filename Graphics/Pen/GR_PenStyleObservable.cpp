/*
 * Keeps one process-wide list of pen observers, without duplicates, and tells them of changes by
 * iterating over a copy of the list.
 */
#include "Pen/GR_PenStyleObservable.h"

#include <algorithm>
#include <vector>

GR_PenStyleObservable& GR_PenStyleObservable::Instance()
{
    static GR_PenStyleObservable instance;
    return instance;
}

void GR_PenStyleObservable::AddObserver(GR_PenStyleObserverInterface* observer)
{
    // Adding an observer already listed does nothing.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void GR_PenStyleObservable::RemoveObserver(GR_PenStyleObserverInterface* observer)
{
    // Removing one that is not listed does nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void GR_PenStyleObservable::Notify(const OB_PenStyleUpdateData& data)
{
    // Copied so an observer may add or remove observers while being told; one removed during this
    // loop is still called.
    const std::vector<GR_PenStyleObserverInterface*> observers = m_observers;
    for (GR_PenStyleObserverInterface* observer : observers)
        observer->OnPenStyleChanged(data);
}

void GR_PenStyleObservable::Notify(const OB_PenStyleUpdateData& data, const GR_PenStyleObserverInterface* except)
{
    const std::vector<GR_PenStyleObserverInterface*> observers = m_observers;
    for (GR_PenStyleObserverInterface* observer : observers)
        if (observer != except)
            observer->OnPenStyleChanged(data);
}
