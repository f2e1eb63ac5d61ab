// The bit writer and the bounded reader under every record.

#include "Records/flaDump.h"
#include "Records/flaReader.h"
#include "support/FlashTestStream.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct BitStreamReportLog : flaDump::SizeCallback {
    std::vector<std::pair<int, int>> reports;
    void Report(int reportId, int bitCount) override { reports.emplace_back(reportId, bitCount); }
};

TEST(FlashBitStream, EveryWriteIsReportedWithItsBitsAndPaddingButPatchesAreNot)
{
    BitStreamReportLog log;
    std::vector<uint8_t> bytes;
    flaDump dump(&log);
    ASSERT_TRUE(dump.Attach(OpenTestStream(&bytes)));
    dump.SetReportId(7);
    dump.WriteUBits(1, 1);
    dump.WriteUBits(3, 5);
    dump.Align();
    dump.WriteU32(0);
    dump.SetReportId(0);
    dump.PatchAt(1, 2500, 32, 32, false);
    EXPECT_EQ(dump.GetPosition(), 5u);
    ASSERT_TRUE(dump.Close());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x8C, 0xC4, 0x09, 0x00, 0x00}));
    EXPECT_EQ(log.reports, (std::vector<std::pair<int, int>>{{7, 1}, {7, 5}, {7, 2}, {7, 32}}));
}

TEST(FlashBitStream, PatchChangesOnlyItsBytesAndTheNextWriteGoesToTheEnd)
{
    std::vector<uint8_t> bytes;
    flaDump dump;
    ASSERT_TRUE(dump.Attach(OpenTestStream(&bytes)));
    for (int i = 0; i < 12; ++i)
        dump.WriteU8(uint8_t(0xA0 + i));
    dump.PatchAt(4, 0x01020304, 32, 32, false);
    dump.PatchAt(0, 0x5555, 32, 32, true);
    dump.WriteU8(0xEE);
    ASSERT_TRUE(dump.Close());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xA0, 0xA1, 0xA2, 0xA3, 0x04, 0x03, 0x02, 0x01, 0xA8, 0xA9, 0xAA,
                                           0xAB, 0xEE}));
}

// Tags written one after another, each with a length patched after its
// body, over more bytes than the writer keeps in memory: the lengths land
// where they belong whether their bytes were still held or already written
// out, and the stream sees a few large writes, not a write and a seek a tag.
TEST(FlashBitStream, PatchedLengthsLandAcrossFlushesWithFewSystemCalls)
{
    std::vector<uint8_t> bytes;
    TestStreamCalls calls;
    flaDump dump;
    ASSERT_TRUE(dump.Attach(OpenTestStream(&bytes, -1, false, &calls)));
    std::vector<uint8_t> expected;
    std::vector<uint8_t> body;
    for (int tag = 0; tag < 3000; ++tag) {
        // Every 500th tag is larger than the writer's buffer.
        body.assign(tag % 500 == 7 ? 1500000 : 1 + tag % 1000, uint8_t(tag));
        const uint32_t at = dump.GetPosition();
        dump.WriteU32(0);
        dump.WriteBytes(body.data(), uint32_t(body.size()));
        dump.PatchAt(at, uint32_t(body.size()), 32, 32, false);
        for (int i = 0; i < 4; ++i)
            expected.push_back(uint8_t(body.size() >> (8 * i)));
        expected.insert(expected.end(), body.begin(), body.end());
    }
    dump.PatchAt(0, 0xCAFEF00D, 16, 16, false);
    expected[0] = 0x0D;
    expected[1] = 0xF0;
    ASSERT_TRUE(dump.Close());
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(bytes == expected);
    EXPECT_LT(calls.writes, 100);
    EXPECT_LT(calls.seeks, 100);
}

TEST(FlashBitStream, BitsNeeded)
{
    EXPECT_EQ(flaDump::BitsNeeded(0), 1);
    EXPECT_EQ(flaDump::BitsNeeded(1), 1);
    EXPECT_EQ(flaDump::BitsNeeded(12800), 14);
    EXPECT_EQ(flaDump::BitsNeeded(65535), 16);
    EXPECT_EQ(flaDump::BitsNeeded(0x7FFFFFFF), 31);
    EXPECT_EQ(flaDump::BitsNeeded(-5), 0);
}

// A refused byte anywhere, in a write, a patch or the final flush, makes the
// whole file a failure, whatever the later writes answer.
TEST(FlashBitStream, ARefusedByteFailsEveryLaterWriteAndTheClose)
{
    for (bool unbuffered : {true, false}) {
        for (long limit = 0; limit <= 9; ++limit) {
            SCOPED_TRACE(std::to_string(limit) + (unbuffered ? " unbuffered" : " buffered"));
            std::vector<uint8_t> bytes;
            flaDump dump;
            ASSERT_TRUE(dump.Attach(OpenTestStream(&bytes, limit, unbuffered)));
            dump.WriteU16(0x083F);
            dump.WriteU32(0);
            dump.WriteString("ab");
            dump.PatchAt(2, 5, 32, 32, false);
            dump.WriteUBits(5, 3);
            EXPECT_FALSE(dump.Close());
        }
    }
    std::vector<uint8_t> bytes;
    flaDump dump;
    ASSERT_TRUE(dump.Attach(OpenTestStream(&bytes, 10)));
    dump.WriteU16(0x083F);
    dump.WriteU32(0);
    dump.WriteString("ab");
    dump.PatchAt(2, 5, 32, 32, false);
    dump.WriteUBits(5, 3);
    EXPECT_TRUE(dump.Close());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x3F, 0x08, 5, 0, 0, 0, 'a', 'b', 0, 0xA0}));
}

