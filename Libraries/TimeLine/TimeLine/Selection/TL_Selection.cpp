/*
 * Keeps the selected rows in two parallel vectors, rows and their cell runs, index for index, plus
 * an anchor and a cursor position for iteration. First, Next and Find move the cursor, and
 * GetCurrentCells reads the cells at the cursor, giving an empty run when the cursor lies outside
 * the list. Add ignores a row already present, while Remove and Sort carry each row's cells along
 * with it.
 */
#include "Selection/TL_Selection.h"

#include <algorithm>

TL_Selection::TL_Selection(int row) : TL_Selection(row, TL_CellsSelection()) {}

// This makes a one-row selection, and the anchor keeps its default.
TL_Selection::TL_Selection(int row, const TL_CellsSelection& cells) : m_members{row}, m_cells{cells} {}

// The cursor is left out of both copying and assignment.
TL_Selection::TL_Selection(const TL_Selection& other)
    : m_members(other.m_members), m_cells(other.m_cells), m_anchor(other.m_anchor)
{
}

TL_Selection& TL_Selection::operator=(const TL_Selection& other)
{
    if (this != &other) {
        m_members = other.m_members;
        m_cells = other.m_cells;
        m_anchor = other.m_anchor;
    }
    return *this;
}

int TL_Selection::First()
{
    m_position = 0;
    return m_members.empty() ? -1 : m_members.front();
}

int TL_Selection::Next()
{
    ++m_position;
    // Returns -1 past the end, and again on every later call.
    return m_position < GetCount() ? m_members[static_cast<size_t>(m_position)] : -1;
}

bool TL_Selection::Contains(int row) const
{
    return std::find(m_members.begin(), m_members.end(), row) != m_members.end();
}

bool TL_Selection::Find(int row)
{
    // A row that is missing sets the cursor to the count, so GetCurrentCells then returns an empty
    // run.
    m_position = static_cast<int>(std::find(m_members.begin(), m_members.end(), row) - m_members.begin());
    return m_position < GetCount();
}

TL_CellsSelection TL_Selection::GetCurrentCells() const
{
    if (m_position < 0 || m_position >= GetCount())
        return {};
    return m_cells[static_cast<size_t>(m_position)];
}

void TL_Selection::Add(int row) { AddWithCells(row, TL_CellsSelection()); }

void TL_Selection::AddWithCells(int row, const TL_CellsSelection& cells)
{
    // A duplicate row is ignored, so the first cells given for that row are kept.
    if (Contains(row))
        return;
    m_members.push_back(row);
    m_cells.push_back(cells);
}

void TL_Selection::Remove(int row)
{
    const auto found = std::find(m_members.begin(), m_members.end(), row);
    if (found == m_members.end())
        return;
    // The index is taken from found before the member erase invalidates that iterator.
    m_cells.erase(m_cells.begin() + (found - m_members.begin()));
    m_members.erase(found);
}

void TL_Selection::Sort()
{
    // Stable: equal rows cannot occur, but each row must keep its own cells.
    std::vector<size_t> order(m_members.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indices are sorted instead of rows, so each cells entry follows its row. Rows 5 and 2 with
    // cells A and B become rows 2 and 5 with cells B and A.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return m_members[a] < m_members[b]; });
    std::vector<int> members;
    std::vector<TL_CellsSelection> cells;
    members.reserve(order.size());
    cells.reserve(order.size());
    for (size_t i : order) {
        members.push_back(m_members[i]);
        cells.push_back(m_cells[i]);
    }
    m_members = std::move(members);
    m_cells = std::move(cells);
}
