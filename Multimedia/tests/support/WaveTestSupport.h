#pragma once

// Wave files of known samples for the playback and waveform tests, and an
// audio device that the test drives itself.

#include "FileUtils/UT_FileUtils.h"
#include "MMX_AudioDevice.h"
#include "MMX_Mixer.h"
#include "MMX_SoundSource.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class FxPathSource : public MMX_SoundSource {
public:
    explicit FxPathSource(UT_String path) : m_path(std::move(path)) {}
    UT_String GetName() const override { return m_path.GetLastPathComponent(); }
    UT_String GetSoundPath() const override { return m_path; }

private:
    UT_String m_path;
};

inline void FxPutLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A 16-bit PCM wave file of the interleaved samples, in a new private folder.
inline UT_String FxWriteWave(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels)
{
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    FxPutLE(bytes, 36 + data, 4);
    bytes += "WAVEfmt ";
    FxPutLE(bytes, 16, 4);
    FxPutLE(bytes, 1, 2);
    FxPutLE(bytes, channels, 2);
    FxPutLE(bytes, rate, 4);
    FxPutLE(bytes, rate * channels * 2, 4);
    FxPutLE(bytes, channels * 2, 2);
    FxPutLE(bytes, 16, 2);
    bytes += "data";
    FxPutLE(bytes, data, 4);
    for (int16_t sample : samples)
        FxPutLE(bytes, static_cast<uint16_t>(sample), 2);
    const UT_String path = UT_AddTrailingSlash(UT_MakeTempFolder()) + "sound.wav";
    std::ofstream(path.str(), std::ios::binary) << bytes;
    return path;
}

// A silent PCM wave file of `frames` frames whose samples take `bits` bits
// (8 unsigned, 16, 24 or 32 signed; `format` 3 makes 32-bit floats), in a
// new private folder.
inline UT_String FxWriteSilentWave(uint16_t bits, uint32_t frames, uint32_t rate, uint16_t channels,
                                   uint16_t format = 1)
{
    const uint32_t block = channels * (bits / 8u);
    const uint32_t data = frames * block;
    std::string bytes = "RIFF";
    FxPutLE(bytes, 36 + data, 4);
    bytes += "WAVEfmt ";
    FxPutLE(bytes, 16, 4);
    FxPutLE(bytes, format, 2);
    FxPutLE(bytes, channels, 2);
    FxPutLE(bytes, rate, 4);
    FxPutLE(bytes, rate * block, 4);
    FxPutLE(bytes, block, 2);
    FxPutLE(bytes, bits, 2);
    bytes += "data";
    FxPutLE(bytes, data, 4);
    // Unsigned 8-bit silence sits at the middle of its range.
    bytes.append(data, bits == 8 ? char(0x80) : char(0));
    const UT_String path = UT_AddTrailingSlash(UT_MakeTempFolder()) + "sound.wav";
    std::ofstream(path.str(), std::ios::binary) << bytes;
    return path;
}

// Stereo at the mixer's rate, every frame different: left i, right -i
// (both wrapping at 16 bits).
inline std::vector<int16_t> FxCountingFrames(int32_t frames)
{
    std::vector<int16_t> samples;
    for (int32_t i = 0; i < frames; ++i) {
        samples.push_back(static_cast<int16_t>(i));
        samples.push_back(static_cast<int16_t>(-i));
    }
    return samples;
}

// Mono: `loud` samples of +-0x4000, then +-0x1000 up to `count`.
inline std::vector<int16_t> FxLoudThenQuiet(int32_t loud, int32_t count)
{
    std::vector<int16_t> samples;
    for (int32_t i = 0; i < count; ++i) {
        const int16_t level = i < loud ? 0x4000 : 0x1000;
        samples.push_back(i % 2 ? static_cast<int16_t>(-level) : level);
    }
    return samples;
}

// Installed for its lifetime in place of SDL's device; the test pulls the
// mixed frames with `Pull`.
class FxAudioDevice : public MMX_AudioDevice {
public:
    FxAudioDevice() : m_previous(MMX_Mixer::GetInstance().SetDevice(this)) {}
    ~FxAudioDevice() override { MMX_Mixer::GetInstance().SetDevice(m_previous); }
    bool Start(MMX_Mixer&) override { return m_works; }
    void Stop() override {}
    void SetWorks(bool works) { m_works = works; }
    // Frames mixed but not heard yet, as a sound card's buffer holds them.
    int64_t GetLatencyFrames() const override { return m_latency; }
    void SetLatency(int64_t frames) { m_latency = frames; }

    // Mixes `frames` stereo frames, in blocks of an odd size so that block
    // edges fall anywhere.
    std::vector<int16_t> Pull(int32_t frames)
    {
        std::vector<int16_t> out(std::size_t(frames) * 2);
        for (int32_t done = 0; done < frames;) {
            const int32_t n = std::min(frames - done, 997);
            MMX_Mixer::GetInstance().Mix(out.data() + 2 * done, n);
            done += n;
        }
        return out;
    }

private:
    MMX_AudioDevice* m_previous;
    bool m_works = true;
    int64_t m_latency = 0;
};
