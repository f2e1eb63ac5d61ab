#pragma once

#include "Preferences/PR_Base.h"

#include <cstdint>

// The project's frame rate and camera size. The project settings dialog
// treats it like a preference page, but it lives in the project archive
// (the animation set stores the three working values), is not registered
// with the preference registry and never touches the user defaults, so
// loading and storing as a preference do nothing.
class AS_Settings : public PR_Base {
public:
    // The localized "AS_SettingsTitle".
    UT_String GetTitle() override;
    bool Load() override { return true; }
    bool Store() override { return true; }
    int32_t GetStatus() override { return m_status; }
    void ResetStatus() override {}

    int32_t GetCameraHeight() const { return m_cameraHeight; }

    // The animation set and the settings dialog reach the fields directly.
    int32_t m_frameRate = 12;
    int32_t m_cameraWidth = 500;
    int32_t m_cameraHeight = 375;
    int32_t m_defaultFrameRate = 12;
    int32_t m_defaultCameraWidth = 500;
    int32_t m_defaultCameraHeight = 375;
    int32_t m_status = 0;
};
