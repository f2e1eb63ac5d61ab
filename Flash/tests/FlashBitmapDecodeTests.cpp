// JPEG bitmaps of a movie, written and read back, decoded into pictures that
// ffmpeg's decode of the same JPEG confirms; lengths from the file that do
// not fit their record give no picture.

#include "Import/FL_DecodeBitmap.h"
#include "Movie/flaFeature.h"
#include "Movie/flaBitmap.h"
#include "Movie/flaMovie.h"
#include "Records/flaDump.h"
#include "Records/flaReader.h"
#include "support/FlashOutsideTools.h"
#include "support/FlashTestStream.h"

#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_Convert.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Persistent/BM_ZVXBitmap.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Named, not anonymous: the test sources are compiled together.
namespace flash_bitmap_decode_tests {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The test picture's size; AlphaPlane, Psnr, the 96*64*4 byte check on ffmpeg's dump and the width
// and height asserts all take their sizes from these two constants.
constexpr int kWidth = 96;
constexpr int kHeight = 64;

// Reads a whole file into memory. OutsideJpeg checks the JPEG is not empty and the RGBA dump has
// its exact size before either is used.
Bytes LoadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Appends v low byte first. For example, 0x00000A1B pushes 1B, 0A, 00, 00, the 4-byte
// little-endian length that starts a JPEG3 record here.
void PutU32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A JPEG of ffmpeg's test picture and ffmpeg's own decode of it (RGBA).
struct OutsideJpeg {
    Bytes jpeg;
    Bytes rgba;
    // True only when both ffmpeg runs exit with 0, the JPEG is not empty and the RGBA dump holds
    // exactly 96*64*4 = 24576 bytes. Every test that needs the JPEG skips otherwise.
    bool made = false;
    OutsideJpeg()
    {
        const std::string folder = FlashTestFolder("FlashBitmapDecode");
        fs::create_directories(folder);
        const std::string jpg = folder + "/picture.jpg";
        const std::string raw = folder + "/picture.rgba";
        // One frame of ffmpeg's synthetic testsrc source at 96x64 and quality 3. Paths are
        // single-quoted for the shell, and 2>&1 sends ffmpeg's errors into the run's output.
        const FlashToolRun encode = FlashRunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=" +
                                                 std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                                 " -frames:v 1 -q:v 3 '" + jpg + "' 2>&1");
        // Decodes only when encoding succeeded. After a failed encode, the encode result is
        // reused, so decode.status is nonzero and made stays false.
        const FlashToolRun decode =
            encode.status == 0
                ? FlashRunTool("ffmpeg -v error -y -i '" + jpg + "' -f rawvideo -pix_fmt rgba '" + raw + "' 2>&1")
                : encode;
        if (decode.status == 0) {
            jpeg = LoadBytes(jpg);
            rgba = LoadBytes(raw);
            // The size check rejects a dump of another size or pixel layout, so Psnr can index the
            // reference as tightly packed 96-wide RGBA rows.
            made = !jpeg.empty() && rgba.size() == size_t(kWidth) * kHeight * 4;
        }
        // The folder is removed whatever the tools did; the bytes already read stay in the
        // members.
        fs::remove_all(folder);
    }
};

const OutsideJpeg& Jpeg()
{
    // A function-local static, so ffmpeg runs once per test process, on first use, and both JPEG
    // tests share the same bytes.
    static OutsideJpeg jpeg;
    return jpeg;
}

// The tables stream (quantisation and Huffman tables) and the image stream
// (everything else) of a JPEG, each between its own SOI and EOI.
void SplitTables(const Bytes& jpeg, Bytes& tables, Bytes& image)
{
    // Each output starts with its own SOI, so each is a complete JPEG stream on its own. The
    // tables stream also gets an EOI at the end.
    tables = {0xFF, 0xD8};
    image = {0xFF, 0xD8};
    size_t p = 2;
    // Walks the length-prefixed marker segments after SOI. It stops at start of scan (0xDA),
    // because the entropy-coded data after it carries no length. It also stops at any byte that
    // does not start a marker.
    while (p + 4 <= jpeg.size() && jpeg[p] == 0xFF) {
        const uint8_t marker = jpeg[p + 1];
        if (marker == 0xDA)
            break;
        // The big-endian segment length counts its own two bytes but not the two marker bytes, so
        // a segment spans p to p + 2 + length. For example, length 67 at p = 2 copies bytes 2..70
        // and moves p to 71.
        const size_t length = size_t(jpeg[p + 2]) << 8 | jpeg[p + 3];
        // DQT (0xDB) and DHT (0xC4) segments go to the tables stream. Every other segment before
        // the scan stays with the image, in its original order.
        Bytes& into = marker == 0xDB || marker == 0xC4 ? tables : image;
        into.insert(into.end(), jpeg.begin() + long(p), jpeg.begin() + long(p + 2 + length));
        p += 2 + length;
    }
    // The scan header, the scan data and the JPEG's own EOI all go to the image, which is why only
    // the tables stream needs an EOI appended.
    image.insert(image.end(), jpeg.begin() + long(p), jpeg.end());
    tables.insert(tables.end(), {0xFF, 0xD9});
}

