#pragma once

class ExtendedTableView;
class TableColumn;

// What an ExtendedTableView asks and tells its delegate. Every operation has
// the answer of a table without delegate.
class TableViewDelegate {
public:
    // Asked before a cell goes into in-place editing.
    virtual bool tableViewShouldEditTableColumn(ExtendedTableView&, TableColumn&, int /*row*/) { return true; }
    // The table's selection has changed (posted once per user gesture).
    virtual void tableViewSelectionDidChange(ExtendedTableView&) {}
    // The user dragged the header of the column at `oldColumn` to `newColumn`.
    virtual void tableViewColumnDidMove(ExtendedTableView&, int /*oldColumn*/, int /*newColumn*/) {}
    // The user resized a column through its header.
    virtual void tableViewColumnDidResize(ExtendedTableView&, TableColumn&) {}

protected:
    ~TableViewDelegate() = default;
};
