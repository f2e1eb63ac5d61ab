/*
 * Keeps the buffer bookkeeping shared by every pixel map: the pixel memory and whether it is
 * owned, its byte size, width, height and row pitch. AttachSized is the one place that swaps
 * buffers. The copy, allocate, attach and adopt helpers prepare the new buffer, install it through
 * AttachSized and then set row bytes, which AttachSized leaves alone.
 */
#include "Bitmap/BM_Bitmap.h"

#include <cstring>

#include "Images/NSImageRef.h"

// A bufferSize of 0 leaves m_pixels null, so such a map reports IsEmpty.
BM_Bitmap::BM_Bitmap(std::size_t bufferSize, std::uint32_t width, std::uint32_t height)
    : m_pixels(bufferSize ? new std::uint8_t[bufferSize]() : nullptr),
      m_bufferSize(bufferSize),
      m_width(width),
      m_height(height)
{
}

BM_Bitmap::BM_Bitmap(void* pixels, std::size_t bufferSize, std::uint32_t width, std::uint32_t height, bool owns)
    : m_pixels(static_cast<std::uint8_t*>(pixels)),
      m_bufferSize(bufferSize),
      m_width(width),
      m_height(height),
      m_owns(owns)
{
}

BM_Bitmap::~BM_Bitmap()
{
    // The image still views the buffer: it decides when the memory goes.
    if (m_attachedImage) {
        BM_NSObjectRelease(m_attachedImage);
        return;
    }
    FreeBuffer();
}

void BM_Bitmap::FreeBuffer()
{
    if (m_owns)
        delete[] m_pixels;
    m_pixels = nullptr;
    // Resetting m_owns to true makes a freed map match a default-built one.
    m_owns = true;
    m_bufferSize = 0;
}

void BM_Bitmap::Clear()
{
    m_width = 0;
    m_height = 0;
    FreeBuffer();
}

void BM_Bitmap::SetSize(std::uint32_t width, std::uint32_t height)
{
    m_width = width;
    m_height = height;
}

void BM_Bitmap::AttachSized(void* pixels, std::size_t bufferSize, std::uint32_t width, std::uint32_t height,
                            bool owns)
{
    m_width = width;
    m_height = height;
    // The pointer test keeps a re-attach of the same buffer from deleting the memory it is about
    // to install.
    if (m_owns && m_pixels != pixels)
        delete[] m_pixels;
    m_pixels = static_cast<std::uint8_t*>(pixels);
    m_bufferSize = bufferSize;
    m_owns = owns;
}

void BM_Bitmap::AssignFrom(const BM_Bitmap& source)
{
    if (&source == this)
        return;
    // The copy is made before AttachSized frees the current buffer, so if new throws, this map
    // stays unchanged.
    std::uint8_t* copy = nullptr;
    if (source.m_pixels && source.m_bufferSize) {
        copy = new std::uint8_t[source.m_bufferSize];
        std::memcpy(copy, source.m_pixels, source.m_bufferSize);
    }
    AttachSized(copy, copy ? source.m_bufferSize : 0, source.m_width, source.m_height, true);
    m_opaque = source.m_opaque;
    m_premultiplied = source.m_premultiplied;
    m_rowBytes = source.m_rowBytes;
}

bool BM_Bitmap::AllocateRows(std::uint32_t width, std::uint32_t height, std::size_t rowBytes)
{
    if (!BM_IsSizeAllowed(rowBytes, height))
        return false;
    // Example: width 10 of a 24-bit map gives rowBytes 32 (30 rounded up to four), so height 5
    // needs 160 bytes.
    const std::size_t size = rowBytes * height;
    std::uint8_t* pixels = size ? new std::uint8_t[size]() : nullptr;
    AttachSized(pixels, size, width, height, true);
    m_rowBytes = rowBytes;
    return true;
}

bool BM_Bitmap::AttachRows(void* pixels, std::uint32_t width, std::uint32_t height, std::size_t rowBytes,
                           bool owns)
{
    if (!BM_IsSizeAllowed(rowBytes, height))
        return false;
    m_rowBytes = rowBytes;
    AttachSized(pixels, rowBytes * height, width, height, owns);
    return true;
}

void BM_Bitmap::AdoptFrom(BM_Bitmap& other)
{
    if (&other == this)
        return;
    AttachSized(other.m_pixels, other.m_bufferSize, other.m_width, other.m_height, other.m_owns);
    m_rowBytes = other.m_rowBytes;
    // Other is cleared without freeing, so the buffer ends up with a single holder and other looks
    // freshly built.
    other.m_pixels = nullptr;
    other.m_owns = true;
    other.m_width = 0;
    other.m_height = 0;
    other.m_bufferSize = 0;
    other.m_rowBytes = 0;
}
