#pragma once

#include <algorithm>
#include <vector>

// Observers in registration order (not owned). A broadcast calls each once,
// synchronously, skipping the sender; observers must not register or
// unregister while one runs.
template <class Observer, class Data, void (Observer::*Notification)(const Data&)> class AS_Observable {
public:
    AS_Observable() = default;
    AS_Observable(const AS_Observable&) = delete;
    AS_Observable& operator=(const AS_Observable&) = delete;
    virtual ~AS_Observable() = default;

    void AddObserver(Observer* observer) { m_observers.push_back(observer); }
    // The first occurrence only; an unknown observer changes nothing.
    void RemoveObserver(Observer* observer)
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it != m_observers.end())
            m_observers.erase(it);
    }
    const std::vector<Observer*>& GetObservers() const { return m_observers; }

    // A null sender skips nobody.
    void Broadcast(const Data& data, const Observer* sender) const
    {
        for (Observer* observer : m_observers) {
            if (observer != sender)
                (observer->*Notification)(data);
        }
    }

private:
    std::vector<Observer*> m_observers;
};
