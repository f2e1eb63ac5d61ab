// Feeds arbitrary arguments to the sound-level editor's waveform drawing: an
// overview of 0 to 100,000 points, mono or stereo, any play time (0 among
// them), 0 to 1,000 pixels a second, bitmaps of 0 to 4,096 × 0 to 512
// pixels and start and stop times of either sign, -1.0 among them. The
// overview and the bitmap are allocated to their exact sizes, so a read
// outside the overview or a write outside the bitmap is a finding, and so
// is a bitmap whose size is not width × height × 4.

#include "Wave/SE_WaveBitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class DrawWaveFuzzInput {
public:
    DrawWaveFuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint32_t Word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return value;
    }
    uint8_t Byte() { return m_used < m_size ? m_data[m_used++] : 0; }
    // Mostly small values in range; now and then the edges or raw bits.
    float Time()
    {
        switch (Byte() % 8) {
        case 0: return -1.0f;
        case 1: return 0.0f;
        case 2: {
            float raw = 0;
            const uint32_t bits = Word();
            std::memcpy(&raw, &bits, sizeof raw);
            return raw;
        }
        default: return (float(int32_t(Word())) / float(INT32_MAX)) * 700.0f;
        }
    }
    const uint8_t* Rest(size_t& size) const
    {
        size = m_size - m_used;
        return m_data + m_used;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_used = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DrawWaveFuzzInput input(data, size);
    const bool stereo = input.Byte() & 1;
    const uint32_t points = input.Word() % 100001;
    const float playTime = input.Time();
    const float pixPerSec = input.Byte() % 4 == 0 ? 0.0f : float(input.Word() % 1000001) / 1000.0f;
    const int32_t width = int32_t(input.Word() % 4097);
    const int32_t height = int32_t(input.Word() % 513);
    const float startTime = input.Time();
    const float stopTime = input.Time();
    const uint32_t color = input.Word();

    // The overview's bytes: what is left of the input, repeated.
    std::vector<int8_t> overview(size_t(points) * (stereo ? 2 : 1));
    size_t restSize = 0;
    const uint8_t* rest = input.Rest(restSize);
    for (size_t i = 0; i < overview.size() && restSize; ++i)
        overview[i] = int8_t(rest[i % restSize]);

    std::vector<uint8_t> rgba;
    SE_WavePen pen;
    const bool drawn = SE_DrawWaveBitmap(SE_WaveOverview{overview.data(), overview.size(), stereo}, playTime,
                                         pixPerSec, width, height, startTime, stopTime, color, rgba, pen);
    if (drawn != !rgba.empty() || (drawn && rgba.size() != size_t(width) * size_t(height) * 4)) {
        std::fprintf(stderr, "draw-wave fuzzer: %zu bytes for %d × %d (drawn %d)\n", rgba.size(), width, height,
                     drawn);
        std::abort();
    }
    return 0;
}
