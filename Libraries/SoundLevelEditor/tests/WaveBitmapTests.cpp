#include "Wave/SE_WaveBitmap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kWaveTestBlack = 0xFF000000u;
constexpr uint32_t kWaveTestGrey = 0xFF969696u;

// The rows painted in each column, and the pixels painted at all.
struct WaveTestImage {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;

    bool Painted(int32_t column, int32_t row) const { return rgba[(std::size_t(row) * width + column) * 4 + 3] != 0; }
    std::set<int32_t> Rows(int32_t column) const
    {
        std::set<int32_t> rows;
        for (int32_t row = 0; row < height; ++row)
            if (Painted(column, row))
                rows.insert(row);
        return rows;
    }
    std::set<std::pair<int32_t, int32_t>> Pixels() const
    {
        std::set<std::pair<int32_t, int32_t>> pixels;
        for (int32_t row = 0; row < height; ++row)
            for (int32_t column = 0; column < width; ++column)
                if (Painted(column, row))
                    pixels.insert({column, row});
        return pixels;
    }
};

WaveTestImage WaveTestDraw(const std::vector<int8_t>& points, bool stereo, float playTime, float pps, int32_t w,
                           int32_t h, float start = -1.0f, float stop = -1.0f, uint32_t color = kWaveTestBlack)
{
    WaveTestImage image{w, h, {}};
    SE_WavePen pen;
    SE_DrawWaveBitmap(SE_WaveOverview{points.data(), points.size(), stereo}, playTime, pps, w, h, start, stop, color,
                      image.rgba, pen);
    return image;
}

TEST(WaveBitmap, MonoRowsFollowTheSampleValues)
{
    // One point a pixel: 100 points over 1 s at 100 px/s.
    const struct {
        int8_t value;
        int32_t row;
    } cases[] = {{0, 50}, {127, 99}, {-128, 0}, {64, 75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.value));
        const WaveTestImage image = WaveTestDraw(std::vector<int8_t>(100, c.value), false, 1.0f, 100.0f, 100, 100);
        ASSERT_EQ(image.rgba.size(), 100u * 100 * 4);
        // From the centre line at column 0 to the first vertex, then flat.
        for (int32_t column = 1; column < 98; ++column)
            EXPECT_EQ(image.Rows(column), std::set<int32_t>{c.row}) << column;
        EXPECT_TRUE(image.Rows(99).empty()); // the last vertex is an end point
    }
}

TEST(WaveBitmap, StereoChannelsSitAroundAQuarterAndThreeQuarters)
{
    std::vector<int8_t> points;
    for (int i = 0; i < 100; ++i)
        points.insert(points.end(), {int8_t(127), int8_t(-128)});
    const WaveTestImage flat = WaveTestDraw(std::vector<int8_t>(200, 0), true, 1.0f, 100.0f, 100, 100);
    EXPECT_EQ(flat.Rows(40), (std::set<int32_t>{25, 75}));
    const WaveTestImage loud = WaveTestDraw(points, true, 1.0f, 100.0f, 100, 100);
    // Half the mono amplitude: 127 × 100 / 512 below 25, 128 × 100 / 512 above 75.
    EXPECT_EQ(loud.Rows(40), (std::set<int32_t>{49, 50}));
}