TEST(FlashBitStream, OpenFailsForAFolderThatDoesNotExist)
{
    flaDump dump;
    EXPECT_FALSE(dump.Open("/nonexistent-folder/movie.swf"));
    EXPECT_FALSE(dump.Close());
}

struct TagHeaderCase {
    std::vector<uint8_t> bytes;
    int code;
    uint32_t length;
    uint32_t end;
    bool overrun;
};

TEST(FlashBitStream, TagHeadersShortLongAndCutShort)
{
    const TagHeaderCase cases[] = {
        {{0x3F, 0x03, 0x0A, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 12, 10, 16, false},
        {{0x40, 0x00}, 1, 0, 2, false},
        {{0x3F, 0x03, 0x0A, 0}, 12, 0, 4, true},
        {{0x43}, 0, 0, 1, true},
    };
    for (const TagHeaderCase& c : cases) {
        flaReader reader;
        reader.SetBuffer(c.bytes.data(), uint32_t(c.bytes.size()));
        const int code = reader.ReadTagHeader();
        if (!c.overrun) {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(reader.GetTagLength(), c.length);
            EXPECT_EQ(reader.GetTagEnd(), c.end);
        }
        EXPECT_EQ(reader.Overrun(), c.overrun);
    }
}

TEST(FlashBitStream, BitFieldsReadAcrossBytesWithSignExtension)
{
    const uint8_t bytes[] = {0xD6, 0xC0};
    flaReader reader;
    reader.SetBuffer(bytes, 2);
    EXPECT_EQ(reader.ReadSBits(4), -3);
    EXPECT_EQ(reader.ReadUBits(5), 0x0Du); // 0110 then the high bit of 0xC0
    EXPECT_EQ(reader.ReadUBits(1), 1u);
    EXPECT_FALSE(reader.Overrun());
    EXPECT_EQ(reader.ReadUBits(7), 0u);
    EXPECT_TRUE(reader.Overrun());
}

// A tag that says it is longer than the file, a string with no end, reads
// after the end: every answer is 0 and nothing outside the buffer is read
// (the sanitizer build would catch it).
TEST(FlashBitStream, ReadsStopAtTheTagEndAndTheBufferEnd)
{
    const uint8_t bytes[] = {0x3F, 0x03, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'};
    flaReader reader;
    reader.SetBuffer(bytes, sizeof bytes);
    EXPECT_EQ(reader.ReadTagHeader(), 12);
    EXPECT_FALSE(reader.Overrun());
    EXPECT_EQ(reader.GetRestLength(), 3u);
    EXPECT_STREQ(reader.ReadString(), "");
    EXPECT_TRUE(reader.Overrun());
    EXPECT_EQ(reader.ReadU32(), 0u);

    const uint8_t tag[] = {0x02, 0x00, 'x', 0, 0x34, 0x12, 0x99};
    reader.SetBuffer(tag, sizeof tag);
    EXPECT_EQ(reader.ReadTagHeader(), 0);
    EXPECT_STREQ(reader.ReadString(), "x");
    EXPECT_FALSE(reader.Overrun());
    EXPECT_EQ(reader.ReadU16(), 0u); // past the tag's end, though inside the buffer
    EXPECT_TRUE(reader.Overrun());
    EXPECT_EQ(reader.GetPosition(), 4u);

    reader.SetBuffer(tag, sizeof tag);
    reader.SetTagEnd(6);
    reader.SetPosition(2);
    uint8_t small[3] = {0, 0, 0};
    EXPECT_EQ(reader.ReadRest(small, 3), 3u);
    EXPECT_EQ(small[2], 0x34);
    EXPECT_EQ(reader.GetPosition(), 6u);
    EXPECT_EQ(reader.GetRestLength(), 0u);
    EXPECT_EQ(reader.ReadRest(small, 3), 0u);
}

TEST(FlashBitStream, ColorsAndRectangle)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 0x2A, 0x80, 0x40, 0xA0};
    flaReader reader;
    reader.SetBuffer(bytes, sizeof bytes);
    EXPECT_EQ(reader.ReadColor(true), 0x04010203u);
    EXPECT_EQ(reader.ReadColor(false), 0xFF050607u);
    // 00101 | 010 10 | 000000 | 0 0100 | 0000 1 : Nbits 5, then 10, 0, 4 and 1.
    int32_t rect[4];
    reader.ReadRect(rect);
    EXPECT_FALSE(reader.Overrun());
    EXPECT_EQ(rect[0], 10);
    EXPECT_EQ(rect[1], 0);
    EXPECT_EQ(rect[2], 4);
    EXPECT_EQ(rect[3], 1);
}

} // namespace
