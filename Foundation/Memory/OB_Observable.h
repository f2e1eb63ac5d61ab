#pragma once

#include <cstddef>
#include <vector>

// The observers of an observable object, in registration order, not owned.
// Adding, removing and notifying belong to the observable that uses it;
// `notification` names the Observer operation it calls with a Data.
// Destroying the list tells no observer and deletes none.
template <class Observer, class Data, auto notification> class OB_Observable {
public:
    OB_Observable() = default;
    virtual ~OB_Observable() = default;

    // How many observers are registered (a leak check for those that come
    // and go with a document).
    size_t CountObservers() const { return m_observers.size(); }

protected:
    std::vector<Observer*> m_observers;
};
