#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class MMX_SoundFile;

// Turns a sound file's samples into interleaved native signed 16-bit frames
// at another rate and channel count (the mixer's for playback, 8,000 Hz for
// lip-sync, 11,025 Hz for the wave overview), read in order or at any
// frame. Reads at a position give exactly the frames that one decoding from
// the file's start gives there: the file is decoded whole, once, when the
// converter is made, so no decoder's warm-up or resampler's history differs
// between a read in order and a read after a jump.
class MMX_SoundConverter {
public:
    // Read's output flag: frames remain after those read.
    static constexpr uint32_t kMoreData = 2;

    // Null when the file cannot be decoded, or for a rate or channel count
    // (1 or 2) no output can have.
    static std::unique_ptr<MMX_SoundConverter> Create(const MMX_SoundFile& file, int32_t rate, int32_t channels);

    int32_t GetRate() const { return m_rate; }
    int32_t GetChannels() const { return m_channels; }
    int32_t GetBytesPerFrame() const { return 2 * m_channels; }
    // Output frames the whole file gives.
    int64_t GetFrameCount() const;
    // The output bytes that 65,792 bytes of the file's 16-bit frames give:
    // a block size for reading in order.
    int32_t QueryBufferSize() const;

    // Starts reading in order from the first frame: 0.
    int BeginConversion();
    // Ends the reading in order; nothing is left over, so the counts are 0.
    int EndConversion(void* block, int32_t& frames, int32_t& bytes);
    // Copies at most `bytes` (whole frames) into `block`: without a position
    // the frames after the last read in order (advancing), with one the
    // frames from that output frame on (the caller advances). `flags` gets
    // kMoreData while frames remain after those copied. 0; -1 for a position
    // outside the sound or a negative size.
    int Read(void* block, int32_t bytes, int32_t& bytesOut, int32_t& framesOut, uint32_t& flags,
             std::optional<int64_t> position = std::nullopt);
    // Makes `position` the next frame read in order: 0, -1 outside the sound.
    int Seek(int64_t position);

private:
    MMX_SoundConverter() = default;
    int CopyFrom(int64_t first, void* block, int32_t bytes, int32_t& bytesOut, int32_t& framesOut, uint32_t& flags) const;

    int32_t m_inRate = 0;
    int32_t m_inChannels = 0;
    int32_t m_rate = 0;
    int32_t m_channels = 0;
    std::vector<int16_t> m_samples;
    int64_t m_next = 0;
};
