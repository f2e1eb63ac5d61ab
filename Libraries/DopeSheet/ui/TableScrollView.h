#pragma once

#include "TableData.h"
#include "TableViewDataSource.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QString>

#include <vector>

class ExtTableHeaderView;
class ExtendedTableView;
class HeaderClipView;
class RowNumberMatrix;
class TableColumn;

// A scroll view that shows a table in three regions kept in step: the fixed
// column of row numbers on the left (scrolled only vertically), the column
// headers along the top (scrolled only horizontally) and the table itself;
// a blank header fills the corner above the row numbers. It is the table's
// data source and keeps one TableData per cell, column by column, so that
// callers fill the table by row and column index.
//
// A subclass that supplies its own table or columns constructs the base
// with kDeferConstruction and calls construct() at the end of its own
// constructor, so that its makeTableWithRect and fillTable are the ones
// called.
class TableScrollView : public QAbstractScrollArea, public TableViewDataSource {
public:
    enum DeferConstruction { kDeferConstruction };

    explicit TableScrollView(QWidget* parent = nullptr);
    ~TableScrollView() override;

    ExtendedTableView& table() const { return *m_table; }
    ExtTableHeaderView& headerView() const { return *m_headerView; }
    RowNumberMatrix& rowNumbers() const { return *m_columnMatrix; }
    int staticWidth() const { return m_staticWidth; }
    int headerHeight() const { return m_headerHeight; }

    // Rows and columns.
    int numberOfRows() const { return m_numberOfRows; }
    void setNumberOfRows(int rows);
    int numberOfColumns() const;
    // Columns added here are named "TableScrollViewColumn<n>" from a counter
    // that every table scroll view of the program shares, so a name is never
    // given twice.
    void setNumberOfColumns(int columns);
    TableColumn& addColumnWithIdentifier(const QString& identifier);
    virtual void removeColumnAtIndex(int index);
    void setTitleForColumnAtIndex(const QString& title, int index);
    // Every cell of the column becomes empty; nothing is redrawn.
    virtual void resetContentForColumn(int index);
    void setNeedsDisplayColumnAtIndex(int index);
    void setNeedsDisplayCellAtRowColumn(int row, int column);

    // Cell content. setDataForColumnRow takes the column first, the others
    // the row first.
    void setDataForColumnRow(const TableData& data, int column, int row);
    void setTextForRowColumn(const QString& text, int row, int column);
    void setImageForRowColumn(const QImage& image, int row, int column);
    void setUserDataForRowColumn(std::shared_ptr<PelmoCellData> data, int row, int column);
    // The stored cell, or null outside the column's data.
    const TableData* dataAtColumnRow(int column, int row) const;

    // Data source of the table.
    int numberOfRowsInTableView(ExtendedTableView& table) override;
    const TableData* objectValueForTableColumn(ExtendedTableView& table, const TableColumn& column,
                                               int row) override;
    // An empty text leaves the cell's text as it was.
    void setObjectValueForTableColumn(ExtendedTableView& table, const QString& value, const TableColumn& column,
                                      int row) override;

    // Layout of the regions; the table lays itself out first.
    virtual void tile();
    // Places the fixed column; with `onlyScroll` it just follows the
    // table's vertical scrolling without counting rows again.
    virtual void tileStaticColumn(bool onlyScroll);
    // After the table scrolled.
    virtual void reflectScrolledClipView();

protected:
    explicit TableScrollView(QWidget* parent, DeferConstruction);
    // Builds the regions, the table (makeTableWithRect) and its first
    // columns (fillTable). Called once.
    void construct();
    virtual ExtendedTableView* makeTableWithRect(const QRect& rect);
    // Three columns "1", "2" and "3", which may be narrowed to the fixed
    // column's width.
    virtual void fillTable();

    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::vector<TableData>* arrayOfColumn(int column);
    const std::vector<TableData>* arrayOfColumn(int column) const;

    ExtendedTableView* m_table = nullptr;
    HeaderClipView* m_headerClip = nullptr;
    ExtTableHeaderView* m_headerView = nullptr;
    RowNumberMatrix* m_columnMatrix = nullptr;
    QWidget* m_headerMatrix = nullptr;
    QWidget* m_scrollerCorner = nullptr;
    int m_staticWidth = 50;
    int m_headerHeight = 17;
    QHash<QString, std::vector<TableData>> m_tableData;
    int m_numberOfRows = 0;
};
