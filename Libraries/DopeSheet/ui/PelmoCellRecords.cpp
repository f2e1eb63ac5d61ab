/*
 * Keeps cell locks, cell notes and header notes, keyed by column identifier and row rather than by
 * column index. Each note maps to an optional tool-tip region tag. RegisterCell and RegisterHeader
 * add a region to the host's cell or header regions. Every path that drops or replaces a note
 * removes its region first, so no region outlives its note. updateToolTips clears all cell regions
 * in one call and registers again only the noted cells inside the visible rectangle, while header
 * regions are removed and added again one at a time.
 */
#include "PelmoCellRecords.h"

#include "ToolTipRegions.h"

void PelmoCellRecords::setLock(bool lock, int column, int row)
{
    // A lock is stored only while true, and unlocking erases the key, so lockedCellCount is the
    // number of locked cells.
    if (lock)
        m_locks[Key(column, row)] = true;
    else
        m_locks.erase(Key(column, row));
}

bool PelmoCellRecords::isCellLocked(int column, int row) const { return m_locks.count(Key(column, row)) != 0; }

bool PelmoCellRecords::needsToolTipForCell(int column, int row) const
{
    return m_cellTags.count(Key(column, row)) != 0;
}

std::optional<int> PelmoCellRecords::cellToolTipTag(int column, int row) const
{
    const auto it = m_cellTags.find(Key(column, row));
    // A cell that has a note but no region (out of sight, or tips hidden) yields nullopt, the same
    // as a cell with no note.
    return it == m_cellTags.end() ? std::nullopt : it->second;
}

std::optional<int> PelmoCellRecords::RegisterCell(int column, int row, bool show, ToolTipOwner* owner)
{
    const QRect frame = m_host.frameOfCell(column, row);
    // Hidden tips, or a cell entirely outside the visible rectangle, get no region; the caller
    // still keeps the note, with a nullopt tag.
    if (!show || frame.intersected(m_host.visibleRect()).isEmpty())
        return std::nullopt;
    return m_host.cellRegions().Add(frame, owner);
}

std::optional<int> PelmoCellRecords::RegisterHeader(int column, bool show, ToolTipOwner* owner)
{
    // A header whose identifier no longer matches a column arrives here as -1 and gets no region.
    if (!show || column < 0)
        return std::nullopt;
    return m_host.headerRegions().Add(m_host.headerRectOfColumn(column), owner);
}

void PelmoCellRecords::setNeedsToolTipForCell(bool need, int column, int row, bool show, ToolTipOwner* owner)
{
    const CellKey key = Key(column, row);
    const auto it = m_cellTags.find(key);
    if (it != m_cellTags.end()) {
        // Marking again replaces the region rather than adding a second.
        if (it->second)
            m_host.cellRegions().Remove(*it->second);
        m_cellTags.erase(it);
    }
    if (need)
        m_cellTags[key] = RegisterCell(column, row, show, owner);
}

bool PelmoCellRecords::needsToolTipForColumn(int column) const
{
    return m_headerTags.count(m_host.columnIdentifier(column)) != 0;
}

void PelmoCellRecords::setNeedsToolTipForColumn(bool need, int column, bool show, ToolTipOwner* owner)
{
    const QString identifier = m_host.columnIdentifier(column);
    const auto it = m_headerTags.find(identifier);
    if (it != m_headerTags.end()) {
        if (it->second)
            m_host.headerRegions().Remove(*it->second);
        m_headerTags.erase(it);
    }
    if (need)
        m_headerTags[identifier] = RegisterHeader(column, show, owner);
    // The header mark follows `need` even when no region was registered because tips are hidden.
    m_host.setHeaderIndicator(column, need);
}

void PelmoCellRecords::updateToolTips(ToolTipOwner* owner, bool show)
{
    const QRect visible = m_host.visibleRect();
    int firstColumn = 0, endColumn = 0, firstRow = 0, endRow = 0;
    m_host.columnsInRect(visible, firstColumn, endColumn);
    m_host.rowsInRect(visible, firstRow, endRow);
    // RemoveAll drops every cell region at once, so the tags below are only reset and not removed
    // one by one.
    m_host.cellRegions().RemoveAll();
    // Notes out of sight hold no region until a refresh finds them in view.
    for (auto& entry : m_cellTags)
        entry.second.reset();
    // The cost is one lookup per visible cell, whatever the number of notes: for example, 5
    // visible columns by 30 visible rows make 150 lookups.
    for (int column = firstColumn; column < endColumn; ++column) {
        CellKey key{m_host.columnIdentifier(column), 0};
        for (int row = firstRow; row < endRow; ++row) {
            key.row = row;
            const auto it = m_cellTags.find(key);
            if (it != m_cellTags.end())
                it->second = RegisterCell(column, row, show, owner);
        }
    }
    // Headers count as always in sight, so each noted header is registered again whenever tips are
    // shown.
    for (auto& [identifier, tag] : m_headerTags) {
        if (tag)
            m_host.headerRegions().Remove(*tag);
        tag = RegisterHeader(m_host.columnWithIdentifier(identifier), show, owner);
    }
}

void PelmoCellRecords::resetContentForColumn(int column)
{
    CellKey key{m_host.columnIdentifier(column), 0};
    const int rows = m_host.numberOfRows();
    for (int row = 0; row < rows; ++row) {
        key.row = row;
        const auto it = m_cellTags.find(key);
        if (it != m_cellTags.end()) {
            if (it->second)
                m_host.cellRegions().Remove(*it->second);
            m_cellTags.erase(it);
        }
        // Locks are erased for every row of the column, whether or not that cell had a note.
        m_locks.erase(key);
    }
}

void PelmoCellRecords::forgetColumn(int column)
{
    // Both calls look up the column's identifier through the host, so they must run while the
    // column still exists.
    setNeedsToolTipForColumn(false, column, false, nullptr);
    resetContentForColumn(column);
}
