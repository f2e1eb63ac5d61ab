#pragma once

#include "Memory/OB_Observable.h"
#include "Settings/SPO_Settings.h"

#include <cstdint>

// Which frame value changed: 6 the current frame, 7 the start frame, 8 the
// end frame.
struct SPO_SettingsUpdateData {
    enum Kind : int32_t { kCurrentFrame = 6, kStartFrame = 7, kEndFrame = 8 };
    int32_t kind = kCurrentFrame;
};

class SPO_SettingsObserverInterface {
public:
    virtual ~SPO_SettingsObserverInterface() = default;
    virtual void SettingsUpdate(const SPO_SettingsUpdateData& data) = 0;
};

// The scene-planning state of the open project that is never stored: the
// frames and the display options of the scene views. The engine document
// makes a new one with the defaults for every project it receives.
// No accessor notifies: the code that changes a frame value tells the
// observers (NotifyObservers), skipping itself when it observes too.
class SPO_SettingsMgr
    : public OB_Observable<SPO_SettingsObserverInterface, SPO_SettingsUpdateData,
                           &SPO_SettingsObserverInterface::SettingsUpdate> {
public:
    SPO_SettingsMgr() = default;
    ~SPO_SettingsMgr() override = default;
    SPO_SettingsMgr(const SPO_SettingsMgr&) = delete;
    SPO_SettingsMgr& operator=(const SPO_SettingsMgr&) = delete;

    int32_t GetCurrentFrame() const { return m_settings.GetCurrentFrame(); }
    void SetCurrentFrame(int32_t frame) { m_settings.SetCurrentFrame(frame); }
    int32_t GetStartFrame() const { return m_settings.GetStartFrame(); }
    void SetStartFrame(int32_t frame) { m_settings.SetStartFrame(frame); }
    int32_t GetEndFrame() const { return m_settings.GetEndFrame(); }
    void SetEndFrame(int32_t frame) { m_settings.SetEndFrame(frame); }

    // Option words, stored as given.
    int32_t GetShowPegs() const { return m_showPegs; }
    void SetShowPegs(int32_t value) { m_showPegs = value; }
    int32_t GetShowPegGhosts() const { return m_showPegGhosts; }
    void SetShowPegGhosts(int32_t value) { m_showPegGhosts = value; }
    int32_t GetShowFrames() const { return m_showFrames; }
    void SetShowFrames(int32_t value) { m_showFrames = value; }
    int32_t GetShowElementArms() const { return m_showElementArms; }
    void SetShowElementArms(int32_t value) { m_showElementArms = value; }
    int32_t GetShowPivotPath() const { return m_showPivotPath; }
    void SetShowPivotPath(int32_t value) { m_showPivotPath = value; }

    void AddObserver(SPO_SettingsObserverInterface* observer);
    void RemoveObserver(SPO_SettingsObserverInterface* observer);
    // Sends the record to every observer in list order, skipping null
    // entries and the sender.
    void NotifyObservers(const SPO_SettingsUpdateData& data, const SPO_SettingsObserverInterface* sender = nullptr);
    // The senders' path: stores the frame of that kind and tells the
    // observers, but only when the value really changes. True when it did.
    bool ChangeFrame(int32_t kind, int32_t frame, const SPO_SettingsObserverInterface* sender = nullptr);

private:
    int32_t m_showPegs = 0;
    int32_t m_showPegGhosts = 0;
    int32_t m_showFrames = 1;
    int32_t m_showElementArms = 0;
    int32_t m_showPivotPath = 0;
    SPO_Settings m_settings;
};
