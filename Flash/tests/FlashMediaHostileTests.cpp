// Bitmap and sound tags from a movie of any origin: sizes and formats taken
// from the file without trusting them, records cut short by their tag.

#include "Movie/flaBitmap.h"
#include "Movie/flaLosslessBitmap.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "Records/flaReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using MediaHostileBytes = std::vector<uint8_t>;

MediaHostileBytes MediaHostileConcat(MediaHostileBytes head, const MediaHostileBytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

MediaHostileBytes MediaHostileCounting(size_t n, uint8_t first = 0)
{
    MediaHostileBytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

// A reader positioned after the header of the one tag the bytes hold.
void MediaHostileReadTag(flaReader& reader, const MediaHostileBytes& bytes, int expectedCode)
{
    reader.SetBuffer(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(reader.ReadTagHeader(), expectedCode);
}

// A DefineSound body: id 1, the format byte, the sample count, then data.
MediaHostileBytes MediaHostileSoundTag(uint8_t formatByte, uint32_t samples, const MediaHostileBytes& data)
{
    MediaHostileBytes body = {1, 0, formatByte, uint8_t(samples), uint8_t(samples >> 8), uint8_t(samples >> 16),
                       uint8_t(samples >> 24)};
    body = MediaHostileConcat(body, data);
    MediaHostileBytes tag = {0xBF, 0x03, uint8_t(body.size()), 0, 0, 0};
    return MediaHostileConcat(tag, body);
}

struct MediaHostileSoundCase {
    const char* name;
    uint8_t formatByte;
    uint32_t samples;
    int format;
    bool supported;
    size_t dataLength;
};

// The sizes and the format come from the file: a 20-byte tag may claim
// gigabytes of samples (or a product that wraps in 32 bits) and any format.
TEST(FlashMediaHostile, DefineSoundTakesSizesAndFormatsFromTheFileWithoutTrustingThem)
{
    const MediaHostileBytes data = MediaHostileCounting(13, 1);
    const std::vector<MediaHostileSoundCase> cases = {
        {"short uncompressed data padded with silence", 0x02, 100, 0, true, 200},
        {"data longer than the count kept whole", 0x00, 3, 0, true, 13},
        {"4 G samples of 16-bit stereo keep only the tag's bytes", 0x0F, 0xFFFFFFFF, 0, true, 13},
        {"a product that wraps in 32 bits", 0x0F, 0x40000001, 0, true, 13},
        {"padding stops at ten minutes", 0x0F, 600 * 44100 + 1, 0, true, 13},
        {"ten minutes are padded", 0x0F, 600 * 44100, 0, true, 600 * 44100 * 4},
        {"little-endian samples are uncompressed ones", 0x32, 20, 0, true, 40},
        {"adpcm takes the rest", 0x12, 999999, 1, true, 13},
        {"nellymoser is kept and marked", 0x62, 20, 6, false, 0},
        {"speex is kept and marked", 0xB2, 20, 11, false, 0},
    };
    for (const MediaHostileSoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        flaReader reader;
        MediaHostileReadTag(reader, MediaHostileSoundTag(c.formatByte, c.samples, data), 14);
        flaSound sound;
        EXPECT_TRUE(sound.ReadDefinition(reader));
        EXPECT_EQ(sound.GetFormat(), c.format);
        EXPECT_EQ(sound.IsSupported(), c.supported);
        ASSERT_EQ(sound.GetDataLength(), c.dataLength);
        if (c.dataLength >= data.size()) {
            EXPECT_TRUE(std::equal(data.begin(), data.end(), sound.GetData()));
            EXPECT_TRUE(std::all_of(sound.GetData() + data.size(), sound.GetData() + c.dataLength,
                                    [](uint8_t b) { return b == 0; }));
        }
    }
}

// Fields announced by a record but cut off by its tag's end drop the record;
// nothing is read from the next tag or beyond the buffer.
TEST(FlashMediaHostile, RecordsCutShortByTheirTagAreRefused)
{
    struct Cut {
        const char* name;
        MediaHostileBytes bytes;
        std::function<bool(flaReader&)> read;
    };
    // Each tag is followed by bytes that must not be taken for its own.
    const MediaHostileBytes next = {0x40, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x11, 0x22};
    const std::vector<Cut> cuts = {
        {"lossless without height", MediaHostileConcat({0x05, 0x05, 1, 0, 3, 2, 0}, next),
         [](flaReader& r) { return flaLosslessBitmap().Read(r); }},
        {"bitmap without id", MediaHostileConcat({0x41, 0x05, 1}, next), [](flaReader& r) { return flaBitmap().Read(r); }},
        {"start sound announcing an out point", MediaHostileConcat({0xC5, 0x03, 1, 0, 0x02, 9, 9}, next),
         [](flaReader& r) { return flaSoundInfo().Read(r); }},
        {"start sound announcing 255 envelope points", MediaHostileConcat({0xCC, 0x03, 1, 0, 0x08, 255, 1, 2, 3, 4, 5, 6, 7, 8}, next),
         [](flaReader& r) { return flaSoundInfo().Read(r); }},
        {"define sound without its sample count", MediaHostileConcat({0x85, 0x03, 1, 0, 0x0F, 1, 2}, next),
         [](flaReader& r) { return flaSound().ReadDefinition(r); }},
        {"stream head without its count", MediaHostileConcat({0x42, 0x0B, 0, 0x2F}, next),
         [](flaReader& r) { return flaSound().ReadStreamHead(r); }},
        {"a tag longer than the file", {0xBF, 0x03, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0x0F, 1, 0, 0, 0, 5, 6},
         [](flaReader& r) { return flaSound().ReadDefinition(r); }},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        flaReader reader;
        reader.SetBuffer(cut.bytes.data(), uint32_t(cut.bytes.size()));
        reader.ReadTagHeader();
        EXPECT_FALSE(cut.read(reader));
        EXPECT_LE(reader.GetPosition(), reader.GetBufferSize());
    }
}

TEST(FlashMediaHostile, AStartRecordKeepsEightEnvelopePointsOfMore)
{
    MediaHostileBytes tag = {0xFF, 0x03, 0, 0, 0, 0, 4, 0, 0x08, 10};
    for (int i = 0; i < 10; ++i)
        tag = MediaHostileConcat(tag, {uint8_t(i), 0, 0, 0, 1, 0, 2, 0});
    tag[2] = uint8_t(tag.size() - 6);
    flaReader reader;
    MediaHostileReadTag(reader, tag, 15);
    flaSoundInfo info;
    ASSERT_TRUE(info.Read(reader));
    EXPECT_EQ(info.GetEnvelopeCount(), 8);
    EXPECT_EQ(info.GetEnvelopePoint(7).pos44, 7u);
    EXPECT_EQ(info.GetEnvelopePoint(8).pos44, 0u);
}

}  // namespace
