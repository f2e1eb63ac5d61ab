// A movie with every kind of record we write, read by tools outside our code
// (Debian's yaswfp, a small reader of the format written apart from ours,
// ffmpeg) and read back by our own record readers.

#include "Movie/flaBitmap.h"
#include "Movie/flaFrame.h"
#include "Movie/flaLosslessBitmap.h"
#include "Movie/flaMovie.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "Records/flaColorTransform.h"
#include "Records/flaDump.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "support/FlashOutsideTools.h"

#include "Bitmap/BM_PixelMap.h"
#include "ImageFiles/BM_ImageExport.h"
#include "ImageFiles/BM_MemoryBuffer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Positions and sizes are fractions of the 640-pixel width; at 20 twips a pixel, 12800 twips span
// the width, so one twip is 1/12800.
constexpr int kOutsideWidth = 640;
constexpr float kOutsideTwip = 1.0f / (kOutsideWidth * 20.0f);

flaStyle* OutsideSolid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    auto* style = new flaStyle;
    style->SetColor(r, g, b, a);
    return style;
}

// The width is given in pixels and stored as a fraction of the movie width; 10 pixels comes back
// from yaswfp as 200 twips, and 0 as a hairline of one twip.
flaStyle* OutsideLine(float widthPixels, uint8_t r, uint8_t g, uint8_t b)
{
    flaStyle* style = OutsideSolid(r, g, b);
    style->SetKind(flaStyle::kLine);
    style->SetWidth(widthPixels / kOutsideWidth);
    return style;
}

// Scale 1/16 and an offset of a quarter of the width appear in yaswfp's output as 4096 (1/16 of
// 65536) and 3200 twips; the linear and radial forms show as fill types 16 and 18, and they run
// from opaque red to blue at alpha 128.
flaStyle* OutsideGradient(bool linear)
{
    auto* style = new flaStyle;
    style->SetKind(flaStyle::kGradient);
    style->SetLinear(linear ? 1 : 0);
    flaPlacement matrix;
    matrix.SetScaleX(0.0625f);
    matrix.SetScaleY(0.0625f);
    matrix.SetX(0.25f);
    matrix.SetY(0.25f);
    style->SetPlacement(matrix);
    style->AddGradientEntry(OutsideSolid(255, 0, 0), 0);
    style->AddGradientEntry(OutsideSolid(0, 0, 255, 128), 255);
    return style;
}

// Each style that is given is added to the group as well as to the path style, in the order fill0,
// fill1, line, before the path itself.
void OutsideAddPath(flaShapeGroup& group, const std::vector<flaPoint>& points, int kind, flaStyle* fill1,
                    flaStyle* line, flaStyle* fill0 = nullptr)
{
    auto* path = new flaPath;
    for (const flaPoint& p : points)
        path->AddPoint(p);
    auto* style = new flaPathStyle;
    style->SetKind(kind);
    style->SetFill0(fill0);
    style->SetFill1(fill1);
    style->SetLine(line);
    if (fill0)
        group.AddStyle(fill0);
    if (fill1)
        group.AddStyle(fill1);
    if (line)
        group.AddStyle(line);
    group.AddPath(path, style);
}

// Converts twips to fractions of the width, so OutsideTwips(12800, 0) is x = 1.0.
flaPoint OutsideTwips(double x, double y) { return flaPoint(float(x) * kOutsideTwip, float(y) * kOutsideTwip); }