// Alpha is a left-to-right ramp, x*255/95, with odd rows XORed with 0x0F. At x=95 an even row
// gives 255 and an odd row 240; at x=0 they give 0 and 15. Rows then differ, so alpha placed on
// the wrong row or smoothed fails the exact per-pixel check.
Bytes AlphaPlane()
{
    Bytes alpha(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            alpha[size_t(y) * kWidth + x] = uint8_t((x * 255) / (kWidth - 1) ^ (y & 1 ? 0x0F : 0));
    return alpha;
}

Bytes Deflated(const Bytes& plain)
{
    // compressBound gives zlib's worst-case size for the input. compress() then writes a
    // zlib-wrapped stream and lowers size to the bytes it really used, which the resize keeps.
    uLongf size = compressBound(uLong(plain.size()));
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, plain.data(), uLong(plain.size())), Z_OK);
    out.resize(size);
    return out;
}

// Returns a new record holding a copy-in of the given bytes through SetData. The tests pass it
// straight to an Add*Image call and never delete it themselves.
flaBitmap* Record(const Bytes& data)
{
    auto* bitmap = new flaBitmap();
    bitmap->SetData(data.data(), uint32_t(data.size()));
    return bitmap;
}

// The movie written with its bitmaps and read back.
struct ReadBack {
    flaReader reader;
    flaDump dump;
    // Declared after reader and dump, so both are constructed before movie takes their addresses.
    // Moving this line above them would hand the movie pointers to unconstructed members.
    flaMovie movie{&reader, &dump, nullptr};
    explicit ReadBack(flaMovie& written, flaDump& writer)
    {
        Bytes bytes;
        // The writer must be attached to the in-memory stream over bytes before WriteOpened, so
        // the written movie lands in bytes and never touches a file.
        EXPECT_TRUE(writer.Attach(OpenTestStream(&bytes)));
        EXPECT_TRUE(written.WriteOpened());
        // Reads the movie back from that buffer into this object's own movie, which the decoders
        // are then run on.
        EXPECT_TRUE(movie.ReadBuffer(bytes.data(), bytes.size(), false, false));
    }
};

std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> Pixels(const GR_BitmapDrawingObj* drawing)
{
    auto rgba = std::make_unique<BM_PixelMap<BM_PixelRgba32>>();
    // Null when there is no drawing, no bitmap object, no pixel data inside it, or when converting
    // to RGBA32 fails. The callers then fail with ASSERT_NE instead of dereferencing.
    if (!drawing || !drawing->GetBitmap() || !drawing->GetBitmap()->GetBitmap() ||
        !BM_Convert(*rgba, *drawing->GetBitmap()->GetBitmap()))
        return nullptr;
    return rgba;
}

double Psnr(const BM_PixelMap<BM_PixelRgba32>& picture, const Bytes& reference)
{
    double squares = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c) {
                // Picture rows are stepped by GetRowBytes, since they may be padded. The reference
                // is packed at 96*4 bytes per row. Only channels 0..2 are compared; alpha is
                // checked apart.
                const double d = double(picture.GetPixels()[size_t(y) * picture.GetRowBytes() + size_t(x) * 4 + c]) -
                                 reference[(size_t(y) * kWidth + size_t(x)) * 4 + size_t(c)];
                squares += d * d;
            }
    const double mse = squares / (double(kWidth) * kHeight * 3);
    // Identical colour gives mse 0 and would take the log of infinity, so it is capped at 99 dB.
    // The 40 dB bar allows an mse up to about 6.5: 10*log10(65025/6.5) ≈ 40.0.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

