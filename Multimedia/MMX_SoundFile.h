#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

// A sound file opened through FFmpeg: its format, and its samples decoded to
// interleaved signed 16-bit frames at a rate and channel count of the
// caller's choice (playback wants the mixer's format, the wave overview
// 11,025 Hz in the file's own channels).
class MMX_SoundFile {
public:
    // Null when the file cannot be opened or holds no decodable sound.
    static std::unique_ptr<MMX_SoundFile> Open(const UT_String& path);
    ~MMX_SoundFile();

    const UT_String& GetPath() const { return m_path; }
    int32_t GetSampleRate() const { return m_sampleRate; }
    // 1 or 2: files of more channels are mixed down to two.
    int32_t GetChannelCount() const { return m_channels; }

    // Decodes the whole file into `samples` at `rate` with `channels` (1 or
    // 2) per frame. False, with `samples` empty, when decoding fails or the
    // result would exceed the memory a sound may take.
    bool ReadAll(int32_t rate, int32_t channels, std::vector<int16_t>& samples) const;

    // The wave overview: one signed byte (the high byte of the sample) per
    // channel for every eighth frame of the sound at 11,025 Hz, interleaved.
    // Empty when the file cannot be decoded.
    std::vector<int8_t> GetWaveData() const;

    static constexpr int32_t kOverviewRate = 11025;
    static constexpr int32_t kOverviewStep = 8;

private:
    MMX_SoundFile() = default;

    UT_String m_path;
    int32_t m_sampleRate = 0;
    int32_t m_channels = 0;
};
