// The action, bitmap and sound records: their bytes, and what the readers
// make of them and of tags that lie about their sizes.

#include "Movie/flaActionList.h"
#include "Movie/flaActionRecord.h"
#include "Movie/flaBitmap.h"
#include "Movie/flaLosslessBitmap.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "Records/flaDump.h"
#include "Records/flaReader.h"
#include "support/FlashTestStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using MediaBytes = std::vector<uint8_t>;

// Runs the given writes against a dump attached to a test stream over the returned vector; the
// vector is handed back only after Close has been checked, so anything the dump holds until
// closing is counted in the bytes.
MediaBytes MediaWritten(const std::function<void(flaDump&)>& write)
{
    MediaBytes bytes;
    flaDump dump;
    EXPECT_TRUE(dump.Attach(OpenTestStream(&bytes)));
    write(dump);
    EXPECT_TRUE(dump.Close());
    return bytes;
}

// The head is taken by value, so the caller's vector is left as it was.
MediaBytes MediaConcat(MediaBytes head, const MediaBytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Byte i holds first + i modulo 256, so MediaCounting(8, 1) gives 1 to 8 and MediaCounting(1000)
// runs 0 to 255 and then starts again.
MediaBytes MediaCounting(size_t n, uint8_t first = 0)
{
    MediaBytes bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

// A reader positioned after the header of the one tag the bytes hold.
void MediaReadTag(flaReader& reader, const MediaBytes& bytes, int expectedCode)
{
    // The tag code check does not stop the test, so a caller still reads the body after a wrong
    // code and reports its own failures.
    reader.SetBuffer(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(reader.ReadTagHeader(), expectedCode);
}

// Returns a new heap sound set up from the arguments; callers wrap it in a unique_ptr.
flaSound* MediaSound(int format, int rateCode, int bits, int channels, uint32_t samples, const MediaBytes& data)
{
    auto* sound = new flaSound;
    sound->SetFormat(format);
    sound->SetRateCode(rateCode);
    sound->SetSampleBits(uint16_t(bits));
    sound->SetChannels(uint16_t(channels));
    sound->SetSampleCount(samples);
    sound->SetData(data.data(), uint32_t(data.size()));
    return sound;
}

// One row of the golden table: a name for the trace, the writes to make, and the exact bytes they
// must produce.
struct MediaGolden {
    const char* name;
    std::function<void(flaDump&)> write;
    MediaBytes expected;
};

TEST(FlashMediaRecords, GoldenBytes)
{
    const MediaBytes thousand = MediaCounting(1000);
    // Nine points are given, but the expected bytes below hold only the first eight.
    const flaSoundInfo::EnvelopePoint envelope[9] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12},
                                                     {13, 14, 15}, {16, 17, 18}, {19, 20, 21}, {22, 23, 24},
                                                     {25, 26, 27}};
    // Header 0xFF 0x03 is code 15 with the long-length marker; 68 is the 2-byte id, the flag byte
    // 0x08 announcing an envelope, the count byte, and 8 points of 8 bytes.
    MediaBytes envelopeBytes = {0xFF, 0x03, 68, 0, 0, 0, 0x02, 0x00, 0x08, 8};
    // Each point is written as a 32-bit little-endian position and two 16-bit volumes; every value
    // here fits in the low byte.
    for (int i = 0; i < 8; ++i) {
        const auto& p = envelope[i];
        MediaBytes point = {uint8_t(p.pos44), 0, 0, 0, uint8_t(p.left), 0, uint8_t(p.right), 0};
        envelopeBytes = MediaConcat(envelopeBytes, point);
    }
    // In each tag header the low six bits of the 16-bit code word are the length; 0x3F marks a
    // 32-bit length after it.
    const std::vector<MediaGolden> table = {
        {"play", [](flaDump& w) { flaActionPlay().Write(w); }, {0x06}},
        {"goto frame 5",
         [](flaDump& w) {
             flaActionGotoFrame a;
             a.SetFrame(5);
             a.Write(w);
         },
         {0x81, 0x02, 0x00, 0x05, 0x00}},
        {"goto keeps the low 16 bits",
         [](flaDump& w) {
             flaActionGotoFrame a;
             // 0x12345 comes out as 0x45 0x23: only the low 16 bits of the frame are written.
             a.SetFrame(0x12345);
             a.Write(w);
         },
         {0x81, 0x02, 0x00, 0x45, 0x23}},
        {"set target 7",
         [](flaDump& w) {
             flaActionSetTarget a;
             // The target is written as its text plus a zero byte, so "7" gives length 2 and the
             // empty target gives length 1.
             a.SetTarget("7");
             a.Write(w);
         },
         {0x8B, 0x02, 0x00, 0x37, 0x00}},
        {"set target empty", [](flaDump& w) { flaActionSetTarget().Write(w); }, {0x8B, 0x01, 0x00, 0x00}},
        {"do action",
         [](flaDump& w) {
             // The DoAction body is the three action records (5 + 5 + 1 bytes) followed by two
             // zero bytes, 13 in all; an empty list writes no tag at all.
             flaActionList list;
             auto* target = new flaActionSetTarget;
             target->SetTarget("7");
             auto* go = new flaActionGotoFrame;
             go->SetFrame(5);
             list.Append(target);
             list.Append(go);
             list.Append(new flaActionPlay);
             list.WriteDoAction(w);
         },
         {0x3F, 0x03, 0x0D, 0x00, 0x00, 0x00, 0x8B, 0x02, 0x00, 0x37, 0x00, 0x81, 0x02, 0x00, 0x05, 0x00, 0x06,
          0x00, 0x00}},
        {"empty action list", [](flaDump& w) { flaActionList().WriteDoAction(w); }, {}},
        {"jpeg2 of 1000 bytes",
         [&](flaDump& w) {
             flaBitmap b;
             b.SetId(3);
             b.SetData(thousand.data(), 1000);
             // Length 0x3EA is 1002: the 2-byte id plus the 1000 data bytes.
             b.WriteJpeg2(w);
         },
         MediaConcat({0x7F, 0x05, 0xEA, 0x03, 0x00, 0x00, 0x03, 0x00}, thousand)},
        {"define bits and jpeg3 headers",
         [](flaDump& w) {
             flaBitmap b;
             // Only the low 16 bits of the id, 0x0203, reach the file; the DefineBits tag (code 6)
             // and the JPEG3 tag (code 35) both carry just the id and the one byte of data.
             b.SetId(0x10203);
             const uint8_t d[1] = {0xAB};
             b.SetData(d, 1);
             b.WriteBits(w);
             b.WriteJpeg3(w);
         },
         {0xBF, 0x01, 3, 0, 0, 0, 0x03, 0x02, 0xAB, 0xFF, 0x08, 3, 0, 0, 0, 0x03, 0x02, 0xAB}},
        {"colour-mapped lossless",
         [](flaDump& w) {
             flaLosslessBitmap b;
             b.SetId(9);
             // Length 12 is id 2, format 1, width 2, height 2, one colour-table byte holding 256 -
             // 1 = 0xFF, and 4 data bytes.
             b.SetFormat(3);
             b.SetSize(2, 1);
             b.SetColorCount(256);
             const uint8_t d[4] = {1, 2, 3, 4};
             b.SetData(d, 4);
             b.WriteLossless(w);
         },
         {0x3F, 0x05, 12, 0, 0, 0, 9, 0, 3, 2, 0, 1, 0, 0xFF, 1, 2, 3, 4}},
        {"32-bit lossless2",
         [](flaDump& w) {
             flaLosslessBitmap b;
             b.SetId(2);
             // Format 5 writes no colour-table byte: 2 + 1 + 2 + 2 + 2 data bytes is 9, and width
             // 300 is 0x2C 0x01.
             b.SetFormat(5);
             b.SetSize(300, 2);
             const uint8_t d[2] = {7, 8};
             b.SetData(d, 2);
             b.WriteLossless2(w);
         },
         {0x3F, 0x09, 9, 0, 0, 0, 2, 0, 5, 0x2C, 0x01, 2, 0, 7, 8}},
        {"start sound, plain",
         [](flaDump& w) {
             flaSoundInfo s;
             // With no options set only the id and a zero flag byte are written, three bytes in a
             // short header.
             s.SetSoundId(2);
             s.Write(w);
         },
         {0xC3, 0x03, 0x02, 0x00, 0x00}},
        {"start sound, in, out and loops",
         [](flaDump& w) {
             flaSoundInfo s;
             s.SetSoundId(5);
             // Flag byte 0x17 is sync 1 in the high nibble plus 0x04 loops, 0x02 out point and
             // 0x01 in point; both points are 32-bit, the loop count 16-bit.
             s.SetSyncFlags(1);
             s.SetInPoint(0x0102);
             s.SetOutPoint(0x030405);
             s.SetLoopCount(3);
             s.Write(w);
         },
         {0xCD, 0x03, 0x05, 0x00, 0x17, 0x02, 0x01, 0, 0, 0x05, 0x04, 0x03, 0, 0x03, 0x00}},
        {"start sound, envelope of nine points keeps eight, long header",
         [&](flaDump& w) {
             flaSoundInfo s;
             s.SetSoundId(2);
             s.SetEnvelope(envelope, 9);
             s.Write(w);
         },
         envelopeBytes},
        {"define sound, 16-bit stereo 44 kHz",
         [](flaDump& w) {
             // Format byte 0x0F is format 0 in the high nibble, rate code 3 shifted by 2, 0x02 for
             // 16 bits and 0x01 for stereo; writing the definition a second time adds no bytes.
             std::unique_ptr<flaSound> s(MediaSound(0, 3, 16, 2, 2, MediaCounting(8, 1)));
             s->SetId(4);
             s->WriteDefinition(w);
             s->WriteDefinition(w);
         },
         MediaConcat({0xBF, 0x03, 15, 0, 0, 0, 4, 0, 0x0F, 2, 0, 0, 0}, MediaCounting(8, 1))},
        {"define sound, mp3 22 kHz mono",
         [](flaDump& w) {
             // 0x2A is format 2, rate code 2, 16-bit mono; the count 1152 is 0x0480, and two zero
             // bytes come before the two data bytes, for length 11.
             std::unique_ptr<flaSound> s(MediaSound(2, 2, 16, 1, 1152, {0xFF, 0xF3}));
             s->SetId(1);
             s->WriteDefinition(w);
         },
         {0xBF, 0x03, 11, 0, 0, 0, 1, 0, 0x2A, 0x80, 0x04, 0, 0, 0, 0, 0xFF, 0xF3}},
        {"stream head, adpcm 11 kHz 8-bit mono",
         [](flaDump& w) {
             // Code 45 in a short header; format byte 0x14 is format 1, rate code 1, 8-bit mono,
             // and the count 0x10092 keeps only its low 16 bits, 0x0092.
             std::unique_ptr<flaSound> s(MediaSound(1, 1, 8, 1, 0x10092, {}));
             s->SetPlaybackByte(0x04);
             s->WriteStreamHead(w);
         },
         {0x44, 0x0B, 0x04, 0x14, 0x92, 0x00}},
        {"stream head, mp3 has its latency seek",
         [](flaDump& w) {
             // The MP3 head is two bytes longer than the ADPCM one: a zero latency seek follows
             // the count, and the definition written after it adds nothing.
             std::unique_ptr<flaSound> s(MediaSound(2, 3, 16, 2, 1152, {}));
             s->SetPlaybackByte(0x0F);
             s->WriteStreamHead(w);
             s->WriteDefinition(w);
         },
         {0x46, 0x0B, 0x0F, 0x2F, 0x80, 0x04, 0x00, 0x00}},
        {"stream blocks only where there is one",
         [](flaDump& w) {
             std::unique_ptr<flaSound> s(MediaSound(2, 3, 16, 2, 1152, {}));
             // Only index 2 has a block, so writing indexes 0 and 3 adds nothing; block 2 is code
             // 19, the 16-bit sample count, the seek -3 as 0xFD 0xFF, then the data.
             s->BlockMap()[2] = flaSoundBlock{{0xFF, 0xFB, 0x90}, 1152, -3};
             s->WriteStreamBlock(w, 0);
             s->WriteStreamBlock(w, 2);
             s->WriteStreamBlock(w, 3);
         },
         {0xFF, 0x04, 7, 0, 0, 0, 0x80, 0x04, 0xFD, 0xFF, 0xFF, 0xFB, 0x90}},
    };
    for (const MediaGolden& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MediaWritten(row.write), row.expected);
    }
}

