#pragma once

#include <cstddef>
#include <cstdint>

// A growable block of bytes passed in and out of the in-memory image forms.
// The buffer owns its bytes; size counts the valid ones.
class BM_MemoryBuffer {
public:
    BM_MemoryBuffer() = default;
    ~BM_MemoryBuffer() { Free(); }
    BM_MemoryBuffer(const BM_MemoryBuffer&) = delete;
    BM_MemoryBuffer& operator=(const BM_MemoryBuffer&) = delete;

    // Replaces the bytes by n undefined ones (none when n is 0); false when
    // the block cannot be had (the buffer is then empty).
    bool Allocate(std::size_t n);
    void Free();
    void SetSize(std::size_t n) { m_size = n; }
    void CopyIn(const void* source, std::size_t n);

    std::uint8_t* GetData() { return m_data; }
    const std::uint8_t* GetData() const { return m_data; }
    std::size_t GetSize() const { return m_size; }

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};
