#pragma once

#include <cstdint>
#include <vector>

// What an observer of the scene-planning selection receives: the reason of
// the change and the selection kind after it.
struct SP_SelectionUpdate {
    int32_t reason = 0;
    int32_t kind = 0;
};

class SP_SelectionMgrObserverInterface {
public:
    virtual ~SP_SelectionMgrObserverInterface() = default;
    virtual void SelectionUpdate(const SP_SelectionUpdate& update) = 0;
};

// The single scene-planning selection of the process: a kind (0 none ... 7)
// and an index within that kind.
class SP_SelectionManager {
public:
    static SP_SelectionManager& Instance();

    int32_t GetSelectionKind() const { return m_kind; }
    int32_t GetSelectionIndex() const { return m_index; }
    void SetSelection(int32_t kind, int32_t index);
    // Kind 0 and index -1; observers are not told.
    void ClearSelection();

    void AddObserver(SP_SelectionMgrObserverInterface* observer);
    void RemoveObserver(SP_SelectionMgrObserverInterface* observer);
    // Sends the update to every observer, in the order they were added.
    void NotifyObservers(const SP_SelectionUpdate& update);

private:
    SP_SelectionManager() = default;

    int32_t m_kind = 0;
    int32_t m_index = -1;
    std::vector<SP_SelectionMgrObserverInterface*> m_observers;
};
