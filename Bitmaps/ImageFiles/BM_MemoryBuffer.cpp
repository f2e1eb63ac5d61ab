/*
 * Owns one heap byte block: Allocate frees the old block first, so a zero-size or failed request
 * leaves the buffer empty with size 0.
 */
#include "ImageFiles/BM_MemoryBuffer.h"

#include <cstring>
#include <new>

bool BM_MemoryBuffer::Allocate(std::size_t n)
{
    Free();
    if (n == 0)
        return true;
    m_data = new (std::nothrow) std::uint8_t[n];
    if (!m_data)
        return false;
    m_size = n;
    return true;
}

void BM_MemoryBuffer::Free()
{
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
}

void BM_MemoryBuffer::CopyIn(const void* source, std::size_t n)
{
    if (n)
        std::memcpy(m_data, source, n);
}