TEST(FlashMediaRecords, BitmapsReadBackAsWritten)
{
    flaLosslessBitmap mapped;
    mapped.SetId(9);
    mapped.SetFormat(3);
    mapped.SetSize(2, 1);
    mapped.SetColorCount(256);
    const MediaBytes data = MediaCounting(40);
    mapped.SetData(data.data(), 40);
    flaReader reader;
    // WriteLossless2 produces code 36, and reading it must give back every field set above,
    // including all 40 data bytes.
    MediaReadTag(reader, MediaWritten([&](flaDump& w) { mapped.WriteLossless2(w); }), 36);
    flaLosslessBitmap back;
    ASSERT_TRUE(back.Read(reader));
    EXPECT_EQ(back.GetId(), 9);
    EXPECT_EQ(back.GetFormat(), 3);
    EXPECT_EQ(back.GetWidth(), 2);
    EXPECT_EQ(back.GetHeight(), 1);
    EXPECT_EQ(back.GetColorCount(), 256);
    EXPECT_EQ(MediaBytes(back.GetData(), back.GetData() + back.GetDataLength()), data);

    flaBitmap jpeg;
    jpeg.SetId(70);
    jpeg.SetData(data.data(), 40);
    // The JPEG3 tag is code 35; the same reader is pointed at the new bytes.
    MediaReadTag(reader, MediaWritten([&](flaDump& w) { jpeg.WriteJpeg3(w); }), 35);
    flaBitmap jpegBack;
    ASSERT_TRUE(jpegBack.Read(reader));
    EXPECT_EQ(jpegBack.GetId(), 70);
    EXPECT_EQ(MediaBytes(jpegBack.GetData(), jpegBack.GetData() + jpegBack.GetDataLength()), data);
}

