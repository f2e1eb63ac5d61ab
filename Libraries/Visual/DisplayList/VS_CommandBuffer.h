#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

// The byte array that holds a display list's records. Grows by doubling
// from 512 bytes; its storage may move, so nothing may point into it.
class VS_CommandBuffer
{
public:
    uint32_t Size() const { return m_size; }
    uint32_t Capacity() const { return m_capacity; }
    uint8_t* Data() { return m_data.get(); }
    const uint8_t* Data() const { return m_data.get(); }

    // Appends a zeroed record with its opcode and length written; answers
    // the record's offset.
    uint32_t Append(uint16_t opcode, uint16_t length);

    template <typename T>
    T Read(uint32_t offset) const
    {
        T value;
        std::memcpy(&value, m_data.get() + offset, sizeof(T));
        return value;
    }
    template <typename T>
    void Write(uint32_t offset, const T& value)
    {
        std::memcpy(m_data.get() + offset, &value, sizeof(T));
    }

private:
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
};

// Field access of a record at a given address, by byte copy.
template <typename T>
T VS_ReadField(const uint8_t* record, uint32_t offset)
{
    T value;
    std::memcpy(&value, record + offset, sizeof(T));
    return value;
}

template <typename T>
void VS_WriteField(uint8_t* record, uint32_t offset, const T& value)
{
    std::memcpy(record + offset, &value, sizeof(T));
}
