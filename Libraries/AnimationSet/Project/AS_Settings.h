#pragma once

#include "String/UT_String.h"

#include <cstdint>

// The project's frame rate and camera size. The project settings dialog
// treats it like a preference page, but it lives in the project archive
// (the animation set stores the three working values) and never touches the
// user defaults, so loading and storing as a preference do nothing.
class AS_Settings {
public:
    virtual ~AS_Settings() = default;

    // The localized "AS_SettingsTitle".
    virtual UT_String GetTitle() const;
    virtual int32_t Load() { return 1; }
    virtual int32_t Store() { return 1; }
    virtual int32_t GetStatus() const { return m_status; }
    virtual void ResetStatus() {}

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
