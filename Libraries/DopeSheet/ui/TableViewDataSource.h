#pragma once

#include <QString>

class ExtendedTableView;
class TableColumn;
class TableData;

// Where an ExtendedTableView takes its rows and cell values from.
class TableViewDataSource {
public:
    virtual int numberOfRowsInTableView(ExtendedTableView& table) = 0;
    // The value of a cell, or null when the row lies beyond the column's data.
    virtual const TableData* objectValueForTableColumn(ExtendedTableView& table, const TableColumn& column,
                                                       int row) = 0;
    // A text typed into a cell.
    virtual void setObjectValueForTableColumn(ExtendedTableView& table, const QString& value,
                                              const TableColumn& column, int row) = 0;

protected:
    ~TableViewDataSource() = default;
};
