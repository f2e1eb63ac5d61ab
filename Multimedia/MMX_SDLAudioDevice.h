#pragma once

#include "MMX_AudioDevice.h"

#include <cstdint>

// The default audio output through SDL2 (the "dummy" driver in tests, which
// asks for frames in real time and plays them nowhere). SDL converts the
// mixer's format to the device's when they differ.
class MMX_SDLAudioDevice : public MMX_AudioDevice {
public:
    ~MMX_SDLAudioDevice() override;
    bool Start(MMX_Mixer& mixer) override;
    void Stop() override;
    int64_t GetLatencyFrames() const override { return m_bufferFrames; }

private:
    uint32_t m_device = 0;
    bool m_initialised = false;
    int64_t m_bufferFrames = 0;
};
