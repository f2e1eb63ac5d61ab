#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Pixel memory behind off-screen drawing. It only sizes and owns the block;
// what the pixels mean is up to its user.
class GR_PixelBuffer
{
public:
    GR_PixelBuffer() = default;
    GR_PixelBuffer(const GR_PixelBuffer&) = delete;
    GR_PixelBuffer& operator=(const GR_PixelBuffer&) = delete;
    ~GR_PixelBuffer() { Free(); }

    // Sizes the buffer for width x height pixels of `depth` bits, reusing a
    // block that is large enough unless `force` is set. On failure nothing
    // changes (the previous block, size and capacity stay) and false is
    // answered.
    bool Allocate(uint32_t width, uint32_t height, uint32_t depth, int32_t force);
    // Releases the block; the capacity is kept.
    void Free();

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    uint8_t* Pixels() const { return m_pixels; }
    uint32_t BytesPerRow() const { return m_bytesPerRow; }
    uint32_t Depth() const { return m_depth; }
    uint32_t Capacity() const { return m_capacity; }
    int32_t InUse() const { return m_inUse; }
    void SetInUse(int32_t inUse) { m_inUse = inUse; }

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint8_t* m_pixels = nullptr;
    uint32_t m_bytesPerRow = 0;
    uint32_t m_depth = 0;
    uint32_t m_capacity = 0;
    int32_t m_inUse = 0;
};

// Buffers lent out to off-screen drawing and kept, with their memory, for
// the next borrower. The canvas class keeps one for the whole process.
class GR_PixelBufferPool
{
public:
    // A free buffer (the largest free one), or a new one when all are lent.
    GR_PixelBuffer* Acquire();
    void Release(GR_PixelBuffer* buffer);

    size_t Count() const { return m_buffers.size(); }
    GR_PixelBuffer* At(size_t i) const { return m_buffers[i].get(); }

    static GR_PixelBufferPool& Scratch();

private:
    std::vector<std::unique_ptr<GR_PixelBuffer>> m_buffers;
};
