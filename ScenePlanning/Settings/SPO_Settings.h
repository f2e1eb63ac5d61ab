#pragma once

#include <cstdint>

// The frames of scene planning: the one the views show and the range that
// playback and export cover.
class SPO_Settings {
public:
    SPO_Settings() = default;
    virtual ~SPO_Settings() = default;

    int32_t GetCurrentFrame() const { return m_currentFrame; }
    void SetCurrentFrame(int32_t frame) { m_currentFrame = frame; }
    int32_t GetStartFrame() const { return m_startFrame; }
    void SetStartFrame(int32_t frame) { m_startFrame = frame; }
    int32_t GetEndFrame() const { return m_endFrame; }
    void SetEndFrame(int32_t frame) { m_endFrame = frame; }

private:
    int32_t m_currentFrame = 0;
    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
};