// Two shapes with nested groups: 255 fill styles, solid, gradient and bitmap
// fills, hairlines and wide lines, straight and curved edges with deltas of
// ±65,535 and ±200,000 twips.
flaShape* OutsideShapeA(int bitmapId)
{
    auto* shape = new flaShape;
    // The 255 solid fills come first so yaswfp lists them in order; the blue byte is i * 3 cut to
    // 8 bits, so i = 100 gives 44.
    for (int i = 0; i < 255; ++i)
        shape->AddStyle(OutsideSolid(uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 255));
    flaStyle* hairline = OutsideLine(0, 0, 0, 0);
    flaStyle* wide = OutsideLine(10, 20, 40, 60);
    OutsideAddPath(*shape, {OutsideTwips(200, 200), OutsideTwips(2200, 200), OutsideTwips(2200, 2200),
                            OutsideTwips(200, 2200), OutsideTwips(200, 200)},
                   flaPathStyle::kPolyline, OutsideSolid(7, 248, 21), hairline);
    OutsideAddPath(*shape, {OutsideTwips(3000, 3000), OutsideTwips(4000, 2000), OutsideTwips(5000, 3000),
                            OutsideTwips(5000, 3000), OutsideTwips(5000, 3000), OutsideTwips(4000, 5000),
                            OutsideTwips(4000, 5000), OutsideTwips(3000, 3000), OutsideTwips(3000, 3000)},
                   flaPathStyle::kQuadratic, OutsideGradient(true), wide);
    // Deltas of 65,535 and 200,000 twips, each way.
    OutsideAddPath(*shape, {OutsideTwips(0, 0), OutsideTwips(65535, 0), OutsideTwips(65535, 65535),
                            OutsideTwips(-134465, 65535), OutsideTwips(-134465, -134465), OutsideTwips(0, 0)},
                   flaPathStyle::kPolyline, OutsideGradient(false), nullptr);
    OutsideAddPath(*shape, {OutsideTwips(1000, 1000), OutsideTwips(101000, 1000), OutsideTwips(201000, 1000),
                            OutsideTwips(201000, 1000), OutsideTwips(137000, 66535), OutsideTwips(1000, 1000)},
                   flaPathStyle::kQuadratic, nullptr, OutsideLine(2, 90, 0, 0));
    // A scale of 20 makes each bitmap pixel cover 20 twips, one pixel; yaswfp shows it as 1310720,
    // which is 20 times 65536.
    auto* bitmap = new flaStyle;
    bitmap->SetKind(flaStyle::kBitmap);
    bitmap->AssignBitmapId(bitmapId);
    flaPlacement matrix;
    matrix.SetScaleX(20);
    matrix.SetScaleY(20);
    bitmap->SetPlacement(matrix);
    // The nested group's rectangle is 1280 by 960 twips, 64 by 48 pixels, the size of the JPEG it
    // is filled with.
    flaShapeGroup* group = shape->AddGroup();
    OutsideAddPath(*group, {OutsideTwips(6000, 6000), OutsideTwips(7280, 6000), OutsideTwips(7280, 6960),
                            OutsideTwips(6000, 6960), OutsideTwips(6000, 6000)},
                   flaPathStyle::kPolyline, bitmap, OutsideLine(10, 1, 2, 3));
    return shape;
}

flaShape* OutsideShapeB()
{
    // A triangle with a blue hairline, plus a group holding a translucent curved fill with no
    // line.
    auto* shape = new flaShape;
    OutsideAddPath(*shape, {OutsideTwips(0, 0), OutsideTwips(1600, 0), OutsideTwips(800, 1200), OutsideTwips(0, 0)},
                   flaPathStyle::kPolyline, OutsideSolid(200, 100, 0), OutsideLine(0, 0, 0, 255));
    flaShapeGroup* group = shape->AddGroup();
    OutsideAddPath(*group, {OutsideTwips(400, 400), OutsideTwips(800, -400), OutsideTwips(1200, 400),
                            OutsideTwips(1200, 400), OutsideTwips(800, 800), OutsideTwips(400, 400)},
                   flaPathStyle::kQuadratic, OutsideSolid(0, 128, 255, 200), nullptr);
    return shape;
}

// Compresses with zlib into a buffer of the worst-case size, then shrinks it to the length zlib
// reports.
std::vector<uint8_t> OutsideCompressed(const std::vector<uint8_t>& plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    std::vector<uint8_t> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, plain.data(), uLong(plain.size())), Z_OK);
    packed.resize(size);
    return packed;
}

