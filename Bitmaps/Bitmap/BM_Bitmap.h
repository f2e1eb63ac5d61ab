#pragma once

#include <cstddef>
#include <cstdint>

#include "Bitmap/BM_PixelTypes.h"

class NSImageObject;

// The largest buffer a pixel map describes. Sizes are computed in 64 bits and
// checked against it, so that a crafted or huge width x height can neither
// wrap into a small buffer nor ask for an unbounded one.
inline constexpr std::uint64_t kBM_MaxBufferSize = std::uint64_t(1) << 30;

// Bytes per row for `width` pixels of `bitsPerPixel`: whole bytes rounded up
// to a multiple of four.
constexpr std::uint64_t BM_RowBytes(std::uint32_t width, unsigned bitsPerPixel)
{
    return ((std::uint64_t(width) * bitsPerPixel + 7) / 8 + 3) & ~std::uint64_t(3);
}

// True when height rows of rowBytes stay within kBM_MaxBufferSize.
constexpr bool BM_IsSizeAllowed(std::uint64_t rowBytes, std::uint32_t height)
{
    return rowBytes <= kBM_MaxBufferSize && (height == 0 || rowBytes * height <= kBM_MaxBufferSize);
}

// The abstract bitmap: a pixel buffer with its size, pitch and flags. Every
// pixel format implements it once (BM_PixelMap<T>). Rows run top to bottom,
// padded to a multiple of four bytes when the map computes its own pitch.
//
// Operations that would describe more than kBM_MaxBufferSize bytes refuse:
// they answer false and leave the map as it was.
class BM_Bitmap {
public:
    virtual ~BM_Bitmap();

    virtual BM_Bitmap* Clone() const = 0;
    virtual unsigned BitsPerPixel() const = 0;
    // Empties the map; row bytes and the flags keep their values.
    virtual void Clear();
    // Takes a buffer whose rows follow the row-bytes rule.
    virtual bool Attach(void* pixels, std::uint32_t width, std::uint32_t height, bool owns) = 0;
    virtual bool Attach(void* pixels, std::uint32_t width, std::uint32_t height, std::size_t rowBytes,
                        bool owns) = 0;
    // Replaces the buffer with a new zeroed one (none when it would be empty).
    virtual bool Allocate(std::uint32_t width, std::uint32_t height) = 0;
    // The map's pixel format (its dynamic type).
    virtual BM_PixelFormat GetPixelFormat() const = 0;

    std::uint8_t* GetPixels() { return m_pixels; }
    const std::uint8_t* GetPixels() const { return m_pixels; }
    std::size_t GetBufferSize() const { return m_bufferSize; }
    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    std::size_t GetRowBytes() const { return m_rowBytes; }
    bool OwnsBuffer() const { return m_owns; }
    bool IsEmpty() const { return m_pixels == nullptr; }

    bool IsOpaque() const { return m_opaque; }
    void SetOpaque(bool opaque) { m_opaque = opaque; }
    bool IsPremultiplied() const { return m_premultiplied; }
    void SetPremultiplied(bool premultiplied) { m_premultiplied = premultiplied; }

    // An image of the window system that views this map's buffer. Once set,
    // destroying the map releases the image and leaves the buffer alone.
    NSImageObject* GetAttachedImage() const { return m_attachedImage; }
    void SetAttachedImage(NSImageObject* image) { m_attachedImage = image; }

    // Stores width and height only.
    void SetSize(std::uint32_t width, std::uint32_t height);
    // Installs a buffer without touching row bytes.
    void AttachSized(void* pixels, std::size_t bufferSize, std::uint32_t width, std::uint32_t height, bool owns);

    // The byte that holds pixel (x, y); for 1-, 2- and 4-bit maps the byte
    // that holds the pixel among its neighbours.
    std::uint8_t* GetPixelAddress(std::uint32_t x, std::uint32_t y)
    {
        return m_pixels + std::size_t(y) * m_rowBytes + std::size_t(x) * BitsPerPixel() / 8;
    }
    const std::uint8_t* GetPixelAddress(std::uint32_t x, std::uint32_t y) const
    {
        return m_pixels + std::size_t(y) * m_rowBytes + std::size_t(x) * BitsPerPixel() / 8;
    }

protected:
    BM_Bitmap() = default;
    // Allocates bufferSize zeroed bytes (none when 0).
    BM_Bitmap(std::size_t bufferSize, std::uint32_t width, std::uint32_t height);
    BM_Bitmap(void* pixels, std::size_t bufferSize, std::uint32_t width, std::uint32_t height, bool owns);
    BM_Bitmap(const BM_Bitmap&) = delete;
    BM_Bitmap& operator=(const BM_Bitmap&) = delete;

    // The deep copy of assignment: buffer, size and flags, never the image.
    void AssignFrom(const BM_Bitmap& source);
    // Allocates a zeroed buffer of height x rowBytes and installs it.
    bool AllocateRows(std::uint32_t width, std::uint32_t height, std::size_t rowBytes);
    bool AttachRows(void* pixels, std::uint32_t width, std::uint32_t height, std::size_t rowBytes, bool owns);
    // Takes the buffer of `other` and leaves it empty.
    void AdoptFrom(BM_Bitmap& other);
    void FreeBuffer();

    std::uint8_t* m_pixels = nullptr;
    std::size_t m_bufferSize = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    bool m_owns = true;
    std::size_t m_rowBytes = 0;
    bool m_opaque = false;
    bool m_premultiplied = false;
    NSImageObject* m_attachedImage = nullptr;
};
