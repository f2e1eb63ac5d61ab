#pragma once

#include <cstdint>
#include <deque>
#include <map>

class AS_CompositionOrder;

// A cell of the exposure sheet by frame and level id; ordered by level, then
// frame.
struct DS_QueuedCell
{
    int32_t frame = 0;
    int32_t levelId = 0;

    bool operator<(const DS_QueuedCell& o) const
    {
        return levelId != o.levelId ? levelId < o.levelId : frame < o.frame;
    }
    bool operator==(const DS_QueuedCell& o) const { return frame == o.frame && levelId == o.levelId; }
};

// The exposure sheet's cells waiting to be processed, with a flag for every
// cell it knows. A cell may stand in the queue more than once. What the flags
// mean and when the queue drains is the exposure sheet's business.
class DS_CellQueue
{
public:
    // A known cell is queued (at the front or back) and flagged, unless it is
    // flagged already and only-if-clear is given. An unknown cell is appended
    // without becoming known, and only when only-if-clear is not given.
    void Queue(int32_t levelId, int32_t frame, int32_t onlyIfClear, int32_t atFront);
    // Appends every known cell whose flag is 0 and flags it.
    void QueueUnflagged();
    // Flags the cell (known from now on) and takes every occurrence of it out
    // of the queue.
    void Done(int32_t levelId, int32_t frame);
    void SetFlag(int32_t levelId, int32_t frame, int32_t value);
    // Every queued cell becomes known with flag 0; the queue empties.
    void ClearQueue();
    // A queued cell gets flag 0 and loses its first occurrence.
    void Unqueue(const DS_QueuedCell& cell);
    // Every queued cell of the level is flagged and taken out.
    void UnqueueLevel(int32_t levelId);
    // 0 when the queue is empty (out untouched), else 1 with the first cell.
    int32_t Front(DS_QueuedCell& out) const;
    // The display position of the cell's level in the order, -1 when none.
    static int32_t FindPosition(const DS_QueuedCell& cell, const AS_CompositionOrder& order);
    void Clear();

    // -1 for a cell that is not known.
    int32_t GetFlag(int32_t levelId, int32_t frame) const;
    // How many known cells have flag 0: while none has, no walk over the
    // sheet's cells can find one to queue.
    size_t GetUnflaggedCount() const { return m_unflagged; }
    const std::deque<DS_QueuedCell>& GetQueue() const { return m_queue; }

private:
    // Every flag is written here, so that the count of flags 0 stays true.
    void Mark(int32_t& flag, int32_t value);
    void Mark(const DS_QueuedCell& cell, int32_t value);

    std::map<DS_QueuedCell, int32_t> m_flags;
    std::deque<DS_QueuedCell> m_queue;
    size_t m_unflagged = 0;
};
