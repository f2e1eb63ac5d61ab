/*
 * Holds one frame's pixels in a contiguous byte vector and wraps them in a non-owning pixel map of
 * the matching format. Depth 16 selects RGBA16; any other depth becomes 32-bit ARGB.
 */
#include "Playback/MMX_FrameImage.h"

#include "Bitmap/BM_PixelMap.h"

#include <algorithm>

size_t MMX_FrameImage::RowBytesFor(int32_t width, int32_t depth)
{
    // Bits are rounded up to whole bytes: width 3 at depth 16 gives (48 + 7) / 8 = 6, and a
    // negative width gives 0.
    return (size_t(std::max(width, 0)) * size_t(depth) + 7) / 8;
}

MMX_FrameImage::MMX_FrameImage(int32_t width, int32_t height, int32_t depth)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_depth(depth == 16 ? 16 : 32),
      m_rowBytes(RowBytesFor(m_width, m_depth))
{
    m_pixels.resize(m_rowBytes * size_t(m_height));
    // The map points into m_pixels, which is never resized after this, so the pointer stays valid.
    if (m_depth == 16)
        m_map = std::make_unique<BM_PixelMap<BM_PixelRgba16>>(m_pixels.data(), uint32_t(m_width), uint32_t(m_height),
                                                              m_rowBytes, false);
    else
        m_map = std::make_unique<BM_PixelMap<BM_PixelArgb32>>(m_pixels.data(), uint32_t(m_width), uint32_t(m_height),
                                                              m_rowBytes, false);
}

MMX_FrameImage::~MMX_FrameImage() = default;

BM_PixelFormat MMX_FrameImage::GetFormat() const { return m_depth == 16 ? kBM_FormatRgba16 : kBM_FormatArgb32; }
