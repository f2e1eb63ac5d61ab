#include "MMX_SynchEngine.h"

#include "MMX_SteadyTimeSource.h"
#include "MMX_Synch.h"

#include <algorithm>
#include <cmath>
#include <limits>

MMX_SynchEngine::MMX_SynchEngine() = default;

MMX_SynchEngine::~MMX_SynchEngine()
{
    Stop();
}

void MMX_SynchEngine::SetTimeSource(MMX_SynchTimeSource* source)
{
    m_timeSource = source;
}

void MMX_SynchEngine::Run(MMX_SynchInfo* info)
{
    if (!info)
        return;
    // Two threads on one engine and one notification object would post
    // each other's frames; the second would free what the first still uses.
    if (IsRunning())
        Stop();
    info->m_pSynchEng = this;
    // The frame numbers stay within 32 bits, the end of the range included.
    m_frameCount = std::min(info->m_FrameCount, std::numeric_limits<uint32_t>::max() - info->m_StartFrame);
    m_fps = static_cast<uint16_t>(info->m_fps & 0xFFFFu);
    m_notification = info->m_pNotification;
    if (!m_notification)
        return;
    SetStopFlag(false);
    {
        const std::lock_guard lock(m_runMutex);
        m_running = true;
    }
    m_notification->detachSynchThreadFunction(MMX_SynchEngine_threadMain, info);
}

void MMX_SynchEngine::Stop()
{
    if (!IsRunning())
        return;
    SetStopFlag(true);
    std::unique_lock lock(m_runMutex);
    m_runEnded.wait(lock, [this] { return !m_running; });
}

void MMX_SynchEngine::RequestStop()
{
    SetStopFlag(true);
}

bool MMX_SynchEngine::IsRunning()
{
    const std::lock_guard lock(m_runMutex);
    return m_running;
}

bool MMX_SynchEngine::IsStopRequested()
{
    const std::lock_guard lock(m_stopMutex);
    return m_stopFlag != 0;
}

void MMX_SynchEngine::SetStopFlag(bool stop)
{
    {
        const std::lock_guard lock(m_stopMutex);
        m_stopFlag = stop ? 1 : 0;
    }
    if (stop)
        TimeSource().Interrupt();
    else
        TimeSource().Resume();
    if (stop && m_notification)
        m_notification->invalidateConnection();
}

bool MMX_SynchEngine::GetStatus(MMX_SynchStatus* status)
{
    if (!status)
        return false;
    const std::lock_guard lock(m_statusMutex);
    *status = m_status;
    return true;
}

void MMX_SynchEngine::UpdateStatus()
{
    const bool stopped = IsStopRequested();
    const std::lock_guard lock(m_statusMutex);
    m_status.fps = m_fps;
    m_status.currentFrame = m_currentFrame;
    m_status.startFrame = m_startFrame;
    m_status.shownFrame = m_shownFrame;
    m_status.stopped = stopped ? 1 : 0;
    m_status.measuredRate = m_measuredRate;
    m_status.skippedFrames = m_skippedFrames;
    m_status.frameCount = m_frameCount;
    m_status.elapsed = m_elapsed;
}

void MMX_SynchEngine::Start(uint16_t fps, uint32_t startFrame)
{
    m_fps = std::max<uint16_t>(fps, 1);
    m_currentFrame = m_startFrame = startFrame;
    m_shownFrame = 0;
    m_skippedFrames = 0;
    m_measuredRate = 0.0;
    // Elapsed time is the position in the animation from here on; the
    // start frame is due once the time source's start delay has passed (a
    // negative delay: it was due that long ago, and the clock catches up).
    m_elapsed = double(startFrame) / m_fps;
    const double delay = TimeSource().GetStartDelay();
    m_startTime = TimeSource().Now() + delay - m_elapsed;
    SleepSeconds(delay);
}

MMX_SynchTimeSource& MMX_SynchEngine::TimeSource()
{
    return m_timeSource ? *m_timeSource : MMX_SteadyTimeSource::Instance();
}

double MMX_SynchEngine::GetElapsedSeconds()
{
    return TimeSource().Now() - m_startTime;
}

void MMX_SynchEngine::SleepSeconds(double seconds)
{
    if (seconds > 0.0)
        TimeSource().Sleep(seconds);
}

void MMX_SynchEngine::WaitNextFrame()
{
    double t = GetElapsedSeconds();
    m_elapsed = t;
    m_shownFrame = m_currentFrame;
    if (m_currentFrame != m_startFrame && t > 0.0)
        m_measuredRate = double(m_currentFrame - m_skippedFrames + 1) / t;
    const uint64_t next = uint64_t(m_currentFrame) + 1;
    // Sleep to the next frame's boundary, not past it: a frame shows for its
    // whole period, and one that is due already goes out at once.
    SleepSeconds(double(next) / m_fps - t);
    t = GetElapsedSeconds();
    m_elapsed = t;
    const double position = std::floor(t * m_fps);
    const uint64_t end = uint64_t(m_startFrame) + m_frameCount;
    // The frame that belongs to this moment; those between were missed. The
    // last frame of the range is never missed: the playback ends on it, and
    // a late clock that went straight to the end would leave the view on an
    // earlier picture.
    const uint64_t due = position > double(end) ? end : position > 0.0 ? uint64_t(position) : 0;
    const uint64_t last = end > next ? end - 1 : next;
    const uint64_t chosen = std::clamp(due, next, last);
    m_skippedFrames += uint32_t(chosen - next);
    m_currentFrame = uint32_t(chosen);
}

bool MMX_SynchEngine::HasFramesLeft() const
{
    return uint64_t(m_currentFrame) < uint64_t(m_startFrame) + m_frameCount;
}

void MMX_SynchEngine::PostFrames()
{
    while (HasFramesLeft()) {
        if (IsStopRequested())
            return;
        UpdateStatus();
        m_notification->postNotification(m_notification->frameNotification());
        if (IsStopRequested())
            return;
        WaitNextFrame();
    }
}

void MMX_SynchEngine::ThreadMain(MMX_SynchInfo* info)
{
    MMX_Synch* synch = m_notification;
    if (!IsStopRequested()) {
        synch->connectToHost();
        if (!IsStopRequested()) {
            Start(m_fps, info->m_StartFrame);
            PostFrames();
            UpdateStatus();
            // A stopped clock posts nothing more; one that reached its end
            // always says so.
            if (!IsStopRequested())
                synch->postNotification(synch->finishNotification());
        }
        synch->disconnectHost();
    }
    EndRunning();
}

void MMX_SynchEngine::EndRunning()
{
    // The last touch of the engine: from here on it may be deleted, and
    // the notification object may carry another clock.
    const std::lock_guard lock(m_runMutex);
    m_running = false;
    m_runEnded.notify_all();
}

void MMX_SynchEngine_threadMain(void* data)
{
    auto* info = static_cast<MMX_SynchInfo*>(data);
    info->m_pSynchEng->ThreadMain(info);
}
