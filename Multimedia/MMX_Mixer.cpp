/*
 * Runs the one shared mixer. The main thread adds, stops and queries voices under m_lock, and the
 * device's thread calls Mix, which sums every voice into a 32-bit buffer, clamps it to 16 bits and
 * drops voices that have ended. m_mixed counts the frames handed out and is read atomically
 * without the lock to give the output clock. Every device call goes to the installed device when
 * one is set, else to the owned SDL device.
 */
#include "MMX_Mixer.h"

#include "MMX_SDLAudioDevice.h"
#include "MMX_Voice.h"

#include <algorithm>
#include <cstring>
#include <utility>

// The SDL device is built up front so Device() always has one to fall back to.
MMX_Mixer::MMX_Mixer() : m_sdl(std::make_unique<MMX_SDLAudioDevice>()) {}

// The device stops first: its thread may still be inside Mix.
MMX_Mixer::~MMX_Mixer() { Device().Stop(); }

MMX_Mixer& MMX_Mixer::GetInstance()
{
    static MMX_Mixer mixer;
    return mixer;
}

MMX_AudioDevice& MMX_Mixer::Device() { return m_device ? *m_device : *m_sdl; }

MMX_AudioDevice* MMX_Mixer::SetDevice(MMX_AudioDevice* device)
{
    // The old device stops before the voices go, so its thread has left Mix. Clearing m_started
    // makes the next Open start the new device.
    if (m_started) {
        Device().Stop();
        m_started = false;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The voices are ended and dropped, so the new device starts from silence.
        for (const auto& voice : m_voices)
            voice->End();
        m_voices.clear();
    }
    return std::exchange(m_device, device);
}

bool MMX_Mixer::Open()
{
    if (!m_started) {
        // A failed start leaves m_started false, so the next Open or Play tries again.
        if (!Device().Start(*this))
            return false;
        m_started = true;
    }
    return true;
}

bool MMX_Mixer::Play(const std::shared_ptr<MMX_Voice>& voice)
{
    if (!voice || !Open())
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    m_voices.push_back(voice);
    return true;
}

void MMX_Mixer::Stop(const MMX_Voice* voice)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto found = std::find_if(m_voices.begin(), m_voices.end(),
                              [voice](const std::shared_ptr<MMX_Voice>& v) { return v.get() == voice; });
    if (found == m_voices.end())
        return;
    (*found)->End();
    m_voices.erase(found);
}

bool MMX_Mixer::IsPlaying(const MMX_Voice* voice) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return std::any_of(m_voices.begin(), m_voices.end(), [voice](const std::shared_ptr<MMX_Voice>& v) {
        return v.get() == voice && !v->HasEnded();
    });
}

void MMX_Mixer::Mix(int16_t* out, int32_t frames)
{
    if (frames <= 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    // The count moves on before mixing, and `at`, the output frame of the block's first sample, is
    // what each voice is given.
    const int64_t at = m_mixed.load();
    m_mixed.store(at + frames);
    if (m_voices.empty()) {
        std::memset(out, 0, std::size_t(frames) * kChannels * sizeof(int16_t));
        return;
    }
    // Summing in 32 bits lets loud voices add without wrapping, and the clamp saturates: two
    // voices at 30000 make 60000, written as 32767.
    m_sum.assign(std::size_t(frames) * kChannels, 0);
    for (const auto& voice : m_voices)
        voice->MixInto(m_sum.data(), frames, at);
    for (std::size_t i = 0; i < m_sum.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp<int32_t>(m_sum[i], INT16_MIN, INT16_MAX));
    // Ended voices leave only after mixing, so a voice that runs out inside this block still has
    // its last frames heard.
    m_voices.erase(std::remove_if(m_voices.begin(), m_voices.end(),
                                  [](const std::shared_ptr<MMX_Voice>& v) { return v->HasEnded(); }),
                   m_voices.end());
}

int64_t MMX_Mixer::GetLatencyFrames() const
{
    // This picks the device directly because Device() is not const.
    return m_started ? (m_device ? m_device : m_sdl.get())->GetLatencyFrames() : 0;
}

int64_t MMX_Mixer::GetPlayedFrames() const
{
    // The count first: a callback between the two readings then makes the
    // position a little early, never ahead of what was heard.
    const int64_t mixed = m_mixed.load();
    return std::max<int64_t>(0, mixed - GetLatencyFrames());
}
