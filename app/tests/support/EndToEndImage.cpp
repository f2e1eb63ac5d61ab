/*
 * Reads a binary PPM into width, height and packed RGB bytes, and gives back an empty image when
 * the header or the pixel data does not match.
 */
#include "EndToEndImage.h"

#include <fstream>

EndToEndImage EndToEndImage::Read(const std::string& path)
{
    EndToEndImage image;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    // Consumes the single whitespace byte after the maximum value, so the read starts at the first
    // pixel byte.
    in.get();
    if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0)
        return {};
    image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size()));
    if (!in)
        return {};
    return image;
}
