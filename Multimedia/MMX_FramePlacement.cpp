#include "MMX_FramePlacement.h"

#include "MMX_Mixer.h"
#include "MMX_OutputTimeSource.h"

#include <algorithm>
#include <cmath>

namespace {

// The device may take a block between our look at the mixer and the sounds
// of the first frame reaching it.
constexpr double kMMX_PlacementStartLead = 0.05;
// Sounds reach the mixer this long, plus two frames, before it reaches
// their first sample: the main thread runs once a frame and may run late.
constexpr double kMMX_PlacementLookAhead = 0.1;

} // namespace

bool MMX_FramePlacement::Open(uint32_t startFrame, uint32_t endFrame, double fps)
{
    Close();
    MMX_Mixer& mixer = MMX_Mixer::GetInstance();
    if (!(fps > 0) || !std::isfinite(fps) || !mixer.Open())
        return false;
    m_startFrame = startFrame;
    m_endFrame = std::max(endFrame, startFrame);
    m_fps = fps;
    m_horizon = startFrame;
    m_placedThrough = -1;
    m_originSample = mixer.GetMixedFrames() + MMX_OutputTimeSource::FrameAt(kMMX_PlacementStartLead);
    return true;
}

int64_t MMX_FramePlacement::GetSampleOfFrame(uint32_t frame) const
{
    if (!IsOpen())
        return -1;
    const double frames = double(int64_t(frame) - int64_t(m_startFrame));
    return m_originSample + int64_t(std::llround(frames * MMX_Mixer::kRate / m_fps));
}

void MMX_FramePlacement::Advance(uint32_t current)
{
    if (!IsOpen())
        return;
    const double period = double(MMX_Mixer::kRate) / m_fps;
    const int64_t ahead = MMX_Mixer::GetInstance().GetMixedFrames() + int64_t(2 * period) +
                          MMX_OutputTimeSource::FrameAt(kMMX_PlacementLookAhead);
    const double frames = std::floor(double(ahead - m_originSample) / period);
    const double last = double(m_endFrame == m_startFrame ? m_startFrame : m_endFrame - 1);
    // Past the playback's end nothing is placed; behind the clock's frame
    // the sounds have to go now whatever the look-ahead says.
    const double highest = std::max<double>(current, last);
    m_horizon = uint32_t(std::clamp<double>(double(m_startFrame) + frames, double(current), highest));
}

void MMX_FramePlacement::Commit()
{
    if (IsOpen())
        m_placedThrough = std::max<int64_t>(m_placedThrough, m_horizon);
}
