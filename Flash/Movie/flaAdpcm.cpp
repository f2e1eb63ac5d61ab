/*
 * IMA-style ADPCM coding over a most-significant-bit-first bit reader and writer. Compress writes
 * a 2-bit code size and then blocks of kBlockFrames frames. Each block opens with a 16-bit sample
 * and a 6-bit step index per channel, followed by one code per channel per frame. Decompress reads
 * that layout and keeps m_counter, m_predicted and m_index between calls, so a stream can be
 * decoded in pieces. Init must come first, because it resets that state. CompressedSize and
 * MaxFramesIn derive sizes from the same layout.
 */
#include "Movie/flaAdpcm.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int kIndex2[2] = {-1, 2};
constexpr int kIndex3[4] = {-1, -1, 2, 4};
constexpr int kIndex4[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kIndex5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};

// Chooses the index step table by code size, indexed by the code's magnitude bits without the
// sign. Any size other than 2, 3 or 4 uses the 5-bit table.
int IndexAdjustment(int bits, uint32_t magnitude)
{
    switch (bits) {
    case 2: return kIndex2[magnitude & 1];
    case 3: return kIndex3[magnitude & 3];
    case 4: return kIndex4[magnitude & 7];
    default: return kIndex5[magnitude & 15];
    }
}

// A block header: the sample in 16 bits and the step index in 6, per channel.
constexpr int kBlockHeaderBits = 22;
// The block header's index field holds no more.
constexpr int kLargestHeaderIndex = 63;

int Clamp16(int value) { return std::clamp(value, -32768, 32767); }

} // namespace

void flaAdpcm::Init(bool stereo, int bitsPerSample)
{
    m_stereo = stereo;
    // 0 stays 0, meaning "take the size from the data". Other sizes are clamped, so 7 becomes 5
    // and 1 becomes 2.
    m_bitsPerSample = bitsPerSample == 0 ? 0 : std::clamp(bitsPerSample, 2, 5);
    m_predicted[0] = m_predicted[1] = 0;
    m_index[0] = m_index[1] = 0;
    m_counter = 0;
    ResetBits(nullptr, 0, nullptr);
}

size_t flaAdpcm::CompressedSize(uint64_t frames, bool stereo, int bitsPerSample)
{
    const uint64_t channels = stereo ? 2 : 1;
    const uint64_t blocks = (frames + kBlockFrames - 1) / kBlockFrames;
    // Each block's first frame lives in its header. For example, 4097 mono frames at 4 bits give 2
    // blocks and 2 + 2 x 22 + 4095 x 4 = 16426 bits, which is 2054 bytes.
    const uint64_t bits = 2 + blocks * kBlockHeaderBits * channels + (frames - blocks) * uint64_t(bitsPerSample) * channels;
    return size_t((bits + 7) / 8);
}

uint64_t flaAdpcm::MaxFramesIn(const uint8_t* input, size_t length, bool stereo)
{
    if (!input || length == 0)
        return 0;
    const uint64_t channels = stereo ? 2 : 1;
    // The top two bits of the first byte hold the code size minus 2; code is the bits of one coded
    // frame across all channels.
    const uint64_t code = uint64_t((input[0] >> 6) + 2) * channels;
    const uint64_t header = kBlockHeaderBits * channels;
    const uint64_t block = header + (kBlockFrames - 1) * code;
    // The 2-bit size code is not part of any frame.
    const uint64_t bits = uint64_t(length) * 8 - 2;
    const uint64_t whole = bits / block;
    const uint64_t rest = bits - whole * block;
    uint64_t frames = whole * kBlockFrames;
    // A partial block counts its header frame plus the whole coded frames that fit, capped at one
    // block. For example, 10 mono bytes at 4 bits leave 78 bits, giving 1 + (78 - 22) / 4 = 15
    // frames.
    if (rest >= header)
        frames += 1 + std::min<uint64_t>(kBlockFrames - 1, (rest - header) / code);
    return frames;
}

