#pragma once

// Thumbnail images for engine tests (BM_NSImage.h's BM_NSImageWithSize and
// Thumbnail_ImageFromRgba32): an image is its size and, once a thumbnail
// was installed, its RGBA pixels.

#include "Images/NSImageRef.h"

#include <cstdint>
#include <vector>

class TestThumbnailImage : public NSImageObject {
public:
    TestThumbnailImage(uint32_t w, uint32_t h) : width(w), height(h) {}
    uint32_t width, height;
    // Top row first; empty until a bitmap was installed.
    std::vector<uint8_t> rgba;
    // How many bitmaps were installed into this image.
    int installs = 0;
};

inline const TestThumbnailImage* TestThumbnailImage_of(NSImageRef image)
{
    return static_cast<const TestThumbnailImage*>(image);
}
