#pragma once

#include <vector>

// The observers of an observable object, in registration order, not owned.
// Adding, removing and notifying belong to the observable that uses it;
// `notification` names the Observer operation it calls with a Data.
// Destroying the list tells no observer and deletes none.
template <class Observer, class Data, auto notification> class OB_Observable {
public:
    OB_Observable() = default;
    virtual ~OB_Observable() = default;

protected:
    std::vector<Observer*> m_observers;
};
