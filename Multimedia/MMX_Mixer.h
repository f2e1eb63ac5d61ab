#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class MMX_AudioDevice;
class MMX_Voice;

// Adds up the playing voices into one stereo stream of 16-bit frames at
// 44.1 kHz for the audio device. Voices are added and ended on the main
// thread; the device's thread mixes them. Both sides meet under one lock,
// and a voice holds its own frames, so ending it never pulls data from
// under the device.
class MMX_Mixer {
public:
    static constexpr int32_t kRate = 44100;
    static constexpr int32_t kChannels = 2;

    static MMX_Mixer& GetInstance();

    // Installs the device (not owned); null goes back to SDL's. The old
    // device is stopped. Returns the previous installed one (null for SDL's).
    MMX_AudioDevice* SetDevice(MMX_AudioDevice* device);

    // Starts the device when it is not running; false when it cannot play.
    bool Open();
    // Starts the voice, and the device when it is not running. False, with
    // nothing playing, when the device cannot play.
    bool Play(const std::shared_ptr<MMX_Voice>& voice);
    // Ends the voice at once; it is not asked for frames again.
    void Stop(const MMX_Voice* voice);
    bool IsPlaying(const MMX_Voice* voice) const;

    // Fills `frames` stereo frames with the sum of the voices (silence when
    // none plays); voices that run out leave the mixer.
    void Mix(int16_t* out, int32_t frames);

    // The output's sample clock: frames heard so far, the device's latency
    // taken off what was mixed. Playback paces its pictures by it.
    int64_t GetPlayedFrames() const;
    // Frames handed to the device so far: a voice placed at this output
    // frame or later is heard from its first frame.
    int64_t GetMixedFrames() const { return m_mixed.load(); }
    // Frames the device holds that are not heard yet (0 while it is closed).
    int64_t GetLatencyFrames() const;

private:
    MMX_Mixer();
    ~MMX_Mixer();
    MMX_AudioDevice& Device();

    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<MMX_Voice>> m_voices;
    std::vector<int32_t> m_sum;
    std::unique_ptr<MMX_AudioDevice> m_sdl;
    MMX_AudioDevice* m_device = nullptr;
    bool m_started = false;
    std::atomic<int64_t> m_mixed{0};
};
