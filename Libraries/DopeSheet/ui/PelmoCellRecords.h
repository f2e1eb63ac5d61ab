#pragma once

#include "CellKey.h"

#include <QRect>
#include <QString>

#include <map>
#include <optional>
#include <unordered_map>

class ToolTipOwner;
class ToolTipRegions;

// What the records ask of their table: geometry in the table's coordinates,
// its columns by identifier and the two views' tool-tip regions.
class PelmoCellRecordsHost {
public:
    // Empty for no such column.
    virtual QString columnIdentifier(int column) const = 0;
    // -1 for none.
    virtual int columnWithIdentifier(const QString& identifier) const = 0;
    virtual int numberOfRows() const = 0;
    virtual QRect frameOfCell(int column, int row) const = 0;
    virtual QRect visibleRect() const = 0;
    // First and one past the last column and row the rectangle touches.
    virtual void columnsInRect(const QRect& rect, int& first, int& end) const = 0;
    virtual void rowsInRect(const QRect& rect, int& first, int& end) const = 0;
    // In the header view's coordinates.
    virtual QRect headerRectOfColumn(int column) const = 0;
    // The header's "annot" mark.
    virtual void setHeaderIndicator(int column, bool annotated) = 0;
    virtual ToolTipRegions& cellRegions() = 0;
    virtual ToolTipRegions& headerRegions() = 0;

protected:
    ~PelmoCellRecordsHost() = default;
};

// The notes and locks of the exposure-sheet table. A note is kept for a cell
// or a column header as long as it exists; a tool-tip region exists only for
// notes in sight (headers always are) and while tips are shown: the tag of
// its region or nothing. Only the visible part of the table carries regions,
// so a refresh after every scroll, resize and column move costs what is seen.
class PelmoCellRecords {
public:
    explicit PelmoCellRecords(PelmoCellRecordsHost& host) : m_host(host) {}
    PelmoCellRecords(const PelmoCellRecords&) = delete;
    PelmoCellRecords& operator=(const PelmoCellRecords&) = delete;

    void setLock(bool lock, int column, int row);
    bool isCellLocked(int column, int row) const;

    bool needsToolTipForCell(int column, int row) const;
    void setNeedsToolTipForCell(bool need, int column, int row, bool show, ToolTipOwner* owner);
    bool needsToolTipForColumn(int column) const;
    void setNeedsToolTipForColumn(bool need, int column, bool show, ToolTipOwner* owner);
    // Registers the regions of the visible noted cells and of every noted
    // header again.
    void updateToolTips(ToolTipOwner* owner, bool show);

    // Forgets the notes and locks of the column's cells; its header keeps
    // its note.
    void resetContentForColumn(int column);
    // Also the header's note: the column is about to go.
    void forgetColumn(int column);

    // The region tag of a noted cell, nothing while it has none.
    std::optional<int> cellToolTipTag(int column, int row) const;
    size_t notedCellCount() const { return m_cellTags.size(); }
    size_t lockedCellCount() const { return m_locks.size(); }

private:
    CellKey Key(int column, int row) const { return CellKey{m_host.columnIdentifier(column), row}; }
    std::optional<int> RegisterCell(int column, int row, bool show, ToolTipOwner* owner);
    std::optional<int> RegisterHeader(int column, bool show, ToolTipOwner* owner);

    PelmoCellRecordsHost& m_host;
    std::unordered_map<CellKey, std::optional<int>, CellKeyHash> m_cellTags;
    std::map<QString, std::optional<int>> m_headerTags;
    std::unordered_map<CellKey, bool, CellKeyHash> m_locks;
};
