/*
 * Plays the mixer through an SDL2 audio device. Start brings up SDL's audio subsystem once, opens
 * the device with a callback that pulls 16-bit interleaved frames from the mixer, unpauses it and
 * keeps the driver's buffer size as the latency. Stop closes the device and shuts the subsystem
 * down.
 */
#include "MMX_SDLAudioDevice.h"

#include "MMX_Mixer.h"

#include <SDL.h>

namespace {

void SDLAudioDeviceCallback(void* mixer, Uint8* stream, int bytes)
{
    // SDL passes a byte count, so dividing by channels times two bytes gives whole frames; for
    // example, with 2 channels, 4096 bytes are 1024 frames.
    static_cast<MMX_Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                        bytes / static_cast<int>(MMX_Mixer::kChannels * sizeof(int16_t)));
}

} // namespace

MMX_SDLAudioDevice::~MMX_SDLAudioDevice() { Stop(); }

bool MMX_SDLAudioDevice::Start(MMX_Mixer& mixer)
{
    // An already open device makes Start report success without reopening.
    if (m_device != 0)
        return true;
    if (!m_initialised) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        m_initialised = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = MMX_Mixer::kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = MMX_Mixer::kChannels;
    wanted.samples = 1024;
    wanted.callback = SDLAudioDeviceCallback;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0)
        return false;
    // What the callback fills is heard once the driver has played it.
    m_bufferFrames = obtained.samples;
    // Unpausing starts the callbacks, so from here on the mixer is called from SDL's audio thread.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void MMX_SDLAudioDevice::Stop()
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
    if (m_initialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_initialised = false;
    }
}
