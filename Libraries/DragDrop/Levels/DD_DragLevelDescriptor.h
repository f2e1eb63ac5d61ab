#pragma once

#include "Descriptors/DD_DragObjectDescriptor.h"

#include <vector>

// One dragged level: its nesting depth among the dragged levels (from 1) and
// its dragged frames as alternating skip, length entries. Template files
// store it too, so its stored form is a file format: depth, entry count,
// entries, all 32-bit.
class DD_DragLevelDescriptor : public DD_DragObjectDescriptor {
    DD_DECLARE_DRAG_TYPE()
public:
    DD_DragLevelDescriptor() = default;
    explicit DD_DragLevelDescriptor(int32_t depth) : m_depth(depth) {}

    // Replaces depth and runs. Bytes may come from any program: a negative or
    // oversized entry count is damaged data.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // The level kind's three-letter tag.
    virtual std::string GetTag() const;

    void AddRun(int32_t skip, int32_t length);
    // Pairs of entries; an odd last entry is not counted.
    int32_t GetRunCount() const { return static_cast<int32_t>(m_runs.size() / 2); }
    // The index must be below GetRunCount.
    void GetRun(unsigned index, int32_t& first, int32_t& length) const;
    int32_t GetDepth() const { return m_depth; }
    const std::vector<int32_t>& GetRunEntries() const { return m_runs; }

private:
    int32_t m_depth = 0;
    std::vector<int32_t> m_runs;
};
