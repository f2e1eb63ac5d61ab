#pragma once

#include <cstdint>

// The scene-planning settings of one open project: so far the frame range
// that scene planning plays and shows. One per open project, owned by the
// engine document.
class SPO_SettingsMgr {
public:
    SPO_SettingsMgr() = default;
    virtual ~SPO_SettingsMgr();
    SPO_SettingsMgr(const SPO_SettingsMgr&) = delete;
    SPO_SettingsMgr& operator=(const SPO_SettingsMgr&) = delete;

    int32_t GetStartFrame() const { return m_startFrame; }
    int32_t GetEndFrame() const { return m_endFrame; }
    void SetFrameRange(int32_t start, int32_t end);

private:
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
};
