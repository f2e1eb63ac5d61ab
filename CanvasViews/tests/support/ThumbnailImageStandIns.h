#pragma once

// The window-system images of the thumbnails, for engine tests: an image
// is its size and, once a thumbnail was installed, its RGBA pixels.

#include "Images/NSImageRef.h"

#include <cstdint>
#include <vector>

class ThumbnailTestImage : public NSImageObject {
public:
    ThumbnailTestImage(uint32_t w, uint32_t h) : width(w), height(h) {}
    uint32_t width, height;
    // Top row first; empty until a bitmap was installed.
    std::vector<uint8_t> rgba;
    // How many bitmaps were installed into this image.
    int installs = 0;
};

inline const ThumbnailTestImage* ThumbnailTestImage_of(NSImageRef image)
{
    return static_cast<const ThumbnailTestImage*>(image);
}
