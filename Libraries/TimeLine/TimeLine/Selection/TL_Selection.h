#pragma once

#include "Selection/TL_CellsSelection.h"

#include <cstddef>
#include <vector>

// Selected rows (or layer indices), each with its cells selection, in the
// order they were added, plus the anchor row (-1 for none) and a reading
// position. A plain value: it holds no layers.
class TL_Selection {
public:
    TL_Selection() = default;
    explicit TL_Selection(int row);
    TL_Selection(int row, const TL_CellsSelection& cells);
    // Copies members, cells and anchor; a copy's reading starts with First.
    TL_Selection(const TL_Selection& other);
    TL_Selection& operator=(const TL_Selection& other);
    virtual ~TL_Selection() = default;

    int GetCount() const { return static_cast<int>(m_members.size()); }
    int GetAt(int index) const { return m_members[static_cast<size_t>(index)]; }
    const TL_CellsSelection& GetCellsAt(int index) const { return m_cells[static_cast<size_t>(index)]; }

    // Reading loop: First, then Next, until -1.
    int First();
    int Next();
    bool Contains(int row) const;
    // Moves the reading position to the row (to the count when absent).
    bool Find(int row);
    TL_CellsSelection GetCurrentCells() const;

    // A row already present is left as it is, whatever cells are given.
    void Add(int row);
    void AddWithCells(int row, const TL_CellsSelection& cells);
    void Remove(int row);
    // Ascending, each row keeping its cells; anchor and position untouched.
    void Sort();

    int GetAnchor() const { return m_anchor; }
    void SetAnchor(int anchor) { m_anchor = anchor; }

private:
    std::vector<int> m_members;
    std::vector<TL_CellsSelection> m_cells;
    int m_position = 0;
    int m_anchor = -1;
};
