/*
 * Keeps one process-wide list of colour-editor observers and calls each of them with the update
 * data. Adding the same observer twice leaves one entry.
 */
#include "Color/CM_ColorEditorObservable.h"

#include <algorithm>
#include <vector>

CM_ColorEditorObservable& CM_ColorEditorObservable::Instance()
{
    static CM_ColorEditorObservable instance;
    return instance;
}

void CM_ColorEditorObservable::AddObserver(CM_ColorEditorObserverInterface* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CM_ColorEditorObservable::RemoveObserver(CM_ColorEditorObserverInterface* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CM_ColorEditorObservable::Notify(const OB_ObservableUpdateData& data)
{
    // Iterating a copy lets a callback add or remove observers without invalidating the loop. An
    // observer removed during a round is still called in that round.
    const std::vector<CM_ColorEditorObserverInterface*> observers = m_observers;
    for (CM_ColorEditorObserverInterface* observer : observers)
        observer->OnColorEditorUpdate(data);
}
