/*
 * Blocks are heap objects freed through QT_DisposeBlock. QT_Handle frees its block on destruction
 * or Reset unless Release has handed it on. QT_HandleLocker sets a block's lock flag only when it
 * was clear, and clears only a flag it set itself.
 */
#include "MovieExport/QT_Handle.h"

#include "MovieExport/QT_Exception.h"

#include <new>
#include <stdexcept>

QT_BlockRef QT_NewBlock(std::size_t size)
{
    try {
        auto* block = new QT_Block;
        // Running out of memory and asking for more than a vector can hold both become -108.
        block->bytes.resize(size);
        return block;
    } catch (const std::bad_alloc&) {
        throw QT_Exception(-108);
    } catch (const std::length_error&) {
        throw QT_Exception(-108);
    }
}

// Deleting null does nothing, so destroying a released handle is harmless.
void QT_DisposeBlock(QT_BlockRef block) { delete block; }

QT_Handle::QT_Handle(std::size_t size) : m_block(QT_NewBlock(size)) {}

QT_Handle::~QT_Handle() { QT_DisposeBlock(m_block); }

QT_BlockRef QT_Handle::Release()
{
    QT_BlockRef block = m_block;
    m_block = nullptr;
    return block;
}

void QT_Handle::Reset(QT_BlockRef block)
{
    // Resetting to the owned block would otherwise free it while still keeping the pointer.
    if (block == m_block)
        return;
    QT_DisposeBlock(m_block);
    m_block = block;
}

void QT_HandleLocker::Lock(QT_BlockRef block)
{
    // Any earlier lock is let go first, so one locker never holds two blocks.
    Unlock();
    m_block = block;
    m_lockedHere = false;
    if (m_block && !m_block->locked) {
        m_block->locked = true;
        m_lockedHere = true;
    }
}

void QT_HandleLocker::Unlock()
{
    if (m_block && m_lockedHere)
        m_block->locked = false;
    m_lockedHere = false;
}

QT_BlockRef QT_HandleLocker::Detach()
{
    // Detach undoes only its own lock and returns the block without disposing of it.
    Unlock();
    QT_BlockRef block = m_block;
    m_block = nullptr;
    return block;
}
