/*
 * Test versions of the image constructors. BM_NSImageWithSize makes an image that has a size but
 * no pixels. Thumbnail_ImageFromRgba32 copies RGBA rows into the given image, or into a new one
 * when it is null, and counts each install.
 */
#include "TestThumbnailImages.h"

#include "Images/BM_NSImage.h"

#include <cstring>

NSImageRef BM_NSImageWithSize(float width, float height)
{
    return new TestThumbnailImage(uint32_t(width), uint32_t(height));
}

NSImageRef Thumbnail_ImageFromRgba32(NSImageRef image, const void* pixels, std::size_t byteCount, std::uint32_t width,
                                     std::uint32_t height, std::size_t rowBytes)
{
    auto* target = static_cast<TestThumbnailImage*>(image);
    if (!target)
        target = new TestThumbnailImage(width, height);
    target->width = width;
    target->height = height;
    target->rgba.assign(size_t(width) * height * 4, 0);
    const auto* source = static_cast<const uint8_t*>(pixels);
    // Only rows that lie wholly inside byteCount are copied, and later rows stay zero. With
    // rowBytes 16 and byteCount 40, rows 0 and 1 fit (16 and 32 bytes), while row 2 would need 48.
    for (uint32_t y = 0; y < height && (y + 1) * rowBytes <= byteCount; ++y)
        std::memcpy(&target->rgba[size_t(y) * width * 4], source + y * rowBytes, size_t(width) * 4);
    ++target->installs;
    return target;
}
