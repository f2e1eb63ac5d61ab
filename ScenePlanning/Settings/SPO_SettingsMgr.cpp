/*
 * Implements the settings manager's observer list and ChangeFrame, its one notifying setter, which
 * stores one of three frame values and broadcasts only when the value actually changes.
 */
#include "Settings/SPO_SettingsMgr.h"

#include <algorithm>

void SPO_SettingsMgr::AddObserver(SPO_SettingsObserverInterface* observer)
{
    // Null and already-registered observers are skipped.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void SPO_SettingsMgr::RemoveObserver(SPO_SettingsObserverInterface* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void SPO_SettingsMgr::NotifyObservers(const SPO_SettingsUpdateData& data, const SPO_SettingsObserverInterface* sender)
{
    // A copy: an observer may leave while it is told.
    const std::vector<SPO_SettingsObserverInterface*> observers = m_observers;
    for (SPO_SettingsObserverInterface* observer : observers)
        if (observer && observer != sender)
            observer->SettingsUpdate(data);
}

bool SPO_SettingsMgr::ChangeFrame(int32_t kind, int32_t frame, const SPO_SettingsObserverInterface* sender)
{
    int32_t previous = 0;
    // The value is stored before the comparison, and an unknown kind returns false without storing
    // anything. Example: with the current frame at 12, ChangeFrame(kCurrentFrame, 12) stores 12
    // again and returns false without telling anyone.
    switch (kind) {
    case SPO_SettingsUpdateData::kCurrentFrame: previous = GetCurrentFrame(); SetCurrentFrame(frame); break;
    case SPO_SettingsUpdateData::kStartFrame: previous = GetStartFrame(); SetStartFrame(frame); break;
    case SPO_SettingsUpdateData::kEndFrame: previous = GetEndFrame(); SetEndFrame(frame); break;
    default: return false;
    }
    if (previous == frame)
        return false;
    NotifyObservers(SPO_SettingsUpdateData{kind}, sender);
    return true;
}
