/*
 * Appends each record at the end of a byte array that doubles from 512 bytes when the record would
 * reach its capacity, copying the old bytes across.
 */
#include "DisplayList/VS_CommandBuffer.h"

uint32_t VS_CommandBuffer::Append(uint16_t opcode, uint16_t length)
{
    // One doubling always suffices: records are far smaller than 512 bytes.
    if (m_size + length >= m_capacity) {
        const uint32_t capacity = m_capacity == 0 ? 512 : m_capacity * 2;
        std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
        if (m_size)
            std::memcpy(grown.get(), m_data.get(), m_size);
        m_data = std::move(grown);
        m_capacity = capacity;
    }
    const uint32_t offset = m_size;
    // Zeroing first leaves every field the caller does not set at zero.
    std::memset(m_data.get() + offset, 0, length);
    Write<uint16_t>(offset, opcode);
    Write<uint16_t>(offset + 2, length);
    m_size += length;
    return offset;
}
