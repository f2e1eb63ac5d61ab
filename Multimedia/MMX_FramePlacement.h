#pragma once

#include <cstdint>

// Where the frames of one playback sound on the mixer's output, and how far
// their sounds have been handed to the mixer. A sound handed over ahead of
// its frame, placed on its frame's output sample, begins exactly there
// however late the main thread hears of the frame; the clock that follows
// the same output (MMX_OutputTimeSource started at GetOriginSample) shows
// the frame when that sample is heard.
class MMX_FramePlacement {
public:
    // Opens the output and puts frame `startFrame` a little ahead of what
    // the mixer has handed out; the playback ends before `endFrame`. False,
    // placing nothing, when the output cannot play or `fps` is not above 0.
    bool Open(uint32_t startFrame, uint32_t endFrame, double fps);
    void Close() { m_originSample = -1; }
    bool IsOpen() const { return m_originSample >= 0; }

    int64_t GetOriginSample() const { return m_originSample; }
    uint32_t GetStartFrame() const { return m_startFrame; }
    uint32_t GetEndFrame() const { return m_endFrame; }
    double GetFps() const { return m_fps; }
    // The output sample at which frame `frame` sounds; -1 when not open.
    int64_t GetSampleOfFrame(uint32_t frame) const;

    // Looks ahead of the mixer from frame `current` (the clock's): the
    // frames whose sounds must reach the mixer now. Then the sounds of the
    // frames after GetPlacedThrough up to GetHorizon are the ones to place.
    void Advance(uint32_t current);
    uint32_t GetHorizon() const { return m_horizon; }
    // The last frame whose sounds were placed; -1 before the first Advance
    // was done with (Commit).
    int64_t GetPlacedThrough() const { return m_placedThrough; }
    // The sounds up to the horizon are placed.
    void Commit();

private:
    int64_t m_originSample = -1;
    uint32_t m_startFrame = 0;
    uint32_t m_endFrame = 0;
    double m_fps = 0;
    uint32_t m_horizon = 0;
    int64_t m_placedThrough = -1;
};