TEST(FlashBitmapDecode, JpegBitmapsOfEveryFormReadBackAsFfmpegDecodesThem)
{
    if (!Jpeg().made)
        GTEST_SKIP() << "ffmpeg is needed for the JPEG";
    const Bytes& jpeg = Jpeg().jpeg;
    Bytes tables, image;
    SplitTables(jpeg, tables, image);
    // More than the 4 bytes of SOI and EOI, so the split really moved table segments out. Without
    // that, the tables cases would prove nothing.
    ASSERT_GT(tables.size(), 100u);

    flaDump writer;
    // No reader here: this movie is only built and written. ReadBack reads a second copy.
    flaMovie movie(nullptr, &writer, nullptr);
    movie.SetSize(200, 100);
    movie.AddFrames(1);
    const int plain = movie.AddJpeg2Image(Record(jpeg));
    // An EOI and SOI pair in front of a complete JPEG, so the record starts with an empty stream
    // before the real one.
    Bytes prefixed = {0xFF, 0xD9, 0xFF, 0xD8};
    prefixed.insert(prefixed.end(), jpeg.begin(), jpeg.end());
    const int withPrefix = movie.AddJpeg2Image(Record(prefixed));
    // The tables stream, ending in its EOI, followed directly by the image stream starting with
    // its SOI, in one record.
    Bytes joined = tables;
    joined.insert(joined.end(), image.begin(), image.end());
    const int withTablesBlock = movie.AddJpeg2Image(Record(joined));
    // Movie-wide tables for the DefineBits record below, whose image stream holds no DQT or DHT of
    // its own.
    movie.SetJpegTables(tables.data(), uint32_t(tables.size()));
    const int sharedTables = movie.AddBitsImage(Record(image));
    const Bytes alpha = AlphaPlane();
    const Bytes deflated = Deflated(alpha);
    Bytes jpeg3;
    // A JPEG3 record as built here: a 4-byte little-endian JPEG length, the JPEG itself, then the
    // zlib-compressed alpha plane of one byte per pixel.
    PutU32(jpeg3, uint32_t(jpeg.size()));
    jpeg3.insert(jpeg3.end(), jpeg.begin(), jpeg.end());
    jpeg3.insert(jpeg3.end(), deflated.begin(), deflated.end());
    const int withAlpha = movie.AddJpeg3Image(Record(jpeg3));

    ReadBack back(movie, writer);
    // Each case pairs a decoder with the id its own Add call returned, and says whether the decode
    // must carry the alpha plane.
    const struct {
        const char* name;
        GR_BitmapDrawingObj* (*decode)(const flaMovie&, int);
        int id;
        bool alpha;
    } cases[] = {
        {"JPEG2", FL_DecodeJpeg2, plain, false},
        {"JPEG2 after an EOI SOI prefix", FL_DecodeJpeg2, withPrefix, false},
        {"JPEG2 of a tables block and an image block", FL_DecodeJpeg2, withTablesBlock, false},
        {"DefineBits with the movie's tables", FL_DecodeJpegWithTables, sharedTables, false},
        {"JPEG3 with alpha", FL_DecodeJpeg3, withAlpha, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GR_BitmapDrawingObj> drawing(c.decode(back.movie, c.id));
        ASSERT_NE(drawing, nullptr);
        const auto pixels = Pixels(drawing.get());
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(pixels->GetWidth(), uint32_t(kWidth));
        ASSERT_EQ(pixels->GetHeight(), uint32_t(kHeight));
        EXPECT_GE(Psnr(*pixels, Jpeg().rgba), 40.0);
        int wrongAlpha = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t a = pixels->GetPixels()[size_t(y) * pixels->GetRowBytes() + size_t(x) * 4 + 3];
                // Alpha must match exactly: the plane from AlphaPlane for JPEG3, and 255 for every
                // pixel of the other forms.
                wrongAlpha += a != (c.alpha ? alpha[size_t(y) * kWidth + x] : 255);
            }
        EXPECT_EQ(wrongAlpha, 0);
        // Other lists do not answer for the id.
        EXPECT_EQ(FL_DecodeLossless(back.movie, c.id), nullptr);
    }
}

