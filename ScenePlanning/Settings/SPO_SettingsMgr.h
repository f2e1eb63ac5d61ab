#pragma once

#include <cstdint>

// The scene-planning settings of one open project: the frame range that
// scene planning plays and shows, the frame it edits and whether the arms
// from pegs to the levels on them are shown. One per open project, owned by the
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
    // The frame that the views show and the interactive commands edit.
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    void SetCurrentFrame(int32_t frame) { m_currentFrame = frame; }
    int32_t GetShowElementArms() const { return m_showElementArms; }
    void SetShowElementArms(int32_t show) { m_showElementArms = show; }

private:
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    int32_t m_currentFrame = 0;
    int32_t m_showElementArms = 0;
};
