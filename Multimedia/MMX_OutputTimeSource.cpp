#include "MMX_OutputTimeSource.h"

#include "MMX_Mixer.h"
#include "MMX_SteadyTimeSource.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinimumRest = 0.0002;

} // namespace

MMX_OutputTimeSource::MMX_OutputTimeSource(MMX_Mixer& mixer, MMX_SynchTimeSource* waitSource, double pollSeconds,
                                           double stallLimit)
    : m_mixer(mixer), m_waitSource(waitSource), m_pollSeconds(pollSeconds), m_stallLimit(stallLimit)
{
}

MMX_SynchTimeSource& MMX_OutputTimeSource::Wait()
{
    return m_waitSource ? *m_waitSource : MMX_SteadyTimeSource::Instance();
}

int64_t MMX_OutputTimeSource::FrameAt(double seconds)
{
    return static_cast<int64_t>(std::llround(seconds * MMX_Mixer::kRate));
}

double MMX_OutputTimeSource::Now()
{
    return double(m_mixer.GetPlayedFrames()) / MMX_Mixer::kRate;
}

void MMX_OutputTimeSource::Sleep(double seconds)
{
    if (!(seconds > 0.0))
        return;
    const double target = Now() + seconds;
    const double started = Wait().Now();
    while (!m_interrupted.load()) {
        const double left = target - Now();
        if (left <= 0.0 || Wait().Now() - started > seconds + m_stallLimit)
            return;
        // The position moves in the device's blocks: look again soon
        // rather than sleep past the block that brings the time, but not
        // so soon that an output a little slower than the waiting clock
        // has us wake for ever smaller rests.
        Wait().Sleep(std::max(std::min(left, m_pollSeconds), kMinimumRest));
    }
}

double MMX_OutputTimeSource::GetStartDelay()
{
    return double(m_startFrame.load()) / MMX_Mixer::kRate - Now();
}
