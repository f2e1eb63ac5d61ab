#pragma once

#include "MMX_SynchTimeSource.h"

#include <atomic>
#include <cstdint>

class MMX_Mixer;

// The sound output's play position as the playback clock's time: a
// picture is due when the sound of its moment is heard, so picture and
// sound cannot drift apart, whatever the device's own rate, late refills or
// stalls. Time 0 is output frame 0 of the mixer; the clock's first frame is
// due at the output frame given by SetStartFrame, which lies ahead of what
// the mixer has handed out, so the sounds of that frame can be placed on it.
//
// Sleeping waits on another clock (the steady clock, or virtual time in
// tests) until the position has come; a stalled output holds the clock, but
// never longer than `stallLimit` seconds past the asked time per sleep.
class MMX_OutputTimeSource final : public MMX_SynchTimeSource {
public:
    explicit MMX_OutputTimeSource(MMX_Mixer& mixer, MMX_SynchTimeSource* waitSource = nullptr,
                                  double pollSeconds = 0.002, double stallLimit = 1.0);

    // Main thread, before the clock runs: the output frame at which the
    // clock's first frame is due.
    void SetStartFrame(int64_t outputFrame) { m_startFrame.store(outputFrame); }
    int64_t GetStartFrame() const { return m_startFrame.load(); }
    // The output frame of time `seconds` on this clock.
    static int64_t FrameAt(double seconds);

    double Now() override;
    void Sleep(double seconds) override;
    double GetStartDelay() override;
    void Interrupt() override { m_interrupted.store(true); }
    void Resume() override { m_interrupted.store(false); }

private:
    MMX_SynchTimeSource& Wait();

    MMX_Mixer& m_mixer;
    MMX_SynchTimeSource* m_waitSource;
    double m_pollSeconds;
    double m_stallLimit;
    std::atomic<int64_t> m_startFrame{0};
    std::atomic<bool> m_interrupted{false};
};
