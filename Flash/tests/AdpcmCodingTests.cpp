// ADPCM coding of movie sounds: the bit layout, what an outside decoder makes
// of our bytes, and a decoder that never reads past the bytes it is given.

#include "Movie/flaAdpcm.h"
#include "support/AdpcmOutsideDecoder.h"
#include "support/FlashOutsideTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Channel c gets frequency hz*(c + 1), so stereo channels differ. The amplitude of 12000 stays
// inside int16_t. Samples are interleaved, with frame f and channel c at f*channels + c.
std::vector<int16_t> AdpcmSine(uint32_t frames, int channels, double hz, int rate)
{
    std::vector<int16_t> samples(size_t(frames) * channels);
    for (uint32_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[size_t(f) * channels + c] =
                int16_t(std::lround(12000 * std::sin(2 * M_PI * hz * (c + 1) * f / rate)));
    return samples;
}

std::vector<uint8_t> AdpcmCompressed(const std::vector<int16_t>& samples, int channels, int bits = 5)
{
    const uint32_t frames = uint32_t(samples.size() / channels);
    // 16 spare bytes of 0xEE beyond the announced size let the check on out[written] catch a write
    // past that size.
    std::vector<uint8_t> out(flaAdpcm::CompressedSize(frames, channels == 2, bits) + 16, 0xEE);
    flaAdpcm coder;
    coder.Init(channels == 2, bits);
    const size_t written = coder.Compress(samples.data(), out.data(), frames);
    EXPECT_EQ(written, flaAdpcm::CompressedSize(frames, channels == 2, bits));
    EXPECT_EQ(out[written], 0xEE) << "wrote past the size it announced";
    out.resize(written);
    return out;
}

// The bits of a byte stream from a bit offset, most significant first.
uint32_t AdpcmBitsAt(const std::vector<uint8_t>& bytes, size_t bit, int n)
{
    // Bit b is taken from byte b/8 at shift 7 - b%8. For example, bit 10 is bit 5 of byte 1.
    uint32_t value = 0;
    for (int i = 0; i < n; ++i, ++bit)
        value = value << 1 | ((bytes[bit / 8] >> (7 - bit % 8)) & 1);
    return value;
}

std::vector<int16_t> AdpcmDecoded(const std::vector<uint8_t>& data, int channels, uint32_t frames,
                                  uint32_t* decodedFrames = nullptr)
{
    std::vector<uint8_t> out(size_t(frames) * channels * 2 + 8, 0xEE);
    flaAdpcm coder;
    // A code size of 0 lets the decoder take the code size from the stream.
    coder.Init(channels == 2, 0);
    const uint32_t done = coder.Decompress(data.data(), data.size(), out.data(), frames);
    if (decodedFrames)
        *decodedFrames = done;
    // The byte just after the decoded frames must still hold the 0xEE fill.
    EXPECT_EQ(out[size_t(done) * channels * 2], 0xEE) << "wrote past the frames it decoded";
    std::vector<int16_t> samples(size_t(done) * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(out[2 * i] | out[2 * i + 1] << 8);
    return samples;
}

TEST(AdpcmCodingTest, BlocksOpenEvery4096FramesWithTheSampleAndItsStepIndex)
{
    std::vector<int16_t> samples = AdpcmSine(4097, 1, 300, 22050);
    samples[0] = 1000;
    samples[1] = 1000;       // no difference: index 0
    samples[4096] = -20000;  // the last frame: no next sample, index 0
    const std::vector<uint8_t> data = AdpcmCompressed(samples, 1);
    // 4097 frames make a full 4096-frame block and a second block of 1 frame. That is 2 + 22 +
    // 4095*5 + 22 = 20521 bits, rounded up to 2566 bytes.
    EXPECT_EQ(data.size(), size_t((2 + 22 + 4095 * 5 + 22 + 7) / 8));
    // The 2-bit code-size field heads the stream only; 3 stands for 5-bit codes.
    EXPECT_EQ(AdpcmBitsAt(data, 0, 2), 3u);
    EXPECT_EQ(int16_t(AdpcmBitsAt(data, 2, 16)), 1000);
    EXPECT_EQ(AdpcmBitsAt(data, 18, 6), 0u);
    // The second block starts straight after the first block's codes, with its 16-bit sample and
    // 6-bit index and no code-size field.
    const size_t second = 2 + 22 + 4095 * 5;
    EXPECT_EQ(int16_t(AdpcmBitsAt(data, second, 16)), -20000);
    EXPECT_EQ(AdpcmBitsAt(data, second + 16, 6), 0u);
}

TEST(AdpcmCodingTest, TheInitialIndexStopsAtTheLargestTheFieldHolds)
{
    // Going from -32768 to 32767 needs a step beyond the largest, so the 6-bit index stops at 63.
    const std::vector<int16_t> jump = {-32768, 32767, 0, 0};
    const std::vector<uint8_t> data = AdpcmCompressed(jump, 1);
    EXPECT_EQ(AdpcmBitsAt(data, 18, 6), 63u);
    const std::vector<int16_t> small = {0, 300, 0, 0};
    // The first step at least 300: 307, index 39.
    EXPECT_EQ(AdpcmBitsAt(AdpcmCompressed(small, 1), 18, 6), 39u);
}

double AdpcmSnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded)
{
    double signal = 0, noise = 0;
    for (size_t i = 0; i < reference.size() && i < decoded.size(); ++i) {
        signal += double(reference[i]) * reference[i];
        noise += (double(reference[i]) - decoded[i]) * (double(reference[i]) - decoded[i]);
    }
    // A noise floor of 1 keeps an exact decode finite. Only the common length of the two sequences
    // is compared.
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

TEST(AdpcmCodingTest, StereoRoundTripKeepsTheSoundInterleaved)
{
    const std::vector<int16_t> samples = AdpcmSine(10000, 2, 440, 22050);
    for (int bits = 2; bits <= 5; ++bits) {
        SCOPED_TRACE(bits);
        const std::vector<int16_t> decoded = AdpcmDecoded(AdpcmCompressed(samples, 2, bits), 2, 10000);
        ASSERT_EQ(decoded.size(), samples.size());
        EXPECT_EQ(decoded[0], samples[0]);
        // The first sample of each block is stored as it is, so frame 0 and the right channel of
        // frame 4096 come back exactly at every code size.
        EXPECT_EQ(decoded[4096 * 2 + 1], samples[4096 * 2 + 1]);
        // The 20 dB bound is checked only for 4- and 5-bit codes.
        if (bits >= 4)
            EXPECT_GT(AdpcmSnrDb(samples, decoded), 20.0);
    }
}

TEST(AdpcmCodingTest, DecodedValuesAreClampedToSixteenBits)
{
    // A block at 32000 with the largest step, then the largest positive
    // code, and one at -32000 with the largest negative code.
    for (const int16_t start : {int16_t(32000), int16_t(-32000)}) {
        std::vector<uint8_t> data(6, 0);
        const uint32_t code = start > 0 ? 0x0F : 0x1F;
        // From the top bit down: code size 3 (5-bit), the 16-bit start sample, index 63, then one
        // 5-bit code. Together they fill 2 + 16 + 6 + 5 = 29 bits, which is why the shifts are 62,
        // 46, 40 and 35.
        const uint64_t bits = uint64_t(3) << 62 | uint64_t(uint16_t(start)) << 46 | uint64_t(63) << 40 |
                              uint64_t(code) << 35;
        for (int i = 0; i < 6; ++i)
            data[i] = uint8_t(bits >> (56 - 8 * i));
        // Two frames are the stored sample plus one code, whose largest step would leave the
        // 16-bit range.
        const std::vector<int16_t> decoded = AdpcmDecoded(data, 1, 2);
        ASSERT_EQ(decoded.size(), 2u);
        EXPECT_EQ(decoded[1], start > 0 ? 32767 : -32768);
    }
}

TEST(AdpcmCodingTest, DecodingStopsWhereTheInputEnds)
{
    const std::vector<int16_t> samples = AdpcmSine(9000, 2, 440, 22050);
    std::vector<uint8_t> data = AdpcmCompressed(samples, 2);
    // The cuts cover empty input, a few bytes and half the data. Each must decode fewer than all
    // 9000 frames and no more than MaxFramesIn allows.
    for (const size_t cut : {size_t(0), size_t(1), size_t(3), size_t(6), data.size() / 2}) {
        SCOPED_TRACE(cut);
        // A copy of exactly the length, so a read beyond shows under the
        // sanitizers.
        const std::vector<uint8_t> part(data.begin(), data.begin() + std::ptrdiff_t(cut));
        uint32_t frames = 0;
        // Asking for 1,000,000 frames, far more than the data holds, means only the data's end can
        // stop the decoder.
        AdpcmDecoded(part, 2, 1000000, &frames);
        EXPECT_LE(frames, flaAdpcm::MaxFramesIn(part.data(), part.size(), true));
        EXPECT_LT(frames, 9000u);
    }
    uint32_t all = 0;
    AdpcmDecoded(data, 2, 1000000, &all);
    EXPECT_EQ(all, 9000u);
    // On the whole data, the decoder and MaxFramesIn both come to exactly 9000 frames.
    EXPECT_EQ(flaAdpcm::MaxFramesIn(data.data(), data.size(), true), 9000u);
}

// What a player decodes: ffmpeg's Flash ADPCM decoder over our bytes, held
// as the one block of a stream of a scratch movie.
TEST(AdpcmCodingTest, FfmpegDecodesOurStreamToTheSourceSound)
{
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        // One second of sound at 22050 Hz for each channel count.
        const uint32_t frames = 22050;
        const std::vector<int16_t> samples = AdpcmSine(frames, channels, 523, 22050);
        const std::vector<uint8_t> data = AdpcmCompressed(samples, channels);
        std::vector<int16_t> decoded;
        const std::string failure = AdpcmDecodeWithFfmpeg(data, channels, 2, frames, decoded);
        if (failure == kAdpcmNoFfmpeg)
            GTEST_SKIP() << "ffmpeg is needed";
        ASSERT_EQ(failure, "");
        // Mono codes are 5 bits: the padding of the last byte may hold one more.
        ASSERT_GE(decoded.size() / channels, frames);
        EXPECT_LE(decoded.size() / channels, frames + 1);
        EXPECT_GT(AdpcmSnrDb(samples, decoded), 20.0);
        // Over the source frames, ffmpeg's possible padding frame left out, our decoder must give
        // ffmpeg's samples exactly.
        EXPECT_EQ(AdpcmDecoded(data, channels, frames), std::vector<int16_t>(decoded.begin(), decoded.begin() +
                                                                             std::ptrdiff_t(frames) * channels));
    }
}

} // namespace