void flaAdpcm::ResetBits(const uint8_t* input, size_t length, uint8_t* output)
{
    m_bytes = input;
    m_inputEnd = input ? input + length : nullptr;
    m_output = output;
    m_bitBuffer = 0;
    m_bitCount = 0;
}

void flaAdpcm::FillBits()
{
    // Bytes are loaded from the top of the buffer while at least 8 bits are free, so a new byte
    // always fits within 32 bits.
    while (m_bitCount <= 24 && m_bytes < m_inputEnd) {
        m_bitBuffer |= uint32_t(*m_bytes++) << (24 - m_bitCount);
        m_bitCount += 8;
    }
}

uint32_t flaAdpcm::GetBits(int n)
{
    if (n <= 0)
        return 0;
    FillBits();
    // Returns the top n bits. Past the end of the input, the shifted-in zeros are read, and
    // m_bitCount floors at 0.
    const uint32_t value = m_bitBuffer >> (32 - n);
    m_bitBuffer = n >= 32 ? 0 : m_bitBuffer << n;
    m_bitCount = std::max(m_bitCount - n, 0);
    return value;
}

int32_t flaAdpcm::GetSBits(int n)
{
    const uint32_t value = GetBits(n);
    if (n <= 0 || n >= 32)
        return int32_t(value);
    const uint32_t sign = 1u << (n - 1);
    // Sign-extends n bits. For n = 4, the value 14 gives (14 ^ 8) - 8 = -2.
    return int32_t((value ^ sign) - sign);
}

void flaAdpcm::PutBits(uint32_t value, int n)
{
    // Bits accumulate at the low end. Callers flush after each put, so bits pushed past bit 31
    // have already been written out.
    m_bitBuffer = (m_bitBuffer << n) | (value & ((1u << n) - 1));
    m_bitCount += n;
}

void flaAdpcm::FlushBytes()
{
    while (m_bitCount >= 8) {
        *m_output++ = uint8_t(m_bitBuffer >> (m_bitCount - 8));
        m_bitCount -= 8;
    }
}

void flaAdpcm::PadToByte()
{
    // Pads the tail with zero bits so the output ends on a whole byte.
    if (m_bitCount % 8)
        PutBits(0, 8 - m_bitCount % 8);
    FlushBytes();
}

void flaAdpcm::StartBlock(const int16_t* frame, const int16_t* next, int channels)
{
    for (int c = 0; c < channels; ++c) {
        // The raw sample goes out as its 16-bit two's complement.
        PutBits(uint16_t(frame[c]), 16);
        m_predicted[c] = frame[c];
        // The last frame of the input has no next sample to size the step by.
        const int d = next ? std::abs(next[c] - frame[c]) : 0;
        int index = 0;
        // The index is the first step not below the distance to the next sample, so the block's
        // first code starts with a fitting step. For example, a distance of 20 gives index 11
        // (step 21). The cap of 63 is what the 6-bit field holds.
        if (d > 7)
            while (index < kLargestHeaderIndex && kStepTable[index] < d)
                ++index;
        m_index[c] = index;
        PutBits(uint32_t(index), 6);
        FlushBytes();
    }
}

uint32_t flaAdpcm::EncodeSample(int channel, int sample)
{
    // The magnitude is quantised bit by bit against a halving step. vpdiff rebuilds exactly what
    // DecodeSample will, so both predictors stay equal.
    int diff = sample - m_predicted[channel];
    const uint32_t signBit = 1u << (m_bitsPerSample - 1);
    uint32_t sign = 0;
    if (diff < 0) {
        sign = signBit;
        diff = -diff;
    }
    int step = kStepTable[m_index[channel]];
    uint32_t code = 0;
    int vpdiff = 0;
    for (uint32_t mask = signBit >> 1; mask; mask >>= 1) {
        if (diff >= step) {
            code |= mask;
            diff -= step;
            vpdiff += step;
        }
        step >>= 1;
    }
    // Adds half of the last step as rounding. For example, at 4 bits with step 16 and a difference
    // of 30, the code is 7 and the prediction moves by 16 + 8 + 4 + 2 = 30.
    vpdiff += step;
    m_predicted[channel] = Clamp16(sign ? m_predicted[channel] - vpdiff : m_predicted[channel] + vpdiff);
    // The index stays within the 89-entry step table.
    m_index[channel] = std::clamp(m_index[channel] + IndexAdjustment(m_bitsPerSample, code), 0, 88);
    return code | sign;
}