TEST(FlashMediaRecords, SoundsAndStartRecordsReadBackAsWritten)
{
    flaSoundInfo info;
    info.SetSoundId(12);
    info.SetSyncFlags(1);
    info.SetLoopCount(4);
    info.SetInPoint(100);
    const flaSoundInfo::EnvelopePoint points[2] = {{0, 32768, 0}, {44100, 0, 32768}};
    info.SetEnvelope(points, 2);
    flaReader reader;
    // Only an in point is set, so the read-back record must report an in point and no out point.
    MediaReadTag(reader, MediaWritten([&](flaDump& w) { info.Write(w); }), 15);
    flaSoundInfo infoBack;
    ASSERT_TRUE(infoBack.Read(reader));
    EXPECT_EQ(infoBack.GetSoundId(), 12);
    EXPECT_EQ(infoBack.GetSyncFlags(), 1);
    EXPECT_EQ(infoBack.GetLoopCount(), 4);
    EXPECT_TRUE(infoBack.HasInPoint());
    EXPECT_EQ(infoBack.GetInPoint(), 100u);
    EXPECT_FALSE(infoBack.HasOutPoint());
    ASSERT_EQ(infoBack.GetEnvelopeCount(), 2);
    EXPECT_EQ(infoBack.GetEnvelopePoint(1).pos44, 44100u);
    EXPECT_EQ(infoBack.GetEnvelopePoint(1).right, 32768);

    // 33 bytes of ADPCM data come back whole, not cut or padded to the sample count.
    std::unique_ptr<flaSound> adpcm(MediaSound(1, 2, 16, 2, 4410, MediaCounting(33)));
    adpcm->SetId(8);
    MediaReadTag(reader, MediaWritten([&](flaDump& w) { adpcm->WriteDefinition(w); }), 14);
    flaSound back;
    ASSERT_TRUE(back.ReadDefinition(reader));
    EXPECT_EQ(back.GetId(), 8);
    EXPECT_EQ(back.GetFormat(), 1);
    EXPECT_EQ(back.GetRateCode(), 2);
    EXPECT_EQ(back.SampleBits(), 16);
    EXPECT_EQ(back.GetChannels(), 2);
    EXPECT_EQ(back.GetSampleCount(), 4410u);
    EXPECT_EQ(MediaBytes(back.GetData(), back.GetData() + back.GetDataLength()), MediaCounting(33));

    std::unique_ptr<flaSound> stream(MediaSound(2, 3, 16, 2, 1152, {}));
    stream->SetPlaybackByte(0x0F);
    stream->BlockMap()[0] = flaSoundBlock{{1, 2, 3}, 1152, 5};
    MediaBytes tags = MediaWritten([&](flaDump& w) {
        stream->WriteStreamHead(w);
        stream->WriteStreamBlock(w, 0);
    });
    // The head and one block are written back to back, so the reader walks both tags in one
    // buffer.
    reader.SetBuffer(tags.data(), uint32_t(tags.size()));
    ASSERT_EQ(reader.ReadTagHeader(), 45);
    flaSound streamBack;
    ASSERT_TRUE(streamBack.ReadStreamHead(reader));
    EXPECT_TRUE(streamBack.IsStream());
    EXPECT_EQ(streamBack.GetFormat(), 2);
    EXPECT_EQ(streamBack.GetSampleCount(), 1152u);
    EXPECT_EQ(streamBack.GetPlaybackByte(), 0x0F);
    // The whole head was taken: the next tag starts right after it.
    EXPECT_EQ(reader.GetPosition(), reader.GetTagEnd());
    // The reader is moved to the tag end explicitly before the next header is read.
    reader.SetPosition(reader.GetTagEnd());
    ASSERT_EQ(reader.ReadTagHeader(), 19);
    // The block is stored under the index passed to the read, 6, not the index 0 it was written
    // from; the seek of 5 is kept.
    ASSERT_TRUE(streamBack.ReadStreamBlock(reader, 6));
    ASSERT_EQ(streamBack.BlockMap().count(6), 1u);
    EXPECT_EQ(streamBack.BlockMap().at(6).data, (MediaBytes{1, 2, 3}));
    EXPECT_EQ(streamBack.BlockMap().at(6).seekSamples, 5);
}

}  // namespace
