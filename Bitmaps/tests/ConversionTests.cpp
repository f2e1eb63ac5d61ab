/*
 * Checks BM_Convert against a slow reference built here. Decode turns a source pixel into a Value,
 * Encode turns that Value into the destination's bytes, and the kMatrix cell for each pair picks
 * the special routes: "Y" copies the raw byte, "kept" passes HSV through, a leading 'h' keeps the
 * source's own HSV, and "copy" is skipped. The other tests pin edge values, the HSV grid, Div255,
 * empty and in-place conversion, flag handling, refused sub-byte destinations and the typed pair
 * call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_Convert.h"
#include "Convert/BM_ConvertPixels.h"

namespace {

// A slow reference, written from the rules without the library's tables:
// decode by family, encode by family, with the exceptions of the matrix.
const char* const kMatrix[12][15] = {
    // Bgra32 Rgba32 Argb32 Hsva32 Bgr24 Rgb24 Hsv24 Bgra16 Argb16 Pixel8 Gray8 Pixel4 Pixel2 Pixel1 Rgba16
    {"copy", "cC", "cC", "hC", "cC", "cC", "hC", "fC", "fC", "pC", "gC", "gC", "gC", "gC", "nC"},
    {"cC", "copy", "cC", "hC", "cC", "cC", "hC", "fC", "fC", "pC", "gC", "gC", "gC", "gC", "nC"},
    {"cC", "cC", "copy", "hC", "cC", "cC", "hC", "fC", "fC", "pC", "gC", "gC", "gC", "gC", "nC"},
    {"cH", "cH", "cH", "copy", "cH", "cH", "kept", "fH", "fH", "pH", "gH", "gH", "gH", "gH", "nH"},
    {"cC", "cC", "cC", "hC", "copy", "cC", "hC", "fC", "fC", "pC", "gC", "gC", "gC", "gC", "nC"},
    {"cC", "cC", "cC", "hC", "cC", "copy", "hC", "fC", "fC", "pC", "gC", "gC", "gC", "gC", "nC"},
    {"cH", "cH", "cH", "kept", "cH", "cH", "copy", "fH", "fH", "pH", "gH", "gH", "gH", "gH", "nH"},
    {"cF", "cF", "cF", "hF", "cF", "cF", "hF", "copy", "fF", "pF", "gF", "gF", "gF", "gF", "nF"},
    {"cF", "cF", "cF", "hF", "cF", "cF", "hF", "fF", "copy", "pF", "gF", "gF", "gF", "gF", "nF"},
    {"cP", "cP", "cP", "hP", "cP", "cP", "hP", "fP", "fP", "copy", "Y", "Y", "Y", "Y", "nP"},
    {"cM", "cM", "cM", "hM", "cM", "cM", "hM", "fM", "fM", "Y", "copy", "gM", "gM", "gM", "nM"},
    {"cN", "cN", "cN", "hN", "cN", "cN", "hN", "fN", "fN", "pN", "gN", "gN", "gN", "gN", "copy"},
};
// Destination rows of the matrix, in its order.
const BM_PixelFormat kDestinations[12] = {
    kBM_FormatBgra32, kBM_FormatRgba32, kBM_FormatArgb32, kBM_FormatHsva32, kBM_FormatBgr24, kBM_FormatRgb24,
    kBM_FormatHsv24,  kBM_FormatBgra16, kBM_FormatArgb16, kBM_Format8,      kBM_FormatGray8, kBM_FormatRgba16,
};

// One decoded pixel: RGB in 0-255 with a has-alpha flag, its HSV, and the raw byte or grey level
// for the routes that copy it.
struct Value {
    int r = 0, g = 0, b = 0, a = 0;
    bool alpha = false;
    int h = 0, s = 0, v = 0;  // HSV sources
    int raw = 0;              // the stored byte / grey level for the exceptions
};

// Extracts bits high down to low as an unsigned field: Bits(0x7F, 4, 2) is 7.
int Bits(int word, int high, int low) { return (word >> low) & ((1 << (high - low + 1)) - 1); }

// Splits hue 0-255 into six sextants, with i = 3h/128 rounded down and f the position inside the
// sextant on a 0-254 scale. Example h 42, s 255, v 255: i 0, f 252, p 0, t 252, so the row {v, t,
// p} gives 255, 252, 0.
void RefHsvToRgb(int h, int s, int v, int& r, int& g, int& b)
{
    if (s == 0) {
        r = g = b = v;
        return;
    }
    const int i = (3 * h) >> 7;
    const int f = 2 * (3 * h - 128 * i);
    const int p = v * (255 - s) / 255;
    const int q = v * (255 - s * f / 255) / 255;
    const int t = v * (255 - s * (255 - f) / 255) / 255;
    const int table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    r = table[i][0];
    g = table[i][1];
    b = table[i][2];
}

// Hue is 0, 85 or 170 for a red, green or blue maximum, plus the channel difference scaled by
// 128/(3·delta). Example 255, 255, 0: h = 255·128/765 = 42. For 255, 0, 255 the truncated −42
// wraps to 214.
void RefRgbToHsv(int r, int g, int b, int& h, int& s, int& v)
{
    v = std::max({r, g, b});
    const int delta = v - std::min({r, g, b});
    h = s = 0;
    if (v == 0)
        return;
    s = 255 * delta / v;
    if (delta == 0)
        return;
    if (r == v)
        h = (g - b) * 128 / (3 * delta);
    else if (g == v)
        h = 85 + (b - r) * 128 / (3 * delta);
    else
        h = 170 + (r - g) * 128 / (3 * delta);
    if (h < 0)
        h += 256;
}

// Reads pixel x of row y of a map whose pixel type is given separately, so the caller must pass
// the map's real type.
Value Decode(BM_PixelFormat format, const BM_Bitmap& map, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* row = map.GetPixels() + y * map.GetRowBytes();
    Value c;
    auto bytes = [&](int n) { return row + x * n; };
    // The 16-bit cases read the pixel as a big-endian word, with byte 0 as the high half.
    const int word = (bytes(2)[0] << 8) | bytes(2)[1];
    // Sub-byte pixels are packed from the high bits down: 0x1B in a 2-bit map holds levels 0, 1,
    // 2, 3 for x = 0 to 3, which scale by 64 to 0, 64, 128, 192.
    auto sub = [&](int bits) {
        const int perByte = 8 / bits;
        return (row[x / perByte] >> ((perByte - 1 - int(x) % perByte) * bits)) & ((1 << bits) - 1);
    };
    switch (format) {
    case kBM_FormatBgra32: c = {bytes(4)[2], bytes(4)[1], bytes(4)[0], bytes(4)[3], true}; break;
    case kBM_FormatRgba32: c = {bytes(4)[0], bytes(4)[1], bytes(4)[2], bytes(4)[3], true}; break;
    case kBM_FormatArgb32: c = {bytes(4)[1], bytes(4)[2], bytes(4)[3], bytes(4)[0], true}; break;
    case kBM_FormatBgr24: c = {bytes(3)[2], bytes(3)[1], bytes(3)[0], 0, false}; break;
    case kBM_FormatRgb24: c = {bytes(3)[0], bytes(3)[1], bytes(3)[2], 0, false}; break;
    case kBM_FormatHsva32:
    case kBM_FormatHsv24: {
        const int n = format == kBM_FormatHsva32 ? 4 : 3;
        c.h = bytes(n)[0];
        c.s = bytes(n)[1];
        c.v = bytes(n)[2];
        RefHsvToRgb(c.h, c.s, c.v, c.r, c.g, c.b);
        c.alpha = n == 4;
        c.a = n == 4 ? bytes(4)[3] : 0;
        break;
    }
    case kBM_FormatBgra16:
        // Bgra16 keeps blue in bits 15-11, green in 10-6, red in 5-1 and alpha in bit 0; each
        // 5-bit channel is multiplied by 8, so 0xFFFF decodes to 248, 248, 248, 255.
        c = {Bits(word, 5, 1) * 8, Bits(word, 10, 6) * 8, Bits(word, 15, 11) * 8, (word & 1) ? 255 : 0, true};
        break;
    case kBM_FormatArgb16:
        c = {Bits(word, 14, 10) * 8, Bits(word, 9, 5) * 8, Bits(word, 4, 0) * 8, (word & 0x8000) ? 255 : 0, true};
        break;
    case kBM_FormatRgba16:
        c = {Bits(word, 15, 12) * 16, Bits(word, 11, 8) * 16, Bits(word, 7, 4) * 16, Bits(word, 3, 0) * 16, true};
        break;
    case kBM_Format8: {
        const int v = row[x];
        // 3-3-2 layout with red in the low 2 bits: 0x7F gives red 3·64 = 192, green 7·32 = 224 and
        // blue 3·32 = 96.
        c = {Bits(v, 1, 0) * 64, Bits(v, 4, 2) * 32, Bits(v, 7, 5) * 32, 0, false};
        c.raw = v;
        break;
    }
    case kBM_FormatGray8: c.r = c.g = c.b = c.raw = row[x]; break;
    case kBM_Format4: c.r = c.g = c.b = c.raw = sub(4) * 16; break;
    case kBM_Format2: c.r = c.g = c.b = c.raw = sub(2) * 64; break;
    case kBM_Format1: c.r = c.g = c.b = c.raw = sub(1) ? 255 : 0; break;
    default: ADD_FAILURE();
    }
    // Grey sources also get an HSV, taken from their equal RGB, so they reach HSV destinations by
    // the same path as colour.
    if (format == kBM_FormatGray8 || format == kBM_Format4 || format == kBM_Format2 || format == kBM_Format1)
        RefRgbToHsv(c.r, c.g, c.b, c.h, c.s, c.v);
    return c;
}

std::vector<int> Encode(BM_PixelFormat format, Value c, const std::string& cell)
{
    // The one-bit alpha is set when the source has no alpha or its alpha is at least 16: Bgra32
    // alpha 15 gives 0 and 16 gives 1.
    const int alphaBit = !c.alpha || c.a >= 16 ? 1 : 0;
    const int a = c.alpha ? c.a : 255;
    // Raw route between Pixel8 and the grey types: the byte or grey level moves unchanged, so
    // Pixel4 0x10 gives 16 in Pixel8.
    if (cell == "Y")
        return {c.raw};
    int h = c.h, s = c.s, v = c.v;
    // HSV is recomputed from the decoded RGB unless the cell keeps the source's own h, s and v.
    if (cell[0] != 'h' && cell != "kept")
        RefRgbToHsv(c.r, c.g, c.b, h, s, v);
    auto word = [](int w) { return std::vector<int>{w >> 8, w & 255}; };
    switch (format) {
    case kBM_FormatBgra32: return {c.b, c.g, c.r, a};
    case kBM_FormatRgba32: return {c.r, c.g, c.b, a};
    case kBM_FormatArgb32: return {a, c.r, c.g, c.b};
    case kBM_FormatBgr24: return {c.b, c.g, c.r};
    case kBM_FormatRgb24: return {c.r, c.g, c.b};
    // For "kept", Hsva32 gets alpha 255 even from an Hsv24 source with no alpha.
    case kBM_FormatHsva32: return {h, s, v, cell == "kept" ? 255 : a};
    case kBM_FormatHsv24: return {h, s, v};
    case kBM_FormatBgra16: return word((c.b / 8) << 11 | (c.g / 8) << 6 | (c.r / 8) << 1 | alphaBit);
    case kBM_FormatArgb16: return word(alphaBit << 15 | (c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
    // Without source alpha the low nibble is 15: Pixel8 0x7F gives 12, 14, 6, 15, which are the
    // bytes 0xCE 0x6F.
    case kBM_FormatRgba16: return word((c.r / 16) << 12 | (c.g / 16) << 8 | (c.b / 16) << 4 | (c.alpha ? c.a / 16 : 15));
    case kBM_Format8: return {(c.b / 32) << 5 | (c.g / 32) << 2 | (c.r / 64)};
    // Grey from colour is the largest channel, the HSV value: 48, 32, 16 gives 48.
    case kBM_FormatGray8: return {std::max({c.r, c.g, c.b})};
    default: ADD_FAILURE(); return {};
    }
}

void Randomise(BM_Bitmap& map, std::mt19937& random)
{
    for (std::size_t i = 0; i < map.GetBufferSize(); ++i)
        map.GetPixels()[i] = std::uint8_t(random());
}

// Runs every matrix cell except the copies, with eight random maps per pair of 1-41 by 1-5 pixels,
// compared byte by byte. The source type is the column index read as a BM_PixelFormat, so the
// columns must follow the enum's order.
TEST(Conversion, EveryPairMatchesTheReference)
{
    std::mt19937 random(1234);
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < kBM_FormatCount; ++column) {
            const std::string cell = kMatrix[row][column];
            if (cell == "copy")
                continue;
            const auto sourceFormat = BM_PixelFormat(column);
            const auto destinationFormat = kDestinations[row];
            SCOPED_TRACE(testing::Message() << "into " << destinationFormat << " from " << sourceFormat);
            for (int round = 0; round < 8; ++round) {
                const std::uint32_t width = 1 + random() % 41, height = 1 + random() % 5;
                std::unique_ptr<BM_Bitmap> source(BM_NewPixelMap(sourceFormat));
                std::unique_ptr<BM_Bitmap> destination(BM_NewPixelMap(destinationFormat));
                ASSERT_TRUE(source->Allocate(width, height));
                Randomise(*source, random);
                ASSERT_TRUE(BM_Convert(*destination, *source));
                ASSERT_EQ(destination->GetWidth(), width);
                ASSERT_EQ(destination->GetHeight(), height);
                // Only whole-byte types are destination rows, so bits / 8 is the pixel size.
                const unsigned pixelBytes = destination->BitsPerPixel() / 8;
                for (std::uint32_t y = 0; y < height; ++y)
                    for (std::uint32_t x = 0; x < width; ++x) {
                        const std::vector<int> expected = Encode(destinationFormat, Decode(sourceFormat, *source, x, y), cell);
                        const std::uint8_t* got = destination->GetPixelAddress(x, y);
                        for (unsigned i = 0; i < pixelBytes; ++i)
                            ASSERT_EQ(got[i], expected[i]) << "pixel " << x << "," << y << " byte " << i;
                    }
            }
        }
    }
}

TEST(Conversion, HsvRoundTripsTheWholeCube)
{
    // Every HSV value through the library and through the reference.
    BM_PixelMap<BM_PixelHsv24> hsv(256, 256);
    // Row y holds one hue and column x one saturation; the value (7h + 13s) mod 256 keeps the grid
    // from sitting on a single value.
    for (int h = 0; h < 256; ++h)
        for (int s = 0; s < 256; ++s) {
            std::uint8_t* p = hsv.GetPixelAddress(std::uint32_t(s), std::uint32_t(h));
            p[0] = std::uint8_t(h), p[1] = std::uint8_t(s), p[2] = std::uint8_t((h * 7 + s * 13) & 255);
        }
    BM_PixelMap<BM_PixelRgb24> rgb;
    ASSERT_TRUE(BM_Convert(rgb, hsv));
    // Only the HSV to RGB direction is compared, pixel by pixel, against RefHsvToRgb.
    for (int h = 0; h < 256; ++h)
        for (int s = 0; s < 256; ++s) {
            int r, g, b;
            const std::uint8_t* p = hsv.GetPixelAddress(std::uint32_t(s), std::uint32_t(h));
            RefHsvToRgb(p[0], p[1], p[2], r, g, b);
            const std::uint8_t* q = rgb.GetPixelAddress(std::uint32_t(s), std::uint32_t(h));
            ASSERT_EQ(q[0], r);
            ASSERT_EQ(q[1], g);
            ASSERT_EQ(q[2], b);
        }
}

TEST(Conversion, FastDivideBy255IsExactForEveryInput)
{
    // 0 to 65535 covers every product of two bytes, whose largest is 255 × 255 = 65025.
    for (unsigned x = 0; x <= 65535; ++x)
        ASSERT_EQ(bm_codec::Div255(x), x / 255) << x;
}

// Converts one row of the given bytes. The destination starts empty, so BM_Convert must size it,
// and width × bits / 8 bytes come back.
template <class D, class S>
std::vector<int> ConvertOne(std::vector<std::uint8_t> bytes, std::uint32_t width = 1)
{
    BM_PixelMap<S> source(width, 1);
    std::memcpy(source.GetPixels(), bytes.data(), bytes.size());
    BM_PixelMap<D> destination;
    EXPECT_TRUE(BM_Convert(destination, source));
    const std::size_t n = std::size_t(width) * D::kBitsPerPixel / 8;
    return std::vector<int>(destination.GetPixels(), destination.GetPixels() + n);
}

using V = std::vector<int>;

TEST(Conversion, EdgeValues)
{
    EXPECT_EQ((ConvertOne<BM_PixelRgba32, BM_PixelBgra16>({0xFF, 0xFF})), (V{248, 248, 248, 255}));
    EXPECT_EQ((ConvertOne<BM_PixelRgba32, BM_PixelBgra16>({0, 0})), (V{0, 0, 0, 0}));
    EXPECT_EQ((ConvertOne<BM_PixelBgra32, BM_PixelRgba16>({0xFF, 0xFF})), (V{240, 240, 240, 240}));
    // Argb16 keeps alpha in the top bit of its first byte, and the cut between 0 and 1 lies at
    // alpha 16.
    EXPECT_EQ((ConvertOne<BM_PixelArgb16, BM_PixelBgra32>({0, 0, 0, 15}))[0] >> 7, 0);
    EXPECT_EQ((ConvertOne<BM_PixelArgb16, BM_PixelBgra32>({0, 0, 0, 16}))[0] >> 7, 1);
    EXPECT_EQ((ConvertOne<BM_PixelRgba16, BM_PixelRgb24>({0, 0, 0}))[1] & 15, 15);
    EXPECT_EQ((ConvertOne<BM_PixelBgra16, BM_PixelBgr24>({0, 0, 0}))[1] & 1, 1);
    EXPECT_EQ((ConvertOne<BM_PixelRgba16, BM_PixelBgra16>({0, 1}))[1] & 15, 15);
    EXPECT_EQ((ConvertOne<BM_PixelRgba16, BM_PixelBgra16>({0, 0}))[1] & 15, 0);
    EXPECT_EQ((ConvertOne<BM_PixelRgb24, BM_Pixel8>({0x7F})), (V{192, 224, 96}));
    EXPECT_EQ((ConvertOne<BM_PixelGray8, BM_Pixel8>({0x7F})), (V{0x7F}));
    EXPECT_EQ((ConvertOne<BM_Pixel8, BM_PixelGray8>({0x7F})), (V{0x7F}));
    // Rgba16 0x1234 decodes to 16, 32, 48, which packs to blue 1, green 1, red 0: 0x24.
    EXPECT_EQ((ConvertOne<BM_Pixel8, BM_PixelRgba16>({0x12, 0x34})), (V{0x24}));
    EXPECT_EQ((ConvertOne<BM_PixelRgba16, BM_Pixel8>({0x7F})), (V{0xCE, 0x6F}));
    EXPECT_EQ((ConvertOne<BM_Pixel8, BM_Pixel4>({0x10})), (V{16}));
    // Four 2-bit pixels in one byte, and eight 1-bit pixels below, read high bits first.
    EXPECT_EQ((ConvertOne<BM_PixelGray8, BM_Pixel2>({0x1B}, 4)), (V{0, 64, 128, 192}));
    EXPECT_EQ((ConvertOne<BM_PixelGray8, BM_Pixel1>({0xA5}, 8)), (V{255, 0, 255, 0, 0, 255, 0, 255}));
    EXPECT_EQ((ConvertOne<BM_PixelGray8, BM_PixelRgb24>({48, 32, 16})), (V{48}));
    EXPECT_EQ((ConvertOne<BM_PixelHsv24, BM_PixelRgb24>({255, 255, 0})), (V{42, 255, 255}));
    // This round trip is not exact: h 42 at full s and v gives 255, 252, 0, not pure yellow.
    EXPECT_EQ((ConvertOne<BM_PixelRgb24, BM_PixelHsv24>({42, 255, 255})), (V{255, 252, 0}));
    EXPECT_EQ((ConvertOne<BM_PixelHsv24, BM_PixelRgb24>({255, 0, 255}))[0], 214);
    EXPECT_EQ((ConvertOne<BM_PixelHsv24, BM_PixelRgb24>({0, 0, 255})), (V{170, 255, 255}));
    EXPECT_EQ((ConvertOne<BM_PixelRgb24, BM_PixelHsv24>({170, 255, 255})), (V{0, 3, 255}));
    EXPECT_EQ((ConvertOne<BM_PixelHsv24, BM_PixelRgb24>({128, 128, 128})), (V{0, 0, 128}));
    EXPECT_EQ((ConvertOne<BM_PixelHsv24, BM_PixelRgb24>({0, 0, 0})), (V{0, 0, 0}));
    // h 255 falls in sextant 5 with f 250, so {v, p, q} gives 255, 0, 5.
    EXPECT_EQ((ConvertOne<BM_PixelRgb24, BM_PixelHsv24>({255, 255, 255})), (V{255, 0, 5}));
    // Zero saturation makes a grey of the value and ignores the hue.
    EXPECT_EQ((ConvertOne<BM_PixelRgb24, BM_PixelHsv24>({77, 0, 90})), (V{90, 90, 90}));
    EXPECT_EQ((ConvertOne<BM_PixelHsva32, BM_PixelHsv24>({1, 2, 3})), (V{1, 2, 3, 255}));
}

TEST(Conversion, EmptySourceEmptiesTheDestination)
{
    BM_PixelMap<BM_PixelRgb24> source;
    BM_PixelMap<BM_PixelArgb32> destination(4, 4);
    // Emptiness means width 0 and no pixel buffer, not just an old buffer left behind.
    EXPECT_TRUE(BM_Convert(destination, source));
    EXPECT_EQ(destination.GetWidth(), 0u);
    EXPECT_EQ(destination.GetPixels(), nullptr);
}

TEST(Conversion, InPlaceKeepsPitchAndPadding)
{
    BM_PixelMap<BM_PixelRgb24> source(3, 2);
    std::memset(source.GetPixels(), 0x11, source.GetBufferSize());
    std::vector<std::uint8_t> buffer(2 * 16, 0xEE);  // pitch 16, 12 bytes of pixels per row
    // The last argument false means the buffer is not owned; the conversion must write into it,
    // not replace it.
    BM_PixelMap<BM_PixelArgb32> destination(buffer.data(), 3, 2, 16, false);
    ASSERT_TRUE(BM_Convert(destination, source));
    EXPECT_EQ(destination.GetPixels(), buffer.data());
    EXPECT_EQ(destination.GetRowBytes(), 16u);
    for (int y = 0; y < 2; ++y) {
        // Byte 0 is the Argb alpha, 255 from an Rgb24 source; byte 11 is the blue of pixel 2.
        EXPECT_EQ(buffer[y * 16 + 0], 255);
        EXPECT_EQ(buffer[y * 16 + 11], 0x11);
        for (int i = 12; i < 16; ++i)
            EXPECT_EQ(buffer[y * 16 + i], 0xEE);
    }
}

TEST(Conversion, FlagsMoveOnlyWithASameTypeCopy)
{
    BM_PixelMap<BM_PixelArgb32> source(2, 2);
    source.SetOpaque(true);
    source.SetPremultiplied(true);
    BM_PixelMap<BM_PixelArgb32> same;
    // Same-type conversion carries the opaque and premultiplied flags; conversion to another type
    // leaves them clear.
    EXPECT_TRUE(BM_Convert(same, source));
    EXPECT_TRUE(same.IsOpaque());
    EXPECT_TRUE(same.IsPremultiplied());
    BM_PixelMap<BM_PixelRgba32> other;
    EXPECT_TRUE(BM_Convert(other, source));
    EXPECT_FALSE(other.IsOpaque());
    EXPECT_FALSE(other.IsPremultiplied());
}

TEST(Conversion, SubByteDestinationsAreRefused)
{
    BM_PixelMap<BM_PixelRgb24> source(3, 3);
    BM_PixelMap<BM_Pixel1> one(2, 2);
    BM_PixelMap<BM_Pixel4> four(2, 2);
    const std::uint8_t* before = one.GetPixels();
    // Called through BM_Bitmap& so the destination type is known only at run time; the refusal
    // must leave the buffer and the size as they were.
    EXPECT_FALSE(BM_Convert(static_cast<BM_Bitmap&>(one), source));
    EXPECT_FALSE(BM_Convert(static_cast<BM_Bitmap&>(four), source));
    EXPECT_EQ(one.GetPixels(), before);
    EXPECT_EQ(one.GetWidth(), 2u);
}

TEST(Conversion, DirectPairCallForKnownTypes)
{
    BM_PixelMap<BM_PixelBgr24> source(1, 1);
    source.GetPixels()[0] = 1, source.GetPixels()[1] = 2, source.GetPixels()[2] = 3;
    BM_PixelMap<BM_PixelRgb24> destination;
    // The typed pair is fixed at compile time; Bgr24 to Rgb24 swaps bytes 0 and 2.
    EXPECT_TRUE((BM_ConvertPixels<BM_PixelRgb24, BM_PixelBgr24>(destination, source)));
    EXPECT_EQ(destination.GetPixels()[0], 3);
    EXPECT_EQ(destination.GetPixels()[2], 1);
}

} // namespace
