#pragma once

#include "MMX_SynchInfo.h"
#include "MMX_SynchStatus.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

class MMX_Synch;
class MMX_SynchTimeSource;

// The playback clock. On a thread of its own it counts frames from a start
// frame at a frame rate, posts "WM_USER_SYNCH_FRAME" through its MMX_Synch
// when a frame is due, jumps over the frames it is too late for, and posts
// "WM_USER_SYNCH_FINISHED" after the last frame unless it was stopped. The
// main thread reads which frame is due from GetStatus.
//
// Frames are due on their boundaries: frame n at n / fps seconds of
// elapsed time, which starts at the start frame's position. A due frame is
// posted at once; an early clock sleeps until the next boundary.
class MMX_SynchEngine {
public:
    MMX_SynchEngine();
    // Stops the clock and waits for its thread.
    virtual ~MMX_SynchEngine();
    MMX_SynchEngine(const MMX_SynchEngine&) = delete;
    MMX_SynchEngine& operator=(const MMX_SynchEngine&) = delete;

    // Where elapsed time comes from and how the clock sleeps (null: the
    // steady clock). Set it while the clock is not running.
    void SetTimeSource(MMX_SynchTimeSource* source);

    // Main thread: starts the clock thread on `info` and returns at once.
    // A clock still running on this engine is stopped first, and a thread
    // still on its way out (one that just posted its finish) is waited for.
    void Run(MMX_SynchInfo* info);
    // Main thread: stops the clock and returns once its thread is done with
    // the engine and its notification object; nothing more is posted.
    void Stop();
    // Main thread: asks the clock to stop and returns at once; nothing more
    // is posted.
    void RequestStop();

    // True from Run until the clock thread is done with the engine and the
    // notification object.
    bool IsRunning();
    bool IsStopRequested();
    // Setting the flag (main thread) also closes the notification object's
    // connection.
    void SetStopFlag(bool stop);
    // False for a null record.
    bool GetStatus(MMX_SynchStatus* status);

    // The clock thread's side.
    void Start(uint16_t fps, uint32_t startFrame);
    void WaitNextFrame();
    double GetElapsedSeconds();
    void SleepSeconds(double seconds);
    void UpdateStatus();
    void ThreadMain(MMX_SynchInfo* info);

private:
    MMX_SynchTimeSource& TimeSource();
    bool HasFramesLeft() const;
    void PostFrames();
    void EndRunning();

    MMX_Synch* m_notification = nullptr;
    uint16_t m_fps = 0;
    uint32_t m_currentFrame = 0;
    uint32_t m_startFrame = 0;
    uint32_t m_frameCount = 0;
    uint32_t m_shownFrame = 0;
    uint32_t m_stopFlag = 0;
    double m_measuredRate = 0.0;
    uint32_t m_skippedFrames = 0;
    double m_elapsed = 0.0;
    double m_startTime = 0.0;
    MMX_SynchStatus m_status;
    MMX_SynchTimeSource* m_timeSource = nullptr;
    bool m_running = false;

    std::mutex m_stopMutex;
    // Guards m_running; signalled when the thread is done.
    std::mutex m_runMutex;
    std::condition_variable m_runEnded;
    std::mutex m_statusMutex;
};

// The clock thread's body that Run starts; `data` is the MMX_SynchInfo.
void MMX_SynchEngine_threadMain(void* data);
