#pragma once

#include <cstdint>

class MMX_Mixer;

// Where the mixer's sound goes: a device that, once started, keeps asking
// the mixer for frames (`MMX_Mixer::Mix`) from a thread of its own. The
// program plays through SDL's audio device; tests install one that they
// drive themselves.
class MMX_AudioDevice {
public:
    virtual ~MMX_AudioDevice() = default;
    // False when no sound can be played.
    virtual bool Start(MMX_Mixer& mixer) = 0;
    // Returns once the device no longer calls the mixer.
    virtual void Stop() = 0;
    // Frames the mixer has handed over that are not heard yet.
    virtual int64_t GetLatencyFrames() const { return 0; }
};
