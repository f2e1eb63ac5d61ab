#pragma once

// Where the playback clock takes its time from and how it sleeps: the steady
// clock, the play position of the sound output when a playback has sound
// (so the pictures follow what is heard), or virtual time in tests.
// Called on the clock thread only.
class MMX_SynchTimeSource {
public:
    virtual ~MMX_SynchTimeSource() = default;
    // Seconds on a clock that never goes back; only differences count.
    virtual double Now() = 0;
    // Lets `seconds` (> 0) of this clock pass.
    virtual void Sleep(double seconds) = 0;
    // How long after the clock starts its first frame is due: a sound
    // output first plays what it already holds. Negative when it was due
    // before the clock started.
    virtual double GetStartDelay() { return 0.0; }
    // Main thread: the clock is being stopped, a Sleep in progress and
    // later ones may end at once; Resume undoes it before the next run.
    virtual void Interrupt() {}
    virtual void Resume() {}
};
