#pragma once

#include "Bitmap/BM_PixelTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class BM_Bitmap;

// One frame of the playback cache in the cache's own pixel format: 16-bit
// RGBA at depth 16, ARGB 32-bit otherwise. Rows follow each other without
// padding, so a cache blob and the pixel block are the same bytes and the
// window side can wrap the block as an image without copying it.
class MMX_FrameImage {
public:
    MMX_FrameImage(int32_t width, int32_t height, int32_t depth);
    ~MMX_FrameImage();
    MMX_FrameImage(const MMX_FrameImage&) = delete;
    MMX_FrameImage& operator=(const MMX_FrameImage&) = delete;

    uint8_t* GetPixels() { return m_pixels.data(); }
    const uint8_t* GetPixels() const { return m_pixels.data(); }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetDepth() const { return m_depth; }
    size_t GetRowBytes() const { return m_rowBytes; }
    // Row bytes × height: the size of one cache blob.
    size_t GetByteCount() const { return m_pixels.size(); }
    BM_PixelFormat GetFormat() const;
    // A pixel map over the block (it does not own the pixels).
    BM_Bitmap& GetPixelMap() { return *m_map; }

    // Whole bytes per row, rounded up.
    static size_t RowBytesFor(int32_t width, int32_t depth);

private:
    int32_t m_width;
    int32_t m_height;
    int32_t m_depth;
    size_t m_rowBytes;
    std::vector<uint8_t> m_pixels;
    std::unique_ptr<BM_Bitmap> m_map;
};
