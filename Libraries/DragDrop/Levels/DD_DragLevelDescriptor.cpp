/*
 * Keeps a level's depth and its frames as flat skip, length pairs, turns a pair index into a first
 * frame and a length, and reads and writes the depth, entry count and entries.
 */
#include "Levels/DD_DragLevelDescriptor.h"

#include "Archive/DB_Archive.h"

#include <algorithm>
#include <climits>

DD_IMPLEMENT_DRAG_TYPE(DD_DragLevelDescriptor, DD_DragObjectDescriptor)

std::string DD_DragLevelDescriptor::GetTag() const { return "LEV"; }

void DD_DragLevelDescriptor::AddRun(int32_t skip, int32_t length)
{
    m_runs.push_back(skip);
    m_runs.push_back(length);
}

void DD_DragLevelDescriptor::GetRun(unsigned index, int32_t& first, int32_t& length) const
{
    // Summed in 64 bits and clamped: entries read from outside bytes may be
    // anything, and the frame numbers must not wrap.
    int64_t sum = 0;
    // With entries {2, 3, 4, 5}, run 0 starts at 2 for 3 frames and run 1 starts at 2+3+4 = 9 for
    // 5 frames.
    for (size_t i = 0; i <= 2 * static_cast<size_t>(index); ++i)
        sum += m_runs[i];
    first = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    length = m_runs[2 * static_cast<size_t>(index) + 1];
}

void DD_DragLevelDescriptor::Load(DB_Archive& archive)
{
    int32_t depth = 0;
    int32_t count = 0;
    archive >> depth >> count;
    archive.CheckCount(count, 4);
    std::vector<int32_t> runs(static_cast<size_t>(count));
    for (int32_t& entry : runs)
        archive >> entry;
    // Assigned only after every entry is read, so a read that raises leaves the old depth and
    // runs.
    m_depth = depth;
    m_runs = std::move(runs);
}

void DD_DragLevelDescriptor::Save(DB_Archive& archive) const
{
    archive << m_depth << static_cast<int32_t>(m_runs.size());
    for (int32_t entry : m_runs)
        archive << entry;
}
