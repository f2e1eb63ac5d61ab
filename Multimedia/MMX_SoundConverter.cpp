/*
 * Serves a sound that is decoded whole when the converter is made, as blocks of interleaved 16-bit
 * frames. Create fills m_samples through the file's ReadAll. After that, Read and Seek only move
 * through that vector, and m_next holds the next frame of a read in order. Both read paths end in
 * CopyFrom. BeginConversion and EndConversion only reset the cursor, since nothing is buffered.
 */
#include "MMX_SoundConverter.h"

#include "MMX_SoundFile.h"

#include <algorithm>
#include <cstring>

namespace {
// What one read of the file's samples holds: 65,536 bytes and a margin.
constexpr int64_t kSoundConverterInputBytes = 65792;
} // namespace

std::unique_ptr<MMX_SoundConverter> MMX_SoundConverter::Create(const MMX_SoundFile& file, int32_t rate,
                                                               int32_t channels)
{
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<MMX_SoundConverter> converter(new MMX_SoundConverter);
    // ReadAll fails for a non-positive rate or a channel count other than 1 or 2, so every
    // converter made divides by an m_channels of 1 or 2 in GetFrameCount.
    if (!file.ReadAll(rate, channels, converter->m_samples))
        return nullptr;
    // The input format is kept only for QueryBufferSize.
    converter->m_inRate = file.GetSampleRate();
    converter->m_inChannels = file.GetChannelCount();
    converter->m_rate = rate;
    converter->m_channels = channels;
    return converter;
}

int64_t MMX_SoundConverter::GetFrameCount() const { return int64_t(m_samples.size()) / m_channels; }

int32_t MMX_SoundConverter::QueryBufferSize() const
{
    const int64_t inRate = std::max(m_inRate, 1);
    const int64_t inFrames = kSoundConverterInputBytes / (2 * std::max(m_inChannels, 1));
    // The output frame count rounds up. For a stereo 44,100 Hz file read at 11,025 Hz, inFrames is
    // 65,792 / 4 = 16,448 and outFrames is 16,448 × 11,025 / 44,100 = 4,112.
    const int64_t outFrames = (inFrames * m_rate + inRate - 1) / inRate;
    return int32_t(std::clamp<int64_t>(outFrames, 1, 1 << 24) * GetBytesPerFrame());
}

int MMX_SoundConverter::BeginConversion()
{
    m_next = 0;
    return 0;
}

int MMX_SoundConverter::EndConversion(void*, int32_t& frames, int32_t& bytes)
{
    m_next = 0;
    frames = 0;
    bytes = 0;
    return 0;
}

int MMX_SoundConverter::Seek(int64_t position)
{
    // The end frame itself is refused, so the cursor set here always names an existing frame.
    if (position < 0 || position >= GetFrameCount())
        return -1;
    m_next = position;
    return 0;
}

int MMX_SoundConverter::Read(void* block, int32_t bytes, int32_t& bytesOut, int32_t& framesOut, uint32_t& flags,
                             std::optional<int64_t> position)
{
    bytesOut = 0;
    framesOut = 0;
    if (position) {
        if (*position < 0 || *position >= GetFrameCount())
            return -1;
        // A read at a position leaves m_next where it was.
        return CopyFrom(*position, block, bytes, bytesOut, framesOut, flags);
    }
    const int result = CopyFrom(m_next, block, bytes, bytesOut, framesOut, flags);
    // The cursor moves only by the frames actually copied, so at the end it stays put.
    m_next += framesOut;
    return result;
}

int MMX_SoundConverter::CopyFrom(int64_t first, void* block, int32_t bytes, int32_t& bytesOut, int32_t& framesOut,
                                 uint32_t& flags) const
{
    flags = 0;
    if (bytes < 0 || (bytes > 0 && !block))
        return -1;
    const int64_t total = GetFrameCount();
    // When first lies past the end, total - first is negative and the clamp makes it 0 frames.
    // Example: with 100 stereo frames, first 90 and 80 bytes, 20 frames are asked for but 10
    // remain. That gives 10 frames and 40 bytes, and kMoreData is not set.
    const int64_t frames = std::clamp<int64_t>(std::min<int64_t>(bytes / GetBytesPerFrame(), total - first), 0, total);
    if (frames > 0)
        std::memcpy(block, m_samples.data() + first * m_channels, std::size_t(frames) * std::size_t(GetBytesPerFrame()));
    framesOut = int32_t(frames);
    bytesOut = int32_t(frames * GetBytesPerFrame());
    if (first + frames < total)
        flags = kMoreData;
    return 0;
}