TEST(FlashBitmapDecode, LengthsThatDoNotFitTheirRecordGiveNoPicture)
{
    if (!Jpeg().made)
        GTEST_SKIP() << "ffmpeg is needed for the JPEG";
    const Bytes& jpeg = Jpeg().jpeg;
    // Builds a JPEG3 record with any stated JPEG length, so the stated length and the real layout
    // can disagree.
    auto jpeg3 = [&](uint32_t stated, const Bytes& alpha) {
        Bytes b;
        PutU32(b, stated);
        b.insert(b.end(), jpeg.begin(), jpeg.end());
        b.insert(b.end(), alpha.begin(), alpha.end());
        return b;
    };
    const Bytes deflated = Deflated(AlphaPlane());
    Bytes corrupt = deflated;
    // Flips bits in the middle byte of the zlib stream, corrupting the alpha data while the JPEG
    // stays intact.
    corrupt[corrupt.size() / 2] ^= 0x55;
    // The first 200 bytes of the JPEG, used only in the direct FL_DecodeBitmap call below.
    Bytes cutJpeg(jpeg.begin(), jpeg.begin() + 200);

    // No reader or writer: the records are only added and decoded in memory.
    flaMovie movie(nullptr, nullptr, nullptr);
    const struct {
        const char* name;
        int id;
        bool picture;
        bool opaque;
    } cases[] = {
        {"alpha offset past the record", movie.AddJpeg3Image(Record(jpeg3(uint32_t(jpeg.size() + deflated.size() + 1), deflated))), false, false},
        {"alpha offset of 4 GB", movie.AddJpeg3Image(Record(jpeg3(0xFFFFFFFFu, deflated))), false, false},
        {"record shorter than its offset", movie.AddJpeg3Image(Record({1, 0})), false, false},
        {"corrupt alpha stream", movie.AddJpeg3Image(Record(jpeg3(uint32_t(jpeg.size()), corrupt))), true, true},
        {"no alpha stream at all", movie.AddJpeg3Image(Record(jpeg3(uint32_t(jpeg.size()), {}))), true, true},
        {"JPEG cut inside a segment", movie.AddJpeg3Image(Record(jpeg3(200, {}))), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GR_BitmapDrawingObj> drawing(FL_DecodeJpeg3(movie, c.id));
        // Whether a picture comes back must match the case. Both cases that expect a picture keep
        // the JPEG intact and lose only their alpha.
        ASSERT_EQ(drawing != nullptr, c.picture);
        if (!drawing)
            continue;
        const auto pixels = Pixels(drawing.get());
        ASSERT_NE(pixels, nullptr);
        // Byte 3 is the alpha of pixel (0,0), which must be fully opaque when the alpha stream is
        // corrupt or absent.
        EXPECT_EQ(pixels->GetPixels()[3], 255);
    }
    // DefineBits without a JPEGTables tag: the image alone cannot be read.
    Bytes tables, image;
    SplitTables(jpeg, tables, image);
    // This movie never had SetJpegTables called, so the record's image stream has no tables
    // anywhere.
    const int bits = movie.AddBitsImage(Record(image));
    EXPECT_EQ(FL_DecodeJpegWithTables(movie, bits), nullptr);
    // The decoder is called directly with a JPEG cut inside a segment and an empty tables buffer.
    EXPECT_EQ(FL_DecodeBitmap(cutJpeg.data(), cutJpeg.size(), nullptr, 0), nullptr);
    // Id 999 was never added to this movie.
    EXPECT_EQ(FL_DecodeJpeg2(movie, 999), nullptr);
}

TEST(FlashBitmapDecode, AMovieOfFfmpegsSwfWriterReadsAndItsFramesDecode)
{
    const std::string folder = FlashTestFolder("FlashFfmpegMovie");
    fs::create_directories(folder);
    const std::string path = folder + "/ffmpeg.swf";
    // ffmpeg's own SWF muxer with MJPEG video and MP3 sound, at 6 frames per second for one
    // second.
    FlashToolRun run = FlashRunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=6 -f lavfi -i "
                                    "sine=frequency=440:sample_rate=22050 -t 1 -c:v mjpeg -c:a libmp3lame "
                                    "-f swf '" + path + "' 2>&1");
    // When that run fails, for example with no MP3 encoder, the movie is made again without sound.
    if (run.status != 0)
        run = FlashRunTool("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=6 -t 1 -c:v mjpeg -f swf '" +
                           path + "' 2>&1");
    if (run.status != 0) {
        // The folder is removed before skipping, because GTEST_SKIP returns from the test at once.
        fs::remove_all(folder);
        GTEST_SKIP() << "ffmpeg is needed for the movie: " << run.output;
    }
    flaReader reader;
    flaMovie movie(&reader, nullptr, nullptr);
    // On failure, the read result is printed as its integer value.
    ASSERT_TRUE(movie.Read(path.c_str(), false, false)) << int(movie.GetReadResult());
    // Its header counts no frames, and each picture is freed after its
    // frame: one warning for all of them.
    EXPECT_EQ(movie.GetUnsupportedFeatures(), std::vector<int>{kFeatureFreeCharacter});
    // One second at 6 frames per second gives at least 6 JPEG2 pictures.
    EXPECT_GE(movie.GetJpeg2Images().size(), 6u);
    // EXPECT_GE does not stop the test, so this guards the front() call below against an empty
    // list.
    ASSERT_FALSE(movie.GetJpeg2Images().empty());
    std::unique_ptr<GR_BitmapDrawingObj> first(FL_DecodeJpeg2(movie, movie.GetJpeg2Images().front()->GetId()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetBitmap()->GetWidth(), 64u);
    EXPECT_EQ(first->GetBitmap()->GetHeight(), 48u);
    fs::remove_all(folder);
}

}  // namespace flash_bitmap_decode_tests
