#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A screenshot in binary PPM, as ImageMagick's import writes it; empty
// (width 0) when the file is missing or not such a picture.
class EndToEndImage {
public:
    static EndToEndImage Read(const std::string& path);

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // The red, green and blue of the pixel at (x, y).
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};