TEST(WaveBitmap, ColourBytesAreRedGreenBlueAlpha)
{
    const WaveTestImage image = WaveTestDraw(std::vector<int8_t>(100, 0), false, 1.0f, 100.0f, 100, 100, -1.0f, -1.0f,
                                             kWaveTestGrey);
    const uint8_t* pixel = &image.rgba[(50 * 100 + 10) * 4];
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{0x96, 0x96, 0x96, 0xFF}));
    const uint8_t* clear = &image.rgba[(49 * 100 + 10) * 4];
    EXPECT_EQ(std::vector<uint8_t>(clear, clear + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(SE_WavePixelWord(0x11223344u) & 0xff, 0x44u);
}

TEST(WaveBitmap, AnOddFirstIndexStartsOnTheNextEvenPoint)
{
    // Point 7 is high, point 8 low: drawing from point 7 starts with 8.
    std::vector<int8_t> points(100, 0);
    points[7] = 127;
    points[8] = -128;
    const WaveTestImage image = WaveTestDraw(points, false, 1.0f, 100.0f, 100, 100, 0.07f);
    const std::set<int32_t> first = image.Rows(0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(*first.begin(), 0);    // the run up to point 8's row 0
    EXPECT_EQ(*first.rbegin(), 50);  // from the centre line
    for (int32_t column = 0; column < 100; ++column)
        EXPECT_EQ(image.Rows(column).count(99), 0u) << column; // point 7 never drawn
}

TEST(WaveBitmap, VerticalRunsFillTheColumnUpToTheTarget)
{
    std::vector<uint32_t> bitmap(10 * 10, 0);
    SE_WavePen pen{3, 2};
    SE_BmLineToPoint(bitmap.data(), 10, 10, 3, 7, 1, pen);
    std::set<int32_t> rows;
    for (int32_t i = 0; i < 100; ++i)
        if (bitmap[i]) {
            EXPECT_EQ(i % 10, 3);
            rows.insert(i / 10);
        }
    EXPECT_EQ(rows, (std::set<int32_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(pen.x, 3);
    EXPECT_EQ(pen.y, 7);
}

TEST(WaveBitmap, LinesAreClippedToTheBitmap)
{
    const struct {
        const char* name;
        SE_WavePen from;
        int32_t x, y;
        std::set<std::pair<int32_t, int32_t>> pixels;
    } cases[] = {
        {"down past the last row", {1, 2}, 1, 9, {{1, 2}, {1, 3}}},
        {"right past the last column", {2, 1}, 40, 1, {{2, 1}, {3, 1}}},
        {"from far left", {-1000, 0}, 2, 0, {{0, 0}, {1, 0}}},
        {"up from below", {0, 1000}, 0, 0, {{0, 1}, {0, 2}, {0, 3}}},
        {"diagonal", {0, 0}, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 4 × 4 words inside a guard band that must stay untouched.
        std::vector<uint32_t> memory(16 + 32, 0);
        uint32_t* bitmap = memory.data() + 16;
        SE_WavePen pen = c.from;
        SE_BmLineToPoint(bitmap, 4, 4, c.x, c.y, 7, pen);
        std::set<std::pair<int32_t, int32_t>> pixels;
        for (int32_t i = 0; i < 16; ++i)
            if (bitmap[i])
                pixels.insert({i % 4, i / 4});
        EXPECT_EQ(pixels, c.pixels);
        for (int32_t i = 0; i < 16; ++i)
            EXPECT_EQ(memory[i] | memory[32 + i], 0u) << i;
    }
}

// At 0.1 px a point the last vertices fall on column w itself: no vertical
// run between them reaches the next row's first pixel (nor, on the bottom
// row, the memory past the bitmap).
TEST(WaveBitmap, DenseVerticesStayInsideTheLastColumn)
{
    std::vector<int8_t> points(1000, 0);
    for (std::size_t i = 100; i < 110; ++i)
        points[i] = int8_t(i % 4 < 2 ? 127 : -128);
    const WaveTestImage image = WaveTestDraw(points, false, 1.0f, 100.0f, 10, 100);
    ASSERT_EQ(image.rgba.size(), 10u * 100 * 4);
    EXPECT_EQ(image.Rows(0), std::set<int32_t>{50});
    // The line to the first vertex on column 10 (point 100, 127) ends the
    // pass inside column 9.
    const std::set<int32_t> last = image.Rows(9);
    EXPECT_EQ(*last.begin(), 50);
    EXPECT_EQ(*last.rbegin(), 98);
    // With pxPerPoint = 0.5 and w = 10 at most 22 points are used, so the
    // flat line ends on column 9.
    const WaveTestImage half = WaveTestDraw(std::vector<int8_t>(200, 0), false, 1.0f, 100.0f, 10, 10);
    EXPECT_EQ(half.Pixels().size(), 10u);
}

TEST(WaveBitmap, NothingIsDrawnForAnEmptySpanOrAZeroScale)
{
    const std::vector<int8_t> points(100, 10);
    const struct {
        const char* name;
        float playTime, pps;
        int32_t w, h;
        float start, stop;
    } cases[] = {
        {"start at the end", 1.0f, 100.0f, 10, 10, 1.0f, -1.0f},
        {"start after stop", 1.0f, 100.0f, 10, 10, 0.5f, 0.2f},
        {"zero play time", 0.0f, 100.0f, 10, 10, -1.0f, -1.0f},
        {"zero pixels a second", 1.0f, 0.0f, 10, 10, -1.0f, -1.0f},
        {"no width", 1.0f, 100.0f, 0, 10, -1.0f, -1.0f},
        {"negative height", 1.0f, 100.0f, 10, -4, -1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgba(3, 1);
        SE_WavePen pen;
        EXPECT_FALSE(SE_DrawWaveBitmap(SE_WaveOverview{points.data(), points.size(), false}, c.playTime, c.pps, c.w,
                                       c.h, c.start, c.stop, kWaveTestBlack, rgba, pen));
        EXPECT_TRUE(rgba.empty());
    }
    // A start before the sound other than -1.0 draws from its first point.
    const WaveTestImage early = WaveTestDraw(points, false, 1.0f, 10.0f, 10, 10, -0.5f);
    EXPECT_EQ(early.Pixels(), WaveTestDraw(points, false, 1.0f, 10.0f, 10, 10).Pixels());
    // A stop past the sound ends with its last point.
    EXPECT_EQ(WaveTestDraw(points, false, 1.0f, 10.0f, 10, 10, -1.0f, 5.0f).Pixels(), early.Pixels());
}

} // namespace
