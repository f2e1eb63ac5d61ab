/*
 * Turns a span of a sound's wave overview into an RGBA bitmap. SE_DrawWaveBitmap checks its
 * arguments, maps the span's seconds to point indices and sizes the bitmap. DrawWaveChannel scales
 * every second point to a row and a clamped column, and SE_BmLineToPoint joins those vertices. The
 * caller's pen links each line to the previous one and is left on the last vertex drawn.
 */
#include "Wave/SE_WaveBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A bitmap larger than this is a caller's mistake, not a view's segment.
constexpr int64_t kWaveBitmapMaxPixels = int64_t(1) << 26;

// The truncation of a float made an index in [0, limit]; NaN counts as 0.
int64_t WaveIndexWithin(float value, int64_t limit)
{
    // Written as !(value > 0) so that NaN, which fails every comparison, lands on 0 with the
    // negatives; the upper clamp keeps the cast from overflowing.
    if (!(value > 0))
        return 0;
    if (value >= float(limit))
        return limit;
    return static_cast<int64_t>(value);
}

void DrawWaveChannel(uint32_t* pixels, int32_t width, int32_t height, const int8_t* cursor, int64_t n, int stride,
                     float scale, int32_t centre, float pxPerPoint, uint32_t word, SE_WavePen& pen)
{
    // Each channel restarts its polyline from the left edge at its own centre row, so the second
    // channel never joins the first one's last vertex.
    pen = SE_WavePen{0, centre};
    for (int64_t j = 0; j < n; j += 2) {
        const float value = float(cursor[j * stride]);
        // In mono at height 200 the scale is 0.78125 and the centre is 100, so point 127 maps to
        // row 199 and point -128 to row 0.
        const int32_t row = static_cast<int32_t>(value * scale + float(centre));
        const int64_t column = WaveIndexWithin(pxPerPoint * float(j), width);
        SE_BmLineToPoint(pixels, width, height, static_cast<int32_t>(column), row, word, pen);
        // The line reaching column w ends the pass: further vertices there
        // would only draw vertical runs outside the bitmap's columns.
        if (column >= width)
            break;
    }
}

} // namespace

uint32_t SE_WavePixelWord(uint32_t color)
{
    // Splitting the colour by shifts and copying the bytes fixes their order in memory; returning
    // color unchanged would give that order only on a little-endian machine.
    const uint8_t bytes[4] = {uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24)};
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void SE_BmLineToPoint(uint32_t* bitmap, int32_t width, int32_t height, int32_t x, int32_t y, uint32_t word,
                      SE_WavePen& pen)
{
    const int64_t x0 = pen.x, y0 = pen.y;
    pen = SE_WavePen{x, y};
    if (!bitmap || width <= 0 || height <= 0)
        return;
    const int64_t dx = int64_t(x) - x0, dy = int64_t(y) - y0;
    const bool steep = std::llabs(dy) > std::llabs(dx);
    const int64_t major = steep ? dy : dx;
    const int64_t minor = steep ? dx : dy;
    const int64_t step = major >= 0 ? 1 : -1;
    const int64_t length = std::llabs(major);
    // Slope is 16.16 fixed point. For dx 4 and dy 2 it is 32768, and steps 0 to 3 give minor
    // offsets 0, 0, 1, 1, with the end point left out.
    const int64_t slope = length == 0 ? 0 : (minor * 65536) / length;
    // Only the steps whose major coordinate lies inside the bitmap can
    // plot anything: the loop is bounded by the bitmap, not by the line.
    const int64_t origin = steep ? y0 : x0;
    const int64_t extent = steep ? height : width;
    int64_t first = 0, last = length; // steps k in [first, last)
    // For example, a line from x0 = -5 running rightwards across a width of 10 runs only steps 5
    // to 14, which are columns 0 to 9.
    if (step > 0) {
        first = std::max<int64_t>(first, -origin);
        last = std::min<int64_t>(last, extent - origin);
    } else {
        first = std::max<int64_t>(first, origin - (extent - 1));
        last = std::min<int64_t>(last, origin + 1);
    }
    for (int64_t k = first; k < last; ++k) {
        const int64_t i = k * step;
        const int64_t offset = (slope * k) >> 16;
        const int64_t row = steep ? y0 + i : y0 + offset;
        const int64_t column = steep ? x0 + offset : x0 + i;
        if (row < 0 || row >= height || column < 0 || column >= width)
            continue;
        bitmap[row * width + column] = word;
    }
}

bool SE_DrawWaveBitmap(const SE_WaveOverview& overview, float playTime, float pixPerSec, int32_t width,
                       int32_t height, float startTime, float stopTime, uint32_t color, std::vector<uint8_t>& rgba,
                       SE_WavePen& pen)
{
    rgba.clear();
    if (!overview.bytes || width <= 0 || height <= 0 || int64_t(width) * height > kWaveBitmapMaxPixels)
        return false;
    if (!(playTime > 0) || !std::isfinite(playTime) || !(pixPerSec > 0) || !std::isfinite(pixPerSec))
        return false;
    const int64_t count = static_cast<int64_t>(overview.PointCount());
    if (count <= 0)
        return false;
    int64_t i0 = startTime == -1.0f ? 0 : WaveIndexWithin(startTime * float(count) / playTime, count);
    const int64_t i1 = stopTime == -1.0f ? count : WaveIndexWithin(stopTime * float(count) / playTime, count);
    // Segments drawn apart pick the same points when the phase is even.
    i0 += i0 % 2;
    const float pxPerPoint = pixPerSec * playTime / float(count);
    if (i0 >= i1 || !(pxPerPoint > 0) || !std::isfinite(pxPerPoint))
        return false;
    // Enough points for width + 1 pixels, so the polyline reaches column width and the break in
    // DrawWaveChannel ends it; at 0.5 pixel a point and a width of 1000, that is 2002 points.
    const float fitting = (float(width) + 1.0f) / pxPerPoint;
    const int64_t n = std::min<int64_t>(i1 - i0, WaveIndexWithin(fitting, count));
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    auto* pixels = reinterpret_cast<uint32_t*>(rgba.data());
    const uint32_t word = SE_WavePixelWord(color);
    if (!overview.twoChannels) {
        DrawWaveChannel(pixels, width, height, overview.bytes + i0, n, 1, float(height) / 256.0f, height >> 1,
                        pxPerPoint, word, pen);
    } else {
        const int8_t* cursor = overview.bytes + 2 * i0;
        // Stereo halves the scale and centres the channels on a quarter and three quarters of the
        // height. At height 200 that is rows 50 and 150, each channel within a band of about 100
        // rows.
        const float scale = float(height) / 512.0f;
        DrawWaveChannel(pixels, width, height, cursor, n, 2, scale, height >> 2, pxPerPoint, word, pen);
        DrawWaveChannel(pixels, width, height, cursor + 1, n, 2, scale, 3 * (height >> 2), pxPerPoint, word, pen);
    }
    return true;
}
