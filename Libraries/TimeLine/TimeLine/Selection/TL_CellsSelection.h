#pragma once

// One run of selected frames inside a track, as offsets from the track's
// start. A count of 0 selects the layer as a whole.
class TL_CellsSelection {
public:
    TL_CellsSelection() = default;
    TL_CellsSelection(int first, int count) : m_first(first), m_count(count) {}
    TL_CellsSelection(const TL_CellsSelection&) = default;
    TL_CellsSelection& operator=(const TL_CellsSelection&) = default;
    virtual ~TL_CellsSelection() = default;

    // Run iteration for drawing: GetFirst, then GetNext until -1. There is
    // at most one run, and none for a whole-layer selection.
    int GetFirst() const { return m_count != 0 ? m_first : -1; }
    int GetNext() const { return -1; }
    int GetRunLength() const { return m_count; }
    // False for every offset of a whole-layer selection: callers test the
    // count first.
    bool Contains(int offset) const { return offset >= m_first && offset < m_first + m_count; }
    int GetStart() const { return m_first; }
    int GetCount() const { return m_count; }
    bool operator==(const TL_CellsSelection& other) const
    {
        return m_first == other.m_first && m_count == other.m_count;
    }

private:
    int m_first = 0;
    int m_count = 0;
};