int flaAdpcm::DecodeSample(int channel, uint32_t code)
{
    const uint32_t signBit = 1u << (m_bitsPerSample - 1);
    int step = kStepTable[m_index[channel]];
    int vpdiff = 0;
    for (uint32_t mask = signBit >> 1; mask; mask >>= 1) {
        if (code & mask)
            vpdiff += step;
        step >>= 1;
    }
    vpdiff += step;
    // Mirrors EncodeSample: the same steps, the sign taken from the top code bit, and the index
    // moved by the magnitude bits only.
    m_predicted[channel] = Clamp16((code & signBit) ? m_predicted[channel] - vpdiff : m_predicted[channel] + vpdiff);
    m_index[channel] = std::clamp(m_index[channel] + IndexAdjustment(m_bitsPerSample, code & (signBit - 1)), 0, 88);
    return m_predicted[channel];
}

size_t flaAdpcm::Compress(const int16_t* samples, uint8_t* output, uint32_t frames)
{
    // A coder set up with 0 compresses at 5 bits.
    if (m_bitsPerSample == 0)
        m_bitsPerSample = 5;
    uint8_t* const start = output;
    ResetBits(nullptr, 0, output);
    PutBits(uint32_t(m_bitsPerSample - 2), 2);
    const int channels = m_stereo ? 2 : 1;
    for (uint32_t f = 0; f < frames; ++f) {
        const int16_t* frame = samples + size_t(f) * channels;
        // Block starts follow the frame number f, and the next frame sizes the header's step
        // index.
        if (f % kBlockFrames == 0) {
            StartBlock(frame, f + 1 < frames ? frame + channels : nullptr, channels);
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            PutBits(EncodeSample(c, frame[c]), m_bitsPerSample);
            FlushBytes();
        }
    }
    // The padded total matches CompressedSize, which uses the same bit count.
    PadToByte();
    return size_t(m_output - start);
}

uint32_t flaAdpcm::Decompress(const uint8_t* input, size_t length, uint8_t* output, uint32_t frames)
{
    ResetBits(input, length, nullptr);
    // The size is read only when not yet known, so only a stream's first call consumes the two
    // bits.
    if (m_bitsPerSample == 0) {
        if (BitsLeft() < 2)
            return 0;
        m_bitsPerSample = int(GetBits(2)) + 2;
    }
    const int channels = m_stereo ? 2 : 1;
    uint32_t done = 0;
    for (; done < frames; ++done) {
        const bool opensBlock = m_counter % kBlockFrames == 0;
        // Stops when fewer bits remain than a whole frame needs: a header for a block's first
        // frame, a code otherwise.
        if (BitsLeft() < uint64_t(opensBlock ? kBlockHeaderBits : m_bitsPerSample) * channels)
            break;
        m_counter = (m_counter + 1) % kBlockFrames;
        for (int c = 0; c < channels; ++c) {
            int value;
            if (opensBlock) {
                // The header's sample is both the output and the new prediction, and its index is
                // taken as read.
                value = m_predicted[c] = GetSBits(16);
                m_index[c] = int(GetBits(6));
            } else {
                value = DecodeSample(c, GetBits(m_bitsPerSample));
            }
            *output++ = uint8_t(value & 0xFF);
            *output++ = uint8_t((value >> 8) & 0xFF);
        }
    }
    return done;
}
