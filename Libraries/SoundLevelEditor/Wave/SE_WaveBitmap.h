#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The sound-level editor's waveform rasteriser. A span of a sound is reduced
// to a polyline through every second point of the sound's 8-bit wave
// overview and drawn with a fixed-point line routine into a bitmap of
// width × height pixels, four bytes each (red, green, blue, alpha: not
// premultiplied), row 0 at the top. The views draw that bitmap as an image;
// nothing here knows of a window, so any argument can be fed to it.

// Where the next line starts.
struct SE_WavePen {
    int32_t x = 0;
    int32_t y = 0;
};

// One sound's wave overview: signed points spread evenly over the whole
// sound, interleaved first channel then second for two channels. Borrowed.
struct SE_WaveOverview {
    const int8_t* bytes = nullptr;
    std::size_t size = 0;
    bool twoChannels = false;

    std::size_t PointCount() const { return twoChannels ? size / 2 : size; }
};

// The pixel word of a colour given as 0xAABBGGRR: its bytes in memory are
// red, green, blue, alpha whatever the machine's byte order.
uint32_t SE_WavePixelWord(uint32_t color);

// A one-pixel line from the pen to (x, y), the end point itself left out,
// into the width × height words of `bitmap`; pixels outside the bitmap are
// skipped. The pen then stands on (x, y).
void SE_BmLineToPoint(uint32_t* bitmap, int32_t width, int32_t height, int32_t x, int32_t y, uint32_t word,
                      SE_WavePen& pen);

// Draws the span [startTime, stopTime] seconds of a sound that plays for
// `playTime` seconds, at `pixPerSec` pixels a second, into `rgba`, which
// becomes width × height × 4 bytes, all clear but the wave. -1.0 as start or
// stop stands for the sound's start or end. False, with `rgba` empty, when
// nothing is to be drawn: no overview, an empty span, a play time or a
// scale that is 0 or not finite, or a bitmap without pixels.
bool SE_DrawWaveBitmap(const SE_WaveOverview& overview, float playTime, float pixPerSec, int32_t width,
                       int32_t height, float startTime, float stopTime, uint32_t color, std::vector<uint8_t>& rgba,
                       SE_WavePen& pen);