// MPEG audio frames of an MP3 file, each with its sample count.
std::vector<std::pair<std::vector<uint8_t>, int>> OutsideMp3Frames(const std::vector<uint8_t>& file)
{
    // Bitrate rows are MPEG-1 Layer III and MPEG-2/2.5 Layer III in kbit/s; rate rows are MPEG-1,
    // MPEG-2 and MPEG-2.5.
    static const int kBitrates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    std::vector<std::pair<std::vector<uint8_t>, int>> frames;
    size_t pos = 0;
    // Bytes are skipped one at a time until a frame sync is found; a reserved version or rate, a
    // free or invalid bitrate, or a frame running past the file ends the scan.
    while (pos + 4 <= file.size()) {
        if (file[pos] != 0xFF || (file[pos + 1] & 0xE0) != 0xE0) {
            ++pos;
            continue;
        }
        const int version = (file[pos + 1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int bitrateIndex = file[pos + 2] >> 4;
        const int rateIndex = (file[pos + 2] >> 2) & 3;
        const int padding = (file[pos + 2] >> 1) & 1;
        if (version == 1 || rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
            break;
        const bool mpeg1 = version == 3;
        // Version 3 takes rate row 0, version 2 row 1, and version 0 row 2.
        const int rate = kRates[mpeg1 ? 0 : version == 2 ? 1 : 2][rateIndex];
        const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
        const int samples = mpeg1 ? 1152 : 576;
        // For 32 kbit/s MPEG-2 at 22050 Hz: 576 / 8 = 72, times 32000 is 2304000, divided by 22050
        // is 104, plus the padding bit.
        const size_t size = size_t(samples / 8 * bitrate / rate + padding);
        if (pos + size > file.size())
            break;
        frames.emplace_back(std::vector<uint8_t>(file.begin() + long(pos), file.begin() + long(pos + size)), samples);
        pos += size;
    }
    return frames;
}

// Builds the test movie; the placements are kept here so the pointers given to the movie stay
// valid and the tests can compare against them later.
struct OutsideMovie {
    flaDump dump;
    flaMovie movie{nullptr, &dump, nullptr};
    std::vector<std::unique_ptr<flaPlacement>> placements;
    std::unique_ptr<flaColorTransform> tint = std::make_unique<flaColorTransform>();
    flaShape* a = nullptr;
    flaShape* b = nullptr;
    flaBitmap* jpeg = nullptr;
    flaLosslessBitmap* mapped = nullptr;
    flaSound* event = nullptr;
    flaSound* stream = nullptr;
    flaSoundInfo start;
    int frames = 12;

    // Appends a new placement and returns its address, which stays valid because each placement
    // has its own heap allocation.
    flaPlacement* Place(int depth, float x, float y, float sx = 1, float sy = 1, float rotation = 0)
    {
        placements.push_back(std::make_unique<flaPlacement>());
        flaPlacement& p = *placements.back();
        p.SetDepth(depth);
        p.SetX(x);
        p.SetY(y);
        p.SetScaleX(sx);
        p.SetScaleY(sy);
        p.SetRotation(rotation);
        return &p;
    }

    // False when the MP3 stream could not be made (no ffmpeg).
    bool Build(const std::string& folder)
    {
        // yaswfp reports the rate as 3072, which is 12 in 8.8 fixed point.
        movie.SetFrameRate(12);
        movie.SetSize(kOutsideWidth, 480);

        // A 64 by 48 image with gradients in two channels, encoded to JPEG for the DefineBitsJPEG2
        // tag.
        BM_PixelMap<BM_PixelArgb32> map(64, 48);
        for (uint32_t y = 0; y < 48; ++y)
            for (uint32_t x = 0; x < 64; ++x) {
                uint8_t* p = map.GetPixelAddress(x, y);
                p[0] = 255, p[1] = uint8_t(x * 4), p[2] = uint8_t(y * 5), p[3] = 128;
            }
        BM_MemoryBuffer encoded;
        EXPECT_TRUE(BM_ExportData("jpg", map, 80, encoded));
        jpeg = new flaBitmap;
        jpeg->SetData(encoded.GetData(), uint32_t(encoded.GetSize()));
        movie.AddJpeg2Image(jpeg);

        // 5 x 3 pixels of 4 colours; rows are padded to 32 bits.
        std::vector<uint8_t> plain = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 8; ++x)
                plain.push_back(uint8_t(x < 5 ? (x + y) % 4 : 0));
        const std::vector<uint8_t> packed = OutsideCompressed(plain);
        mapped = new flaLosslessBitmap;
        mapped->SetFormat(3);
        mapped->SetSize(5, 3);
        mapped->SetColorCount(4);
        mapped->SetData(packed.data(), uint32_t(packed.size()));
        movie.AddLosslessImage(mapped);

        // Shape A is built after the JPEG is added, so the bitmap fill refers to the id the movie
        // gave it.
        a = OutsideShapeA(jpeg->GetId());
        b = OutsideShapeB();
        movie.AddShape(a);
        movie.AddShape(b);

        event = new flaSound;
        event->SetFormat(flaSound::kUncompressed);
        event->SetRateCode(1);
        event->SetSampleBits(16);
        event->SetChannels(1);
        std::vector<uint8_t> samples;
        // 1102 samples of a sine of amplitude 8000, each stored as two little-endian bytes, 2204
        // bytes in all.
        for (int i = 0; i < 1102; ++i) {
            const int16_t v = int16_t(8000 * std::sin(i * 0.25));
            samples.push_back(uint8_t(v));
            samples.push_back(uint8_t(v >> 8));
        }
        event->SetSampleCount(1102);
        event->SetData(samples.data(), uint32_t(samples.size()));
        movie.AddSound(event);
        // The start record refers to the event sound's id, read after AddSound; the envelope moves
        // the volume from the left channel to the right between its two points.
        start.SetSoundId(event->GetId());
        const flaSoundInfo::EnvelopePoint envelope[2] = {{0, 32768, 0}, {44100, 0, 32768}};
        start.SetEnvelope(envelope, 2);
        start.SetLoopCount(2);

        const std::string mp3 = folder + "/tone.mp3";
        // One 1.2-second tone at 22050 Hz mono, 32 kbit/s, with no ID3 tag and no Xing header so
        // the file starts with audio frames.
        const FlashToolRun encoded3 = FlashRunTool("ffmpeg -v error -y -f lavfi -i sine=frequency=440:sample_rate=22050:"
                                                   "duration=1.2 -ac 1 -c:a libmp3lame -b:a 32k -id3v2_version 0 "
                                                   "-write_xing 0 '" + mp3 + "'");
        if (encoded3.status != 0)
            return false;
        std::ifstream in(mp3, std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto mp3Frames = OutsideMp3Frames(file);
        // 1.2 s at 22050 Hz is about 46 frames of 576 samples.
        EXPECT_GT(mp3Frames.size(), 30u);
        stream = new flaSound;
        stream->SetFormat(flaSound::kMp3);
        stream->SetRateCode(2);
        stream->SetSampleBits(16);
        stream->SetChannels(1);
        stream->SetPlaybackByte(0x0A);
        // 22050 / 12 = 1837 samples per movie frame, the count the stream head must carry.
        stream->SetSampleCount(22050 / 12);
        size_t next = 0;
        long due = 0;
        // due carries the surplus or shortfall from frame to frame: frame 0 needs 1837 and takes
        // four 576-sample frames (2304), leaving due at -467, so frame 1 needs 1370 and takes
        // three.
        for (int k = 0; k < frames; ++k) {
            due += 22050 / 12;
            flaSoundBlock block;
            long given = 0;
            while (next < mp3Frames.size() && given < due) {
                block.data.insert(block.data.end(), mp3Frames[next].first.begin(), mp3Frames[next].first.end());
                block.sampleCount = uint16_t(block.sampleCount + mp3Frames[next].second);
                given += mp3Frames[next].second;
                ++next;
            }
            due -= given;
            stream->BlockMap()[k] = std::move(block);
        }

        tint->SetAdd(40, -20, 0, 0);
        // Shape A moves right each frame at depth 1; B is at depth 2 for frames 0 to 5, gone for 6
        // to 8, and mirrored from 9; depth 1 is tinted in frames 3 to 5; frame 10 adds a half-size
        // A turned a quarter turn at depth 3.
        for (int k = 0; k < frames; ++k) {
            movie.PlaceShapeAt(a, Place(1, 0.05f * float(k), 0.1f), k);
            if (k < 6)
                movie.PlaceShapeAt(b, Place(2, 0.5f, 0.25f, 2, 0.5f), k);
            else if (k >= 9)
                movie.PlaceShapeAt(b, Place(2, 0.75f, 0.5f, -1, 1), k);
            if (k >= 3 && k <= 5)
                movie.SetColorTransformAt(tint.get(), 1, k);
            if (k == 10)
                movie.PlaceShapeAt(a, Place(3, 0.25f, 0.5f, 0.5f, 0.5f, 1.5707964f), k);
            movie.SetStreamSoundAt(stream, k);
        }
        // Two StartSound tags, in frames 2 and 7, are expected by the raw tag test.
        movie.StartSoundAt(start, 2);
        movie.StartSoundAt(start, 7);
        return true;
    }
};

struct OutsideTag {
    int code;
    uint32_t bodyStart;
    uint32_t end;
};

// Skips the 8-byte header, the frame rectangle and the two 16-bit rate and count fields, then
// records each tag and jumps to its end without reading the body; the End tag stops the walk.
std::vector<OutsideTag> OutsideTags(const std::vector<uint8_t>& file)
{
    flaReader reader;
    reader.SetBuffer(file.data(), uint32_t(file.size()));
    reader.SetPosition(8);
    int32_t rect[4];
    reader.ReadRect(rect);
    reader.ReadU16();
    reader.ReadU16();
    std::vector<OutsideTag> tags;
    while (reader.GetPosition() < file.size()) {
        const int code = reader.ReadTagHeader();
        tags.push_back({code, reader.GetPosition(), reader.GetTagEnd()});
        reader.SetPosition(reader.GetTagEnd());
        if (code == 0)
            break;
    }
    return tags;
}

const char* OutsideTagName(int code)
{
    // Only codes this movie is expected to hold have names; any other code prints "?".
    static const std::map<int, const char*> names = {
        {0, "End"}, {1, "ShowFrame"}, {9, "SetBackgroundColor"}, {14, "DefineSound"}, {15, "StartSound"},
        {19, "SoundStreamBlock"}, {20, "DefineBitsLossless"}, {21, "DefineBitsJPEG2"}, {26, "PlaceObject2"},
        {28, "RemoveObject2"}, {32, "DefineShape3"}, {45, "SoundStreamHead2"}};
    const auto found = names.find(code);
    return found == names.end() ? "?" : found->second;
}

std::vector<std::string> OutsideLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The PlaceObject2 tag as yaswfp's lines print it, from our raw reader.
std::string OutsidePlacementLine(flaReader& reader)
{
    const uint8_t flags = reader.ReadU8();
    std::string text = "PlaceObject2 depth=" + std::to_string(reader.ReadU16()) + " move=" + std::to_string(flags & 1);
    if (flags & 0x02)
        text += " id=" + std::to_string(reader.ReadU16());
    if (flags & 0x04) {
        flaRawMatrix m;
        reader.ReadMatrix(m);
        text += " matrix=" + std::to_string(m.scaleX) + "," + std::to_string(m.rotateSkew0) + "," +
                std::to_string(m.rotateSkew1) + "," + std::to_string(m.scaleY) + "," + std::to_string(m.translateX) +
                "," + std::to_string(m.translateY);
    }
    if (flags & 0x08) {
        flaRawColorTransform c;
        reader.ReadColorTransform(c, true);
        auto terms = [](const int32_t* t) {
            return std::to_string(t[0]) + "," + std::to_string(t[1]) + "," + std::to_string(t[2]) + "," +
                   std::to_string(t[3]);
        };
        if (c.hasMultiply)
            text += " mult=" + terms(c.multiply);
        if (c.hasAdd)
            text += " add=" + terms(c.add);
    }
    return text;
}

std::vector<uint8_t> OutsideRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FlashMovieOutside : public ::testing::Test {
protected:
    // Each test gets a fresh movie written to its own folder and the tag list of that file;
    // without an MP3 encoder the test is skipped.
    void SetUp() override
    {
        folder = FlashTestFolder("outside");
        path = folder + "/generated.swf";
        if (!built.Build(folder))
            GTEST_SKIP() << "ffmpeg with an MP3 encoder is needed for the stream";
        ASSERT_TRUE(built.movie.Write(path.c_str()));
        file = OutsideRead(path);
        tags = OutsideTags(file);
    }

    void TearDown() override
    {
        // The folder is left in place after a failure so the generated files can be examined.
        if (!HasFailure())
            std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::string path;
    OutsideMovie built;
    std::vector<uint8_t> file;
    std::vector<OutsideTag> tags;
};

TEST_F(FlashMovieOutside, YaswfpReadsTheTagsPlacementsStylesAndEdges)
{
    const FlashToolRun run = FlashRunTool(FlashToolPath("swf_yaswfp_dump.py") + " '" + path + "'");
    // Status 77 from the helper script means the yaswfp module is missing.
    if (run.status == 77)
        GTEST_SKIP() << "python3-yaswfp is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = OutsideLines(run.output);
    ASSERT_FALSE(lines.empty());
    // The header must report version 4, the byte length of the file, 12 frames and rate 3072.
    EXPECT_EQ(lines[0], "header FWS version=4 length=" + std::to_string(file.size()) + " frames=12 rate=3072");

    std::vector<std::string> names;
    std::vector<std::string> placementLines;
    std::vector<std::string> fills;
    std::vector<std::string> otherStyles;
    std::vector<std::string> edges;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Indented lines detail the tag above them; substr(13) leaves only "r,g,b,a" of a solid
        // fill.
        if (line.rfind("  ", 0) == 0) {
            if (line.rfind("  fill solid", 0) == 0)
                fills.push_back(line.substr(13));
            else if (line.rfind("  line ", 0) == 0 || line.rfind("  fill gradient", 0) == 0 ||
                     line.rfind("  fill bitmap", 0) == 0)
                otherStyles.push_back(line.substr(2));
            else if (line.rfind("  straight", 0) == 0 || line.rfind("  curve", 0) == 0)
                edges.push_back(line.substr(2));
            continue;
        }
        names.push_back(line.substr(0, line.find(' ')));
        if (names.back() == "PlaceObject2")
            placementLines.push_back(line);
    }
    std::vector<std::string> ours;
    std::vector<std::string> ourPlacements;
    flaReader reader;
    reader.SetBuffer(file.data(), uint32_t(file.size()));
    // yaswfp's tag names are compared with our own walk minus the End tag, and its placement lines
    // with ours, in order.
    for (const OutsideTag& tag : tags) {
        if (tag.code == 0)
            continue;
        ours.push_back(OutsideTagName(tag.code));
        if (tag.code == 26) {
            reader.SetPosition(tag.bodyStart);
            reader.SetTagEnd(tag.end);
            ourPlacements.push_back(OutsidePlacementLine(reader));
        }
    }
    EXPECT_EQ(names, ours);
    EXPECT_EQ(placementLines, ourPlacements);

    // The first shape's 255 solid fills and its nested group's fills, in order.
    ASSERT_GE(fills.size(), 255u);
    for (int i = 0; i < 255; ++i)
        EXPECT_EQ(fills[size_t(i)], std::to_string(i) + "," + std::to_string(255 - i) + "," +
                                        std::to_string(uint8_t(i * 3)) + ",255");
    // Hairlines are one twip wide, the wide lines 10 pixels; the gradients and
    // the bitmap fill keep their matrices (a 16th, moved a quarter of the
    // width; 20 times, for a bitmap of pixels in twips).
    for (const char* style : {"line 1 0,0,0,255", "line 200 20,40,60,255", "line 40 90,0,0,255",
                              "fill gradient 16 4096,0,0,4096,3200,3200 0:255,0,0,255 255:0,0,255,128",
                              "fill gradient 18 4096,0,0,4096,3200,3200 0:255,0,0,255 255:0,0,255,128",
                              "fill bitmap 64 1 1310720,0,0,1310720,0,0", "line 200 1,2,3,255",
                              "line 1 0,0,255,255"})
        EXPECT_NE(std::find(otherStyles.begin(), otherStyles.end(), style), otherStyles.end()) << style;
    // Every corner of the long-edged path is reached, however the edges were split.
    for (const char* corner : {"straight 65535,0", "straight 65535,65535", "straight -134465,65535",
                               "straight -134465,-134465", "straight 0,0", "curve 101000,1000 201000,1000",
                               "curve 137000,66535 1000,1000"}) {
        const bool straight = std::string(corner).rfind("straight", 0) == 0;
        const std::string end = std::string(corner).substr(std::string(corner).rfind(' ') + 1);
        bool found = false;
        for (const std::string& edge : edges)
            found = found || (straight ? edge == corner : edge.substr(edge.rfind(' ') + 1) == end);
        EXPECT_TRUE(found) << corner;
    }
}

TEST_F(FlashMovieOutside, OurFormatReaderAndFfmpegReadTheMediaTags)
{
    const std::string dump = folder + "/media";
    std::filesystem::create_directories(dump);
    const FlashToolRun run =
        FlashRunTool(FlashToolPath("swf_raw_tags.py") + " --dump-dir '" + dump + "' '" + path + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> media;
    for (const std::string& line : OutsideLines(run.output))
        for (const char* name : {"DefineBits", "DefineSound", "StartSound", "SoundStreamHead2"})
            if (line.rfind(name, 0) == 0)
                media.push_back(line.substr(0, line.find(" len=")) + line.substr(line.find(' ', line.find(" len=") + 1)));
    const std::string id = std::to_string(built.event->GetId());
    // The JPEG gets id 1 and the lossless bitmap id 2; size=1 type=0 is 16-bit mono, and both
    // StartSound lines carry the same envelope.
    EXPECT_EQ(media, (std::vector<std::string>{
                         "DefineBitsJPEG2 id=1 jpeg=" + std::to_string(built.jpeg->GetDataLength()),
                         "DefineBitsLossless id=2 format=3 width=5 height=3 colours=4 unpacked=36",
                         "SoundStreamHead2 playback=10 format=2 rate=2 size=1 type=0 samples=1837 latency=0",
                         "DefineSound id=" + id + " format=0 rate=1 size=1 type=0 samples=1102 data=2204",
                         "StartSound id=" + id + " stop=0 nomultiple=0 loops=2 envelope=0:32768:0,44100:0:32768",
                         "StartSound id=" + id + " stop=0 nomultiple=0 loops=2 envelope=0:32768:0,44100:0:32768"}))
        << run.output;
    int blocks = 0;
    for (const std::string& line : OutsideLines(run.output))
        blocks += line.rfind("SoundStreamBlock", 0) == 0;
    EXPECT_EQ(blocks, 12);

    // ffmpeg must decode the dumped JPEG and MP3 with no output, and the stream must last most of
    // the one second that 12 frames at 12 per second cover.
    for (const std::string& decoded : {dump + "/bitmap1.jpg", dump + "/stream.mp3"}) {
        const FlashToolRun ffmpeg = FlashRunTool("ffmpeg -v error -i '" + decoded + "' -f null - 2>&1");
        EXPECT_EQ(ffmpeg.status, 0) << decoded << ffmpeg.output;
        EXPECT_EQ(ffmpeg.output, "") << decoded;
    }
    const FlashToolRun duration = FlashRunTool("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                               dump + "/stream.mp3'");
    EXPECT_GT(std::atof(duration.output.c_str()), 0.9) << duration.output;
}

// Styles must match one for one in order, compared with Equals and a second argument of false.
bool OutsideSameStyles(const std::vector<flaStyle*>& a, const std::vector<flaStyle*>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i]->Equals(b[i], false))
            return false;
    return true;
}

// Cuts x and y to whole twips toward zero, the precision they have in the file, so a written
// placement can be compared with one read back.
flaPlacement OutsideTwipRound(const flaPlacement& p)
{
    flaPlacement r = p;
    const double unit = kOutsideWidth * 20.0;
    r.SetX(float(std::trunc(double(p.GetX()) * unit) / unit));
    r.SetY(float(std::trunc(double(p.GetY()) * unit) / unit));
    return r;
}

TEST_F(FlashMovieOutside, OurReadersReadEveryRecordBackEqual)
{
    flaReader reader;
    reader.SetBuffer(file.data(), uint32_t(file.size()));
    // The width lets the reader turn twips back into fractions of the width.
    reader.SetWidth(kOutsideWidth);
    std::vector<flaShape*> written = {built.a, built.b};
    size_t shapes = 0;
    int placementsChecked = 0;
    int starts = 0;
    int blocks = 0;
    flaSound streamBack;
    for (const OutsideTag& tag : tags) {
        reader.SetPosition(tag.bodyStart);
        reader.SetTagEnd(tag.end);
        // Each tag is read with its own bounds and a cleared overrun, so a failure in one tag does
        // not carry into the next.
        reader.ClearOverrun();
        SCOPED_TRACE(OutsideTagName(tag.code));
        if (tag.code == 21) {
            flaBitmap back;
            ASSERT_TRUE(back.Read(reader));
            EXPECT_EQ(back.GetId(), built.jpeg->GetId());
            EXPECT_EQ(std::vector<uint8_t>(back.GetData(), back.GetData() + back.GetDataLength()),
                      std::vector<uint8_t>(built.jpeg->GetData(), built.jpeg->GetData() + built.jpeg->GetDataLength()));
        } else if (tag.code == 20) {
            flaLosslessBitmap back;
            ASSERT_TRUE(back.Read(reader));
            EXPECT_EQ(back.GetColorCount(), 4);
            EXPECT_EQ(back.GetDataLength(), built.mapped->GetDataLength());
        } else if (tag.code == 32) {
            ASSERT_LT(shapes, written.size());
            // The shape id is read here, since Read expects the reader to be past it.
            const int id = reader.ReadU16();
            EXPECT_EQ(id, written[shapes]->GetId());
            flaShape back;
            ASSERT_TRUE(back.Read(reader, true));
            EXPECT_TRUE(OutsideSameStyles(back.GetFillStyles(), written[shapes]->GetFillStyles()));
            EXPECT_TRUE(OutsideSameStyles(back.GetLineStyles(), written[shapes]->GetLineStyles()));
            ASSERT_EQ(back.GetGroups().size(), 1u);
            EXPECT_TRUE(OutsideSameStyles(back.GetGroups()[0]->GetFillStyles(),
                                          written[shapes]->GetGroups()[0]->GetFillStyles()));
            ++shapes;
        } else if (tag.code == 26) {
            const uint8_t flags = reader.ReadU8();
            const int depth = reader.ReadU16();
            // The character id is skipped; flaPlacement::Read reads the matrix and what follows.
            if (flags & 0x02)
                reader.ReadU16();
            flaPlacement back;
            ASSERT_TRUE(flaPlacement::Read(back, reader, depth, 0));
            // Find the placement written at that depth with that position.
            bool matched = false;
            for (const auto& p : built.placements) {
                // Only placements at the same depth without rotation are candidates; the rotated
                // one at depth 3 is checked by its scale and the size of its angle instead.
                if (p->GetDepth() != depth || p->GetRotation() != 0)
                    continue;
                matched = matched || OutsideTwipRound(*p).Equals(back);
            }
            if (depth == 3) {
                EXPECT_NEAR(back.GetScaleX(), 0.5, 1e-4);
                EXPECT_NEAR(std::fabs(back.GetRotation()), 1.5707964, 1e-4);
                matched = true;
            }
            EXPECT_TRUE(matched) << "depth " << depth << " x " << back.GetX();
            ++placementsChecked;
        } else if (tag.code == 14) {
            flaSound back;
            ASSERT_TRUE(back.ReadDefinition(reader));
            EXPECT_EQ(back.GetId(), built.event->GetId());
            EXPECT_EQ(back.GetSampleCount(), 1102u);
            EXPECT_EQ(back.GetRateCode(), 1);
            EXPECT_EQ(std::vector<uint8_t>(back.GetData(), back.GetData() + back.GetDataLength()),
                      std::vector<uint8_t>(built.event->GetData(), built.event->GetData() + built.event->GetDataLength()));
        } else if (tag.code == 15) {
            flaSoundInfo back;
            ASSERT_TRUE(back.Read(reader));
            EXPECT_EQ(back.GetSoundId(), built.start.GetSoundId());
            EXPECT_EQ(back.GetLoopCount(), 2);
            EXPECT_EQ(back.GetEnvelopeCount(), 2);
            EXPECT_EQ(back.GetEnvelopePoint(1).pos44, 44100u);
            ++starts;
        } else if (tag.code == 45) {
            ASSERT_TRUE(streamBack.ReadStreamHead(reader));
            EXPECT_EQ(streamBack.GetSampleCount(), 1837u);
        } else if (tag.code == 19) {
            // Blocks are stored under their order in the file, which matches the frame index they
            // were written from.
            ASSERT_TRUE(streamBack.ReadStreamBlock(reader, blocks));
            EXPECT_EQ(streamBack.BlockMap().at(blocks).data, built.stream->BlockMap().at(blocks).data);
            EXPECT_EQ(streamBack.BlockMap().at(blocks).sampleCount, built.stream->BlockMap().at(blocks).sampleCount);
            ++blocks;
        }
    }
    EXPECT_EQ(shapes, 2u);
    // Shape A is placed in each of the 12 frames and B in several more, so there must be more than
    // 12.
    EXPECT_GT(placementsChecked, 12);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(blocks, 12);
}

}  // namespace
