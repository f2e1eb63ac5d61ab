// The tracer reads imported pixels: whatever the map's size, row bytes,
// buffer or the region asked for, it stays inside the buffers it is given.
// Buffers here are exactly as large as the maps say, so that the sanitizer
// build sees any step outside.

#include "support/TracingTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

void ExpectSoundStrokes(const TracedStrokes& strokes, int32_t w, int32_t h)
{
    for (const auto& s : strokes) {
        const auto& p = s->path;
        ASSERT_GE(p.points.size(), 2u);
        ASSERT_LE(p.points.size(), GR_StrokeData::kMaxStoredPoints);
        ASSERT_EQ(p.anchors.size(), p.points.size());
        for (size_t i = 0; i < p.anchors.size(); ++i)
            ASSERT_EQ(p.anchors[i], i);
        for (const UT_Point2f& q : p.points) {
            ASSERT_GE(q.x, 0.0f);
            ASSERT_GE(q.y, 0.0f);
            ASSERT_LE(q.x, float(w));
            ASSERT_LE(q.y, float(h));
        }
    }
}

template <class Pixel>
struct AttachedMap {
    AttachedMap(uint32_t w, uint32_t h, size_t rowBytes, std::mt19937& rng) : bytes(rowBytes * h)
    {
        std::uniform_int_distribution<int> byte(0, 255), coin(0, 2);
        for (uint8_t& b : bytes)
            b = coin(rng) == 0 ? 0 : uint8_t(byte(rng));
        map.Attach(bytes.empty() ? nullptr : bytes.data(), w, h, rowBytes, false);
    }
    std::vector<uint8_t> bytes;
    BM_PixelMap<Pixel> map;
};

} // namespace

TEST(BitmapTracingHostile, OddSizesRowBytesAndRegions)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> size(0, 13), extra(-3, 3), coord(-6, 20), pick(0, 9);
    const int32_t extremes[] = {INT32_MIN, -1, 0, 1, 2, 3, INT32_MAX - 2, INT32_MAX};
    TracingColours colours;
    for (int round = 0; round < 3000; ++round) {
        const uint32_t w = uint32_t(size(rng)), h = uint32_t(size(rng));
        const bool bits = round % 2 == 1;
        const size_t natural = bits ? (w + 7) / 8 : w;
        const size_t rowBytes = size_t(std::max<int>(0, int(natural) + extra(rng)));
        std::vector<GR_StrokeData*> raw;
        if (bits) {
            AttachedMap<BM_Pixel1> src(w, h, rowBytes, rng);
            GR_Bitmap2Vector<BM_Pixel1> tracer(&src.map);
            tracer.Vectorize(raw, colours.list);
        } else {
            AttachedMap<BM_PixelGray8> src(w, h, rowBytes, rng);
            int32_t region[4];
            for (int32_t& v : region)
                v = pick(rng) == 0 ? extremes[size_t(pick(rng)) % 8] : coord(rng);
            // A mark map of any size, the tool's own or a stale one.
            BM_PixelMap<BM_Pixel2> marks(uint32_t(size(rng)), uint32_t(size(rng)));
            GR_Bitmap2Vector<BM_PixelGray8> tracer(&src.map, &marks, region);
            tracer.Vectorize(raw, colours.list);
            for (int k = 0; k < 4; ++k)
                ASSERT_GE(tracer.Region()[k], 0);
        }
        const TracedStrokes strokes = Owned(raw);
        ExpectSoundStrokes(strokes, int32_t(w), int32_t(h));
    }
}

TEST(BitmapTracingHostile, TinyAndEmptyMaps)
{
    TracingColours colours;
    // Up to four pixels the two-pixel frame covers everything.
    for (uint32_t w = 0; w <= 4; ++w)
        for (uint32_t h = 0; h <= 6; ++h) {
            std::vector<std::string> rows(h, std::string(w, '#'));
            auto bits = BitRaster(rows);
            EXPECT_TRUE(TraceWhole(bits).empty());
            auto grey = GreyRaster(rows);
            BM_PixelMap<BM_Pixel2> marks;
            EXPECT_TRUE(TraceGrey(grey, marks, 0, 0, int32_t(w) - 1, int32_t(h) - 1).empty());
            // Everything lies in the frame and is cleared.
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    EXPECT_EQ(*grey.GetPixelAddress(x, y), 0);
        }
    // A region wholly outside the map writes nothing.
    auto grey = GreyRaster(std::vector<std::string>(8, std::string(8, '#')));
    BM_PixelMap<BM_Pixel2> marks;
    EXPECT_TRUE(TraceGrey(grey, marks, 40, 40, 50, 50).empty());
    EXPECT_TRUE(TraceGrey(grey, marks, 3, 30, 5, 40).empty());
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(*grey.GetPixelAddress(x, y), 255);

    // A map claiming far more columns than its rows hold: the mark map
    // follows the buffer, not the claim.
    std::vector<uint8_t> narrow(8 * 10, 255);
    BM_PixelMap<BM_PixelGray8> wide;
    ASSERT_TRUE(wide.Attach(narrow.data(), 60000, 10, 8, false));
    BM_PixelMap<BM_Pixel2> wideMarks;
    const TracedStrokes fromWide = TraceGrey(wide, wideMarks, 0, 0, 59999, 9);
    EXPECT_EQ(fromWide.size(), 1u);
    EXPECT_EQ(wideMarks.GetWidth(), 8u);
    EXPECT_EQ(wideMarks.GetHeight(), 10u);

    BM_PixelMap<BM_Pixel1> none;
    EXPECT_TRUE(TraceWhole(none).empty());
    std::vector<GR_StrokeData*> raw;
    GR_Bitmap2Vector<BM_Pixel1> nothing(nullptr);
    nothing.Vectorize(raw, colours.list);
    EXPECT_TRUE(raw.empty());
}

TEST(BitmapTracingHostile, MixedGreyValuesEndTheirWalks)
{
    // Different non-zero bytes side by side start walks between pixels of
    // one class; they must still end and stay inside.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 3);
    TracingColours colours;
    for (int round = 0; round < 200; ++round) {
        BM_PixelMap<BM_PixelGray8> grey(23, 17);
        for (uint32_t y = 0; y < 17; ++y)
            for (uint32_t x = 0; x < 23; ++x)
                *grey.GetPixelAddress(x, y) = uint8_t(byte(rng) * 60);
        BM_PixelMap<BM_Pixel2> marks;
        const TracedStrokes s = TraceGrey(grey, marks, 1, 1, 21, 15);
        ExpectSoundStrokes(s, 23, 17);
    }
}
