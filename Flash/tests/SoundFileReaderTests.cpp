// Reading sound files for a movie: WAV, AIFF / AIFC and MP3 files, well made
// and not, as one table; and MP3 data as an outside decoder counts it.

#include "Movie/flaSound.h"
#include "support/FlashOutsideTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using SoundFileBytes = std::vector<uint8_t>;

// Appends v as four bytes, lowest byte first when little is set and highest first otherwise:
// 0x11223344 gives 44 33 22 11 or 11 22 33 44.
void SoundFilePut32(SoundFileBytes& b, uint32_t v, bool little)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(little ? v >> (8 * i) : v >> (8 * (3 - i))));
}

// Two-byte form of SoundFilePut32 with the same order rule; only the low 16 bits of v reach the
// output.
void SoundFilePut16(SoundFileBytes& b, uint32_t v, bool little)
{
    b.push_back(uint8_t(little ? v : v >> 8));
    b.push_back(uint8_t(little ? v >> 8 : v));
}

// Copies exactly four characters with no terminator, so every chunk name passed in must be four
// characters long.
void SoundFilePutId(SoundFileBytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// Fields of a WAV file for SoundFileWave; the defaults make one second of 16-bit stereo at 22,050
// Hz, 88,200 data bytes, which the reader should accept.
struct WaveShape {
    uint16_t formatTag = 1;
    uint16_t channels = 2;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: channels × bits / 8
    uint32_t formatSize = 16;
    uint32_t frames = 22050;
    int64_t statedDataSize = -1;  // -1: the bytes written
    // When set, a LIST chunk holding only "INFO" sits between the format chunk and the data chunk.
    bool chunkBetween = false;
};

// Builds a little-endian RIFF WAVE file: format chunk, the optional LIST chunk, then data filled
// with i × 7 so the order of sample bytes can be checked after reading.
SoundFileBytes SoundFileWave(const WaveShape& s)
{
    const uint16_t align = uint16_t(s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8);
    // frames × channels × whole bytes per sample; channels 0 or bits below 8 give an empty data
    // chunk.
    const uint32_t dataSize = s.frames * s.channels * (s.bits / 8);
    SoundFileBytes b;
    SoundFilePutId(b, "RIFF");
    // Placeholder for the RIFF size, patched once the whole file is built.
    SoundFilePut32(b, 0, true);
    SoundFilePutId(b, "WAVE");
    SoundFilePutId(b, "fmt ");
    SoundFilePut32(b, s.formatSize, true);
    SoundFilePut16(b, s.formatTag, true);
    SoundFilePut16(b, s.channels, true);
    SoundFilePut32(b, s.rate, true);
    // The byte rate follows the block align, so a forced blockAlign changes it too: with the
    // defaults 22,050 × 4 = 88,200.
    SoundFilePut32(b, s.rate * align, true);
    SoundFilePut16(b, align, true);
    SoundFilePut16(b, s.bits, true);
    if (s.chunkBetween) {
        SoundFilePutId(b, "LIST");
        SoundFilePut32(b, 4, true);
        SoundFilePutId(b, "INFO");
    }
    SoundFilePutId(b, "data");
    // statedDataSize lets the header claim more or fewer bytes than really follow, as the
    // cut-short and odd-tail cases need.
    SoundFilePut32(b, s.statedDataSize >= 0 ? uint32_t(s.statedDataSize) : dataSize, true);
    for (uint32_t i = 0; i < dataSize; ++i)
        b.push_back(uint8_t(i * 7));
    // The RIFF size counts everything after its own eight bytes: for the defaults 12 + 24 + 8 +
    // 88,200 bytes less 8 gives 88,236.
    uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
}

// Fields of an AIFF or AIFC file for SoundFileAiff; the defaults make 1,000 frames of 16-bit mono
// at 11,025 Hz, 2,000 sound bytes.
struct AiffShape {
    bool aifc = false;
    const char* compression = "NONE";
    uint16_t channels = 1;
    uint32_t frames = 1000;
    uint16_t bits = 16;
    uint8_t rateExponent = 0x0C;  // 11025 × 2^(exponent - 0x0C)
    uint16_t rateMantissa = 0xAC44;
    uint32_t commSize = 0;  // 0: the size its fields take
    // -1 states the sound bytes plus the 8 bytes of offset and block size.
    int64_t statedSoundSize = -1;
    // Puts an odd-sized NAME chunk before COMM, so the reader must step over it and its pad byte
    // to find COMM.
    bool oddChunkFirst = false;
};

// Builds a big-endian FORM file: the optional NAME chunk, COMM, then SSND filled with i × 3 + 1.
SoundFileBytes SoundFileAiff(const AiffShape& s)
{
    SoundFileBytes b;
    SoundFilePutId(b, "FORM");
    SoundFilePut32(b, 0, false);
    SoundFilePutId(b, s.aifc ? "AIFC" : "AIFF");
    if (s.oddChunkFirst) {
        SoundFilePutId(b, "NAME");
        SoundFilePut32(b, 5, false);
        for (char c : std::string("tone\0", 6))
            b.push_back(uint8_t(c));  // five bytes and the pad byte
    }
    // COMM is built on its own first so commSize can cut it short, or pad it with zeros, after all
    // its fields are in.
    SoundFileBytes comm;
    SoundFilePut16(comm, s.channels, false);
    SoundFilePut32(comm, s.frames, false);
    SoundFilePut16(comm, s.bits, false);
    // The sample rate as the ten-byte extended float that AIFF uses: two exponent bytes, a 16-bit
    // mantissa head and six zero bytes, which makes 18 bytes of COMM fields for plain AIFF.
    comm.push_back(0x40);
    comm.push_back(s.rateExponent);
    SoundFilePut16(comm, s.rateMantissa, false);
    comm.resize(comm.size() + 6, 0);
    // AIFC adds the compression type and an empty name, a count byte and its pad byte, taking COMM
    // from 18 to 24 bytes.
    if (s.aifc) {
        SoundFilePutId(comm, s.compression);
        comm.push_back(0);  // an empty name
        comm.push_back(0);
    }
    SoundFilePutId(b, "COMM");
    SoundFilePut32(b, s.commSize ? s.commSize : uint32_t(comm.size()), false);
    // With commSize 6 only channels and frames survive, so COMM lacks sample size and rate.
    comm.resize(s.commSize ? s.commSize : comm.size());
    b.insert(b.end(), comm.begin(), comm.end());
    const uint32_t soundBytes = s.frames * s.channels * (s.bits / 8);
    SoundFilePutId(b, "SSND");
    // For the defaults this states 2,000 + 8 = 2,008.
    SoundFilePut32(b, s.statedSoundSize >= 0 ? uint32_t(s.statedSoundSize) : soundBytes + 8, false);
    // Offset and block size, both zero, so the sound starts right after them.
    SoundFilePut32(b, 0, false);
    SoundFilePut32(b, 0, false);
    for (uint32_t i = 0; i < soundBytes; ++i)
        b.push_back(uint8_t(i * 3 + 1));
    return b;
}

// MPEG audio frames of silence-sized zeros behind a real header: the reader
// reads headers, not sound.
SoundFileBytes SoundFileMp3Frames(uint32_t header, uint32_t length, int count)
{
    SoundFileBytes b;
    for (int i = 0; i < count; ++i) {
        SoundFilePut32(b, header, false);
        // Each frame takes length bytes in all, the 4-byte header and length - 4 zeros, so count
        // frames make count × length bytes.
        b.resize(b.size() + length - 4, 0);
    }
    return b;
}

constexpr uint32_t kMpeg1Header = 0xFFFB9000;     // 128 kbit/s, 44,100 Hz, stereo: 417 bytes
constexpr uint32_t kMpeg1MonoHeader = 0xFFFB90C0;  // the same, mono
constexpr uint32_t kMpeg1At48k = 0xFFFB9400;      // 384 bytes
constexpr uint32_t kMpeg2Header = 0xFFF39000;     // 80 kbit/s, 22,050 Hz: 261 bytes
constexpr uint32_t kLayer2Header = 0xFFFD9000;

SoundFileBytes SoundFileJoin(std::vector<SoundFileBytes> parts)
{
    SoundFileBytes all;
    // Parts are joined in the order given.
    for (const SoundFileBytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

SoundFileBytes SoundFileId3v2(uint32_t bodySize, bool falseSync)
{
    // Tag header with version byte 4 and the body size as four 7-bit bytes: 300 becomes 0, 0, 2,
    // 44 (2 × 128 + 44), making a 310-byte tag.
    SoundFileBytes b = {'I', 'D', '3', 4, 0, 0,
                        uint8_t(bodySize >> 21 & 0x7F), uint8_t(bodySize >> 14 & 0x7F),
                        uint8_t(bodySize >> 7 & 0x7F), uint8_t(bodySize & 0x7F)};
    b.resize(b.size() + bodySize, 0x20);
    // Bytes 20-23 lie inside the tag's body, so a reader that skips the tag by its stated size
    // never meets them.
    if (falseSync) {
        // A picture's bytes that look like a frame header.
        b[20] = 0xFF;
        b[21] = 0xFB;
        b[22] = 0x90;
        b[23] = 0x00;
    }
    return b;
}

SoundFileBytes SoundFileId3v1()
{
    // A 128-byte tag beginning "TAG", placed after the last frame.
    SoundFileBytes b(128, 'x');
    b[0] = 'T';
    b[1] = 'A';
    b[2] = 'G';
    return b;
}

// One row of the table; name is both the file name and the trace label, the fields after loads are
// checked only when loads is true, and supported defaults to true.
struct SoundFileCase {
    const char* name;
    std::function<SoundFileBytes()> bytes;
    bool loads;
    int format = 0;
    int rateCode = 0;
    int channels = 0;
    int bits = 0;
    uint32_t sampleCount = 0;
    uint32_t dataLength = 0;
    bool supported = true;
};

class SoundFileReaderTest : public ::testing::Test {
protected:
    // Set once for the suite; each Write puts its file in this folder.
    static void SetUpTestSuite() { folder = FlashTestFolder("SoundFileReader"); }

    static std::string Write(const std::string& name, const SoundFileBytes& bytes)
    {
        const std::string path = folder + "/" + name;
        // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path goes to the reader.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path;
    }

    static std::string folder;
};

std::string SoundFileReaderTest::folder;

TEST_F(SoundFileReaderTest, ReadsWellMadeFilesAndRefusesTheRest)
{
    // 22,050 frames × 2 channels × 2 bytes = 88,200, the default WaveShape's data length.
    const uint32_t stereoSecond = 22050 * 4;
    // Rows give loads, then format, rate code, channels, bits, sample count and data length; here
    // 11,025 Hz has rate code 1, 22,050 code 2, 44,100 code 3, and MP3 rows format 2. In
    // wav-cut-short the header claims 0x7FFFFFFF bytes but 400 follow and 400 are kept; in
    // wav-odd-tail 19 stated bytes of 16-bit mono keep 9 whole samples, 18 bytes. MP3 counts are
    // frames × samples per frame: 10 × 1152 = 11,520 at 44,100 Hz, 10 × 576 = 5,760 at 22,050 Hz.
    const std::vector<SoundFileCase> cases = {
        {"wav-stereo-22k", [] { return SoundFileWave({}); }, true, 0, 2, 2, 16, 22050, stereoSecond},
        {"wav-chunk-between", [] { return SoundFileWave({.chunkBetween = true}); }, false},
        {"wav-float", [] { return SoundFileWave({.formatTag = 3}); }, false},
        {"wav-48k", [] { return SoundFileWave({.rate = 48000}); }, false},
        {"wav-24-bit", [] { return SoundFileWave({.bits = 24, .frames = 100}); }, false},
        {"wav-zero-block-align", [] { return SoundFileWave({.blockAlign = 0}); }, false},
        {"wav-zero-channels", [] { return SoundFileWave({.channels = 0, .blockAlign = 2}); }, false},
        {"wav-short-format", [] { return SoundFileWave({.formatSize = 4}); }, false},
        {"wav-huge-format", [] { return SoundFileWave({.formatSize = 0xFFFFFFF0u}); }, false},
        {"wav-cut-short", [] { return SoundFileWave({.frames = 100, .statedDataSize = 0x7FFFFFFF}); }, true, 0, 2, 2,
         16, 100, 400},
        {"wav-odd-tail", [] { return SoundFileWave({.channels = 1, .frames = 10, .statedDataSize = 19}); }, true, 0,
         2, 1, 16, 9, 18},
        {"aiff-mono-11k", [] { return SoundFileAiff({}); }, true, 0, 1, 1, 16, 1000, 2000},
        {"aiff-44k-stereo", [] { return SoundFileAiff({.channels = 2, .rateExponent = 0x0E}); }, true, 0, 3, 2, 16,
         1000, 4000},
        {"aifc-none", [] { return SoundFileAiff({.aifc = true}); }, true, 0, 1, 1, 16, 1000, 2000},
        {"aifc-sowt", [] { return SoundFileAiff({.aifc = true, .compression = "sowt"}); }, false},
        {"aiff-32k", [] { return SoundFileAiff({.rateExponent = 0x0E, .rateMantissa = 0xFA00}); }, false},
        {"aiff-short-comm", [] { return SoundFileAiff({.commSize = 6}); }, false},
        {"aiff-short-ssnd", [] { return SoundFileAiff({.frames = 0, .statedSoundSize = 4}); }, false},
        {"aiff-zero-channels", [] { return SoundFileAiff({.channels = 0}); }, false},
        {"aiff-odd-chunk-first", [] { return SoundFileAiff({.oddChunkFirst = true}); }, true, 0, 1, 1, 16, 1000,
         2000},
        {"aiff-cut-short", [] { return SoundFileAiff({.frames = 10, .statedSoundSize = 0x7FFFFFF0}); }, true, 0, 1, 1,
         16, 10, 20},
        {"mp3-44k", [] { return SoundFileMp3Frames(kMpeg1Header, 417, 10); }, true, 2, 3, 2, 16, 11520, 4170},
        {"mp3-mono", [] { return SoundFileMp3Frames(kMpeg1MonoHeader, 417, 3); }, true, 2, 3, 1, 16, 3456, 1251},
        {"mp3-22k", [] { return SoundFileMp3Frames(kMpeg2Header, 261, 10); }, true, 2, 2, 2, 16, 5760, 2610},
        {"mp3-48k", [] { return SoundFileMp3Frames(kMpeg1At48k, 384, 4); }, true, 2, 3, 2, 16, 4608, 1536, false},
        {"mp3-one-frame", [] { return SoundFileMp3Frames(kMpeg1Header, 417, 1); }, true, 2, 3, 2, 16, 1152, 417},
        {"mp3-id3-tags",
         [] {
             // Five 417-byte frames between a 310-byte ID3v2 tag holding a sham header and a
             // 128-byte ID3v1 tag; only the frames count: 5 × 1152 = 5,760 samples and 2,085
             // bytes.
             return SoundFileJoin(
                 {SoundFileId3v2(300, true), SoundFileMp3Frames(kMpeg1Header, 417, 5), SoundFileId3v1()});
         },
         true, 2, 3, 2, 16, 5760, 2085},
        {"mp3-cut-last-frame",
         [] {
             SoundFileBytes b = SoundFileMp3Frames(kMpeg1Header, 417, 4);
             // Cutting 100 bytes leaves the fourth frame incomplete, so three whole frames remain:
             // 3,456 samples and 1,251 bytes.
             b.resize(b.size() - 100);
             return b;
         },
         true, 2, 3, 2, 16, 3456, 1251},
        {"mp3-layer-2", [] { return SoundFileMp3Frames(kLayer2Header, 417, 10); }, false},
        {"one-false-sync",
         [] {
             // A single copy of kMpeg1Header's bytes among 4,000 bytes of filler must not be taken
             // for MP3 data.
             SoundFileBytes b(4000, 0x11);
             b[1000] = 0xFF;
             b[1001] = 0xFB;
             b[1002] = 0x90;
             b[1003] = 0x00;
             return b;
         },
         false},
        {"text", [] { return SoundFileBytes{'h', 'e', 'l', 'l', 'o', '\n'}; }, false},
        {"empty", [] { return SoundFileBytes{}; }, false},
    };
    for (const SoundFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh file named after it before the reader opens it.
        flaSound sound(Write(c.name, c.bytes()).c_str());
        ASSERT_EQ(sound.LoadFile(), c.loads);
        if (!c.loads) {
            // A refused file must leave no data behind.
            EXPECT_EQ(sound.GetDataLength(), 0u);
            continue;
        }
        EXPECT_EQ(sound.GetFormat(), c.format);
        EXPECT_EQ(sound.GetRateCode(), c.rateCode);
        EXPECT_EQ(sound.GetChannels(), c.channels);
        EXPECT_EQ(sound.SampleBits(), c.bits);
        EXPECT_EQ(sound.GetSampleCount(), c.sampleCount);
        EXPECT_EQ(sound.GetDataLength(), c.dataLength);
        EXPECT_EQ(sound.IsSupported(), c.supported);
        // The kept MP3 data must begin at a frame header, with any tag in front of it dropped.
        if (c.format == flaSound::kMp3) {
            EXPECT_EQ(sound.GetData()[0], 0xFF);
        }
    }
}

TEST_F(SoundFileReaderTest, KeepsTheSamplesInTheFilesOwnOrder)
{
    // Four stereo 16-bit frames are 16 data bytes, the last 16 of the file; the reader must hand
    // them back byte for byte.
    const SoundFileBytes wave = SoundFileWave({.frames = 4});
    flaSound fromWave(Write("order.wav", wave).c_str());
    ASSERT_TRUE(fromWave.LoadFile());
    EXPECT_EQ(SoundFileBytes(fromWave.GetData(), fromWave.GetData() + 16), SoundFileBytes(wave.end() - 16, wave.end()));

    // Four mono 16-bit frames are the last 8 bytes; AIFF samples are big-endian and the reader
    // keeps them so rather than swapping them.
    const SoundFileBytes aiff = SoundFileAiff({.frames = 4});
    flaSound fromAiff(Write("order.aiff", aiff).c_str());
    ASSERT_TRUE(fromAiff.LoadFile());
    EXPECT_EQ(SoundFileBytes(fromAiff.GetData(), fromAiff.GetData() + 8), SoundFileBytes(aiff.end() - 8, aiff.end()));
}

TEST_F(SoundFileReaderTest, AMissingFileIsRefused)
{
    flaSound sound((folder + "/not-there.wav").c_str());
    EXPECT_FALSE(sound.LoadFile());
    // With no file name at all, loading must fail as well.
    flaSound unnamed;
    EXPECT_FALSE(unnamed.LoadFile());
}

TEST_F(SoundFileReaderTest, ByteOrderHelpers)
{
    // SameBytes with count 0 compares nothing and holds; with count 1 it compares 0x12 with 0x34.
    const uint8_t bytes[4] = {0x12, 0x34, 0xFE, 0xDC};
    EXPECT_EQ(flaSound::Read32(bytes, true), 0xDCFE3412u);
    EXPECT_EQ(flaSound::Read32(bytes, false), 0x1234FEDCu);
    EXPECT_EQ(flaSound::Read16(bytes + 2, true), 0xDCFE);
    // FE DC read big-endian as a signed value is 0xFEDC as int16_t, -292.
    EXPECT_EQ(flaSound::ReadSigned16(bytes + 2, false), int16_t(0xFEDC));
    EXPECT_TRUE(flaSound::SameBytes(bytes, bytes + 1, 0));
    EXPECT_FALSE(flaSound::SameBytes(bytes, bytes + 1, 1));
}

// The count a movie states is what a player takes for the sound's length:
// an outside decoder must find as many samples in the frames as we state.
TEST_F(SoundFileReaderTest, Mp3SampleCountIsWhatADecoderFindsInTheFrames)
{
    const std::string source = folder + "/tone.mp3";
    // A 1.3-second sine at 22,050 Hz encoded at 64 kbit/s with an ID3v2.3 tag in front;
    // -write_xing 0 keeps ffmpeg from writing a Xing info frame.
    const FlashToolRun encoded = FlashRunTool(
        "ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=22050:duration=1.3 -c:a libmp3lame "
        "-b:a 64k -id3v2_version 3 -write_xing 0 '" + source + "'");
    // Skips rather than fails where ffmpeg or its MP3 encoder is not available.
    if (encoded.status != 0)
        GTEST_SKIP() << "ffmpeg with an MP3 encoder is needed: " << encoded.output;
    flaSound sound(source.c_str());
    ASSERT_TRUE(sound.LoadFile());
    EXPECT_TRUE(sound.IsSupported());
    EXPECT_EQ(sound.GetRateCode(), 2);
    // Only the bytes the reader kept are written out, so the decoder counts just what would go
    // into a movie.
    const std::string frames = Write("frames.mp3",
                                     SoundFileBytes(sound.GetData(), sound.GetData() + sound.GetDataLength()));
    // Decoded to 16-bit mono on standard output, wc -c gives the byte count, and half of it is the
    // sample count.
    const FlashToolRun decoded = FlashRunTool("ffmpeg -v error -f mp3 -i '" + frames +
                                              "' -f s16le -ac 1 - | wc -c");
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    EXPECT_EQ(std::stoul(decoded.output) / 2, sound.GetSampleCount());
    // At least 1.3 × 22,050 = 28,665 samples, the tone's own length; the count may be larger.
    EXPECT_GE(sound.GetSampleCount(), 22050u * 13 / 10);
}

} // namespace
