#pragma once

#include "String/UT_String.h"

#include <vector>

class CameraListImp;

// The registry of every live camera list, through which the scene-planning
// tool manager keeps all lists holding the same items and selection. Made on
// first use, kept to the end of the program.
class CameraListHandler {
public:
    static CameraListHandler* GetInstance();
    virtual ~CameraListHandler() = default;

    void Register(CameraListImp* imp);
    // Removes the first entry equal to `imp`; nothing when absent. A removed
    // current list stops being current.
    void Unregister(CameraListImp* imp);

    void ClearAll();
    // Answers the index the last list gave (0 without lists).
    int AddItemToAll(const UT_String& name);
    void SetDataInAll(int index, void* data);
    void SelectInAll(int index);

    void SetCurrent(CameraListImp* imp) { m_current = imp; }
    CameraListImp* GetCurrent() const { return m_current; }
    const std::vector<CameraListImp*>& GetLists() const { return m_lists; }

private:
    CameraListHandler() = default;

    CameraListImp* m_current = nullptr;
    std::vector<CameraListImp*> m_lists;
};
