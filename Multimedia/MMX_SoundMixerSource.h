#pragma once

#include <cstdint>
#include <memory>

class MMX_SoundBuffer;
class MMX_Voice;

// One sound in the movie export's offline mix: a voice of the sound's
// buffer (its region, repeats, fades and volume, as playback hears it),
// placed on the mix's output frames.
class MMX_SoundMixerSource {
public:
    explicit MMX_SoundMixerSource(MMX_SoundBuffer* buffer) : m_buffer(buffer) {}
    MMX_SoundMixerSource(const MMX_SoundMixerSource&) = delete;
    MMX_SoundMixerSource& operator=(const MMX_SoundMixerSource&) = delete;

    // Makes the voice from `time` seconds into the sound for `duration`
    // seconds (0 or less: to its end), heard from output frame `at` (-1:
    // from the next block mixed) and silent from output frame `until` on
    // (-1: no limit). Nothing when it has a voice already. 0, or -1 when
    // the sound cannot play (disabled or not decodable): such a source
    // gives no data and leaves at the next mix.
    int Prepare(double time, double duration, int64_t at, int64_t until);
    // Adds up to `frames` stereo frames from output frame `outputFrame` into
    // `sum`; false when the source has nothing more to give.
    bool MixInto(int32_t* sum, int32_t frames, int64_t outputFrame);
    bool HasEnded() const;
    void Release();

    MMX_SoundBuffer* GetBuffer() const { return m_buffer; }

private:
    MMX_SoundBuffer* m_buffer;
    std::shared_ptr<MMX_Voice> m_voice;
    bool m_prepared = false;
};
