#pragma once

#include <cstdint>
#include <vector>

// One decoded picture of a movie, at the movie's picture size: 32-bit pixels
// in memory order blue, green, red, alpha (the window's native ARGB on a
// little-endian machine), rows following each other without padding.
struct MMX_MoviePicture {
    int32_t width = 0;
    int32_t height = 0;
    // From the start of the movie.
    double seconds = 0;
    std::vector<uint8_t> pixels;

    int32_t GetRowBytes() const { return width * 4; }
};
