#pragma once

// Sound files made by FFmpeg's own program and read back by it, apart from
// our decoder, and the sound cell's wave form drawn on a Cairo picture and
// compared with what those samples call for.

#include "Bridge/DS_SoundCellData.h"
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline std::string SoundTestRun(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

inline std::string SoundTestQuote(const std::string& path) { return "'" + path + "'"; }

// What FFmpeg's own program makes of a sound file, apart from our decoder:
// its length from the samples at the file's rate, and the wave overview
// (every eighth frame at 11,025 Hz, each sample's high byte).
struct SoundTestDecode {
    int channels = 0;
    double seconds = 0;
    std::vector<int8_t> overview;
};

inline SoundTestDecode SoundTestDecodeFile(const std::string& path)
{
    SoundTestDecode decode;
    const std::string probe = SoundTestRun("ffprobe -v error -select_streams a:0 -show_entries "
                                           "stream=channels,sample_rate -of csv=p=0 " + SoundTestQuote(path));
    int rate = 0;
    if (std::sscanf(probe.c_str(), "%d,%d", &rate, &decode.channels) != 2 || rate <= 0 || decode.channels <= 0)
        return decode;
    const std::string ff = "ffmpeg -nostdin -hide_banner -loglevel error -i " + SoundTestQuote(path) + " -ac " +
                           std::to_string(decode.channels) + " -f s16le ";
    const std::string native = SoundTestRun(ff + "-");
    decode.seconds = double(native.size() / 2 / size_t(decode.channels)) / rate;
    const std::string low = SoundTestRun(ff + "-ar 11025 -");
    const size_t frames = low.size() / 2 / size_t(decode.channels);
    for (size_t f = 0; f < frames; f += 8)
        for (int c = 0; c < decode.channels; ++c) {
            const size_t at = (f * size_t(decode.channels) + size_t(c)) * 2;
            const auto sample = static_cast<int16_t>(uint8_t(low[at]) | uint8_t(low[at + 1]) << 8);
            decode.overview.push_back(static_cast<int8_t>(sample >> 8));
        }
    return decode;
}

struct SoundTestPoint {
    double x = 0;
    double y = 0;
};
using SoundTestTrace = std::vector<SoundTestPoint>;

// The traces a cell of `width` x `height` at (left, top) must show for the
// data, worked out from the independent decode: the centre lines first.
inline std::vector<SoundTestTrace> SoundTestExpected(const SoundTestDecode& decode, const _SoundCellData& data, double width,
                                             double height, double left, double top)
{
    const bool stereo = decode.channels > 1;
    const double centres[2] = {stereo ? left + std::floor(width / 4) : left + std::floor(width / 2),
                               left + 3 * std::floor(width / 4)};
    const int traces = stereo ? 2 : 1;
    std::vector<SoundTestTrace> expected;
    for (int t = 0; t < traces; ++t)
        expected.push_back({{centres[t], top}, {centres[t], top + height}});
    const double n = double(decode.overview.size() / size_t(decode.channels));
    const double d = decode.seconds;
    const double start = data.wave.startTime == -1.0 ? 0.0 : data.wave.startTime;
    const double end = data.wave.endTime == -1.0 ? d : data.wave.endTime;
    const double clipped = data.wave.clippedEndTime == -1.0 ? d : data.wave.clippedEndTime;
    if (n <= 0 || d <= 0 || !std::isfinite(start) || !std::isfinite(end) || !std::isfinite(clipped) || end <= start)
        return expected;
    auto index = [n, d](double seconds) { return static_cast<int64_t>(std::clamp(seconds * n / d, 0.0, n)); };
    const int64_t first = index(start);
    const int64_t last = index(clipped);
    if (first >= last)
        return expected;
    const double step = height / (end - start) * d / n;
    const int64_t count = std::min<int64_t>(last - first, static_cast<int64_t>(std::floor((height + 1) / step)));
    for (int t = 0; t < traces; ++t) {
        SoundTestTrace trace{{centres[t], top}};
        for (int64_t i = 0; i < count; ++i) {
            const int8_t s = decode.overview[size_t((first + i) * decode.channels + t)];
            trace.push_back({centres[t] - s * width / (stereo ? 512.0 : 256.0), top + double(i) * step});
        }
        expected.push_back(trace);
    }
    return expected;
}

// The cell drawn in black on white, without antialiasing.
class SoundTestPicture {
public:
    SoundTestPicture(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
    {
        cairo_t* context = cairo_create(m_surface);
        cairo_set_source_rgb(context, 1, 1, 1);
        cairo_paint(context);
        cairo_destroy(context);
    }
    ~SoundTestPicture() { cairo_surface_destroy(m_surface); }
    SoundTestPicture(const SoundTestPicture&) = delete;
    SoundTestPicture& operator=(const SoundTestPicture&) = delete;

    void Draw(const _SoundCellData& data, double width, double height, double left, double top)
    {
        cairo_t* context = cairo_create(m_surface);
        cairo_set_antialias(context, CAIRO_ANTIALIAS_NONE);
        DS_DopeSheetViewImpl_drawSoundWave(context, &data, width, height, left, top);
        cairo_destroy(context);
        cairo_surface_flush(m_surface);
    }
    int Width() const { return cairo_image_surface_get_width(m_surface); }
    int Height() const { return cairo_image_surface_get_height(m_surface); }
    bool Dark(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= Width() || y >= Height())
            return false;
        const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        uint32_t pixel = 0;
        std::memcpy(&pixel, row + 4 * x, 4);
        return (pixel & 0xff) < 128 && ((pixel >> 8) & 0xff) < 128 && ((pixel >> 16) & 0xff) < 128;
    }
    int DarkCount() const
    {
        int n = 0;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                n += Dark(x, y) ? 1 : 0;
        return n;
    }

private:
    cairo_surface_t* m_surface;
};

inline double SoundTestDistance(double px, double py, const SoundTestPoint& a, const SoundTestPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Every expected point has ink within a pixel, and all ink lies on the
// expected lines (or on the mitred tip of a corner).
inline void ExpectPictureShows(const SoundTestPicture& picture, const std::vector<SoundTestTrace>& expected,
                        const std::string& what)
{
    int missing = 0;
    for (const SoundTestTrace& trace : expected)
        for (const SoundTestPoint& p : trace) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = picture.Dark(int(std::floor(p.x)) + dx, int(std::floor(p.y)) + dy);
            missing += found ? 0 : 1;
        }
    EXPECT_EQ(missing, 0) << what << ": points without ink";
    int stray = 0;
    double farthest = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            if (!picture.Dark(x, y))
                continue;
            double nearest = 1e9;
            double corner = 1e9;
            for (const SoundTestTrace& trace : expected)
                for (size_t i = 0; i + 1 < trace.size(); ++i) {
                    nearest = std::min(nearest, SoundTestDistance(x + 0.5, y + 0.5, trace[i], trace[i + 1]));
                    corner = std::min(corner, std::hypot(x + 0.5 - trace[i + 1].x, y + 0.5 - trace[i + 1].y));
                }
            // The sharp corners of a trace are mitred: their tips reach up to
            // half the miter limit (10 line widths) past the point.
            if (nearest > 2.0 && corner > 5.5) {
                ++stray;
                farthest = std::max(farthest, nearest);
            }
        }
    EXPECT_EQ(stray, 0) << what << ": ink off the expected lines, up to " << farthest << " pixels away";
}


// A second of a 1 kHz tone at 44.1 kHz, louder on the left, as a WAV file.
inline bool SoundTestMakeTone(const std::string& path)
{
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                "'aevalsrc=0.9*sin(2*PI*1000*t)|0.4*sin(2*PI*1000*t+1):s=44100:d=1' -c:a pcm_s16le " +
                                SoundTestQuote(path);
    return std::system(command.c_str()) == 0;
}

