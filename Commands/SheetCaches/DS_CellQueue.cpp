/*
 * Pairs a deque of cells awaiting processing with a map of per-cell flags, writing every flag
 * through Mark so that m_unflagged counts map entries equal to 0. A queued cell need not be in the
 * map: Queue appends unknown cells without adding them, while the cell form of Mark creates an
 * entry at -1 before setting it.
 */
#include "SheetCaches/DS_CellQueue.h"

#include "Composition/AS_CompositionOrder.h"

#include <algorithm>

void DS_CellQueue::Queue(int32_t levelId, int32_t frame, int32_t onlyIfClear, int32_t atFront)
{
    const DS_QueuedCell cell{frame, levelId};
    const auto known = m_flags.find(cell);
    if (known == m_flags.end()) {
        if (!onlyIfClear)
            m_queue.push_back(cell);
        return;
    }
    // Without onlyIfClear a known cell is queued again whatever its flag, so duplicates can build
    // up.
    if (known->second != 0 && onlyIfClear)
        return;
    if (atFront)
        m_queue.push_front(cell);
    else
        m_queue.push_back(cell);
    Mark(known->second, 1);
}

void DS_CellQueue::QueueUnflagged()
{
    // Mark's reference form leaves the map's structure alone, so the loop's iterators stay valid.
    for (auto& [cell, flag] : m_flags) {
        if (flag != 0)
            continue;
        m_queue.push_back(cell);
        Mark(flag, 1);
    }
}

void DS_CellQueue::Done(int32_t levelId, int32_t frame)
{
    const DS_QueuedCell cell{frame, levelId};
    Mark(cell, 1);
    // Erasing with remove takes every duplicate, not just the first.
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), cell), m_queue.end());
}

void DS_CellQueue::SetFlag(int32_t levelId, int32_t frame, int32_t value)
{
    Mark(DS_QueuedCell{frame, levelId}, value);
}

void DS_CellQueue::ClearQueue()
{
    for (const DS_QueuedCell& cell : m_queue)
        Mark(cell, 0);
    m_queue.clear();
}

void DS_CellQueue::Unqueue(const DS_QueuedCell& cell)
{
    const auto at = std::find(m_queue.begin(), m_queue.end(), cell);
    if (at == m_queue.end())
        return;
    Mark(cell, 0);
    m_queue.erase(at);
}

void DS_CellQueue::UnqueueLevel(int32_t levelId)
{
    for (const DS_QueuedCell& cell : m_queue)
        if (cell.levelId == levelId)
            Mark(cell, 1);
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [levelId](const DS_QueuedCell& c) { return c.levelId == levelId; }),
                  m_queue.end());
}

int32_t DS_CellQueue::Front(DS_QueuedCell& out) const
{
    if (m_queue.empty())
        return 0;
    out = m_queue.front();
    return 1;
}

int32_t DS_CellQueue::FindPosition(const DS_QueuedCell& cell, const AS_CompositionOrder& order)
{
    return order.FindPosition(cell.levelId);
}

void DS_CellQueue::Clear()
{
    m_flags.clear();
    m_queue.clear();
    m_unflagged = 0;
}

void DS_CellQueue::Mark(int32_t& flag, int32_t value)
{
    // A flag leaving 0 lowers the count and one reaching 0 raises it; 0 to 0 nets zero, and a
    // fresh -1 entry never lowers it. E.g. count 3, a flag 0 set to 1 gives 2.
    m_unflagged -= flag == 0 ? 1 : 0;
    flag = value;
    m_unflagged += value == 0 ? 1 : 0;
}

void DS_CellQueue::Mark(const DS_QueuedCell& cell, int32_t value)
{
    // A cell that becomes known starts from no flag at all.
    Mark(m_flags.emplace(cell, -1).first->second, value);
}

int32_t DS_CellQueue::GetFlag(int32_t levelId, int32_t frame) const
{
    const auto at = m_flags.find(DS_QueuedCell{frame, levelId});
    return at == m_flags.end() ? -1 : at->second;
}
