#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MMX_SoundBuffer;
class MMX_SoundMixerSource;

// The output of the movie export's sound: 16-bit stereo at 44.1 kHz,
// produced in blocks of `sampleCount` 16-bit samples.
struct MMX_SoundFormat {
    int32_t channels = 2;
    int32_t sampleSize = 16;
    int32_t sampleRate = 44100;
    int32_t sampleCount = 512;
};

// Mixes the sounds of a movie export offline, block by block, never through
// the audio device: a source is added when its frame comes up, pulled with
// every block and removed once it is exhausted or disabled. The gain law is
// the playback's: a sound's volume over 50.
class MMX_SoundMixer {
public:
    // A sample count of 0 mixes blocks of 1024 samples.
    explicit MMX_SoundMixer(const MMX_SoundFormat& format);
    ~MMX_SoundMixer();
    MMX_SoundMixer(const MMX_SoundMixer&) = delete;
    MMX_SoundMixer& operator=(const MMX_SoundMixer&) = delete;

    const MMX_SoundFormat& GetFormat() const { return m_format; }
    // Bytes of one block.
    int32_t GetBlockBytes() const;
    // Output frames mixed so far: where the next block goes.
    int64_t GetPosition() const { return m_position; }
    // Where the next block goes on the output, when the caller's time line
    // moved on without the mixer (silence it made itself).
    void SetPosition(int64_t frame) { m_position = frame; }

    // Adds the buffer from `time` seconds into it for `duration` seconds (0:
    // to its end), heard from output frame `at` (-1: the next block) up to
    // output frame `until` (-1: no limit). 0, or -1 when it cannot play.
    int AddSource(MMX_SoundBuffer* buffer, double time, double duration, int64_t at = -1, int64_t until = -1);
    // The first source of the buffer's sound, if any.
    void RemoveSource(MMX_SoundBuffer* buffer);
    void RemoveAllSources();
    int32_t CountSources() const { return int32_t(m_sources.size()); }

    // Mixes the next block into `destination` (`bytes` in: its room; out:
    // the bytes mixed). With no source left to play, `bytes` becomes 0 and
    // the destination is untouched. Exhausted sources leave the mixer.
    void Mix(void* destination, int32_t& bytes);

private:
    void Remove(std::map<uint32_t, std::unique_ptr<MMX_SoundMixerSource>>::iterator it);

    MMX_SoundFormat m_format;
    std::map<uint32_t, std::unique_ptr<MMX_SoundMixerSource>> m_sources;
    uint32_t m_nextId = 1;
    int64_t m_position = 0;
    std::vector<int32_t> m_sum;
};
