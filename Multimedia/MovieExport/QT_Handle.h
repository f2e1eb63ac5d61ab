#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A relocatable block of bytes as the export's settings pass through plain
// entry points: owned by whoever holds it, with a lock flag that keeps its
// bytes in place while a reader walks them.
struct QT_Block {
    std::vector<uint8_t> bytes;
    bool locked = false;
};
using QT_BlockRef = QT_Block*;

QT_BlockRef QT_NewBlock(std::size_t size);
void QT_DisposeBlock(QT_BlockRef block);

// Owns one block.
class QT_Handle {
public:
    QT_Handle() = default;
    // A block of `size` zero bytes; raises QT_Exception (memory full) when
    // it cannot be had.
    explicit QT_Handle(std::size_t size);
    explicit QT_Handle(QT_BlockRef block) : m_block(block) {}
    ~QT_Handle();
    QT_Handle(const QT_Handle&) = delete;
    QT_Handle& operator=(const QT_Handle&) = delete;

    QT_BlockRef Get() const { return m_block; }
    std::size_t GetSize() const { return m_block ? m_block->bytes.size() : 0; }
    // Hands the block to the caller.
    QT_BlockRef Release();
    void Reset(QT_BlockRef block = nullptr);
    void Adopt(QT_Handle& other) { Reset(other.Release()); }

private:
    QT_BlockRef m_block = nullptr;
};

// Locks a block for its lifetime; a block that was locked already stays
// locked when the guard lets go.
class QT_HandleLocker {
public:
    explicit QT_HandleLocker(QT_BlockRef block) { Lock(block); }
    ~QT_HandleLocker() { Unlock(); }
    QT_HandleLocker(const QT_HandleLocker&) = delete;
    QT_HandleLocker& operator=(const QT_HandleLocker&) = delete;

    void Lock(QT_BlockRef block);
    void Unlock();
    QT_BlockRef Detach();

private:
    QT_BlockRef m_block = nullptr;
    bool m_lockedHere = false;
};
