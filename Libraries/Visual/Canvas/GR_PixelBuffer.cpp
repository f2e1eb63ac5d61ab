/*
 * Sizes and owns pixel blocks, and lends buffers out through a pool that prefers a free buffer
 * with the most capacity and grows only when every buffer is lent.
 */
#include "Canvas/GR_PixelBuffer.h"

#include <limits>
#include <new>

bool GR_PixelBuffer::Allocate(uint32_t width, uint32_t height, uint32_t depth, int32_t force)
{
    const uint64_t channelBits = depth == 16 ? 4 : 8;
    const uint64_t channels = depth / channelBits;
    // Row bytes round width times depth bits up to whole bytes: width 3 at depth 24 gives (72 + 7)
    // >> 3 = 9, and at depth 16 (4 bits by 4 channels) gives 6.
    const uint64_t bytesPerRow = (uint64_t(width) * channelBits * channels + 7) >> 3;
    const uint64_t size = bytesPerRow * height;
    // The capacity is a 32-bit count: a larger block cannot be described.
    if (size > std::numeric_limits<uint32_t>::max())
        return false;

    if (force || m_capacity < size || !m_pixels) {
        // Allocate before freeing, so that a failure leaves the buffer as it
        // was instead of sized but without pixels.
        uint8_t* block = new (std::nothrow) uint8_t[size ? size : 1];
        if (!block)
            return false;
        delete[] m_pixels;
        m_pixels = block;
        m_capacity = static_cast<uint32_t>(size);
    }
    m_width = width;
    m_height = height;
    m_depth = depth;
    m_bytesPerRow = static_cast<uint32_t>(bytesPerRow);
    return true;
}

void GR_PixelBuffer::Free()
{
    delete[] m_pixels;
    m_pixels = nullptr;
}

GR_PixelBuffer* GR_PixelBufferPool::Acquire()
{
    if (m_buffers.empty())
        m_buffers.push_back(std::make_unique<GR_PixelBuffer>());
    GR_PixelBuffer* best = m_buffers.front().get();
    for (size_t i = 1; i < m_buffers.size(); ++i) {
        GR_PixelBuffer* b = m_buffers[i].get();
        const uint32_t inUse = static_cast<uint32_t>(b->InUse());
        const uint32_t bestInUse = static_cast<uint32_t>(best->InUse());
        if (inUse < bestInUse || (inUse == bestInUse && b->Capacity() > best->Capacity()))
            best = b;
    }
    // The pick is in use only when every buffer is, since any free one would have been preferred.
    if (best->InUse()) {
        m_buffers.push_back(std::make_unique<GR_PixelBuffer>());
        best = m_buffers.back().get();
    }
    best->SetInUse(1);
    return best;
}

void GR_PixelBufferPool::Release(GR_PixelBuffer* buffer)
{
    buffer->SetInUse(0);
}

GR_PixelBufferPool& GR_PixelBufferPool::Scratch()
{
    // Destroyed with its buffers at exit.
    static GR_PixelBufferPool pool;
    return pool;
}
