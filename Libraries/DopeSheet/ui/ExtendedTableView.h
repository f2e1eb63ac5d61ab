#pragma once

#include "TableColumn.h"
#include "Types/WinRect.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class ExtTableHeaderView;
class QAbstractScrollArea;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QTimer;
class TableData;
class TableViewDataSource;
class TableViewDelegate;

// A grid of cells with a rectangular selection and a current cell, painted
// as one view: the visible cells are drawn from the data source at each
// paint, nothing exists per cell but the data. It sits as the viewport of
// a scroll view (TableScrollView) and works in its own table coordinates:
// the cell (column, row) has the frame frameOfCellAtColumnRow, whatever part
// of the table is scrolled into view.
//
// The selection is a block {left, top, right, bottom} of columns and rows
// with right and bottom one past its last column and row; the current cell
// {x = column, y = row} is its anchor.
class ExtendedTableView : public QWidget {
public:
    static constexpr const char* kDoubleClickedNotification = "ExtendedTableViewDoubleClicked";

    explicit ExtendedTableView(QWidget* parent = nullptr);
    ~ExtendedTableView() override;

    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    TableViewDelegate* delegate() const { return m_delegate; }

    // Columns.
    int numberOfColumns() const { return int(m_columns.size()); }
    TableColumn& tableColumn(int index) const { return *m_columns[size_t(index)]; }
    // -1 when no column has it.
    int indexOfColumnWithIdentifier(const QString& identifier) const;
    TableColumn& addTableColumn(std::unique_ptr<TableColumn> column);
    virtual void removeTableColumn(int index);
    // Moves a column as a header drag does, and tells the delegate.
    void moveColumn(int from, int to);
    // Sets a column's width within its limits, and tells the delegate.
    void setColumnWidth(int index, int width);

    // Rows (the data source's count).
    int numberOfRows() const;
    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    QSize intercellSpacing() const { return m_intercellSpacing; }
    void setIntercellSpacing(QSize spacing);

    // Geometry, in table coordinates.
    QSize contentSize() const;
    QRect rectOfColumn(int column) const;
    QRect rectOfRow(int row) const;
    QRect frameOfCellAtColumnRow(int column, int row) const;
    // -1 when the point lies beside every column or row.
    int columnAtPoint(QPoint point) const;
    int rowAtPoint(QPoint point) const;
    // The cell under a point, clamped to the table: below the last row gives
    // the last row, left of the first column the first column. None in a
    // table without rows or columns.
    std::optional<POINT> cellAtPoint(QPoint point) const;

    // Scrolling. The visible rectangle is the part of the table shown.
    QRect visibleRect() const;
    QPoint tableFromWidget(QPoint point) const { return point + scrollOffset(); }
    QPoint widgetFromTable(QPoint point) const { return point - scrollOffset(); }
    void scrollRectToVisible(const QRect& rect);
    void scrollRowToVisible(int row);
    void scrollColumnToVisible(int column);
    // Puts the table's point at the top-left of the visible rectangle.
    void scrollToPoint(QPoint point);
    QAbstractScrollArea* enclosingScrollView() const;

    // Selection.
    RECT selection() const { return m_selection; }
    // Makes the block's top-left cell current, replaces the selection and
    // tells the delegate.
    void setSelection(RECT selection);
    POINT currentCell() const { return m_currentCell; }
    // The whole column or row, alone; the extend flag does not widen it.
    void selectColumn(int column, bool extend);
    void selectRow(int row, bool extend);
    // A click on the fixed column's row number.
    void rowChanged(int row);
    void setSelectionNeedsDisplay(bool flag);
    static bool blockContains(const RECT& block, int column, int row)
    {
        return block.left <= column && column < block.right && block.top <= row && row < block.bottom;
    }
    static bool blockIsEmpty(const RECT& block) { return block.left >= block.right || block.top >= block.bottom; }

    // In-place editing.
    void editColumn(int column, int row, bool select);
    int editedColumn() const { return m_editedColumn; }
    int editedRow() const { return m_editedRow; }
    // The field editor while a cell is edited, else null.
    QLineEdit* fieldEditor() const { return m_editor; }
    // Ends editing without keeping the text.
    void abortEditing();
    // Ends editing and hands the text to the data source.
    void endEditing();

    // Redrawing.
    void setNeedsDisplayInRect(const QRect& tableRect);
    void reloadData();
    // Lays the table out again after its columns, rows or sizes changed.
    virtual void tile();

    // Movement actions (the keys send them).
    void moveDown();
    void moveUp();
    void moveRight();
    void moveLeft();
    void pageDown();
    void pageUp();
    void moveToBeginningOfLine();
    void moveToEndOfLine();
    void moveToBeginningOfDocument();
    void moveToEndOfDocument();
    void scrollPageDown();
    void scrollPageUp();
    void moveDownAndModifySelection();
    void moveUpAndModifySelection();
    void moveForwardAndModifySelection();
    void moveBackwardAndModifySelection();

    // The header view drawn above the table (owned by the scroll view).
    ExtTableHeaderView* headerView() const { return m_headerView; }
    void setHeaderView(ExtTableHeaderView* header) { m_headerView = header; }
    // Set by the header view while the user drags a column's header.
    bool isDraggingColumn() const { return m_draggingColumn; }
    void setDraggingColumn(bool flag);

    // The pasteboard type of a drag of cells out of the table.
    static QString dragType() { return QStringLiteral("ExtendedTableViewDragPboardType"); }
    // Drop feedback of a drag over the table.
    RECT dragOverSection() const { return m_dragOverSection; }
    void setDragOverSection(RECT section) { m_dragOverSection = section; }
    int dragNewColumn() const { return m_dragNewColumn; }
    void setDragNewColumn(int column) { m_dragNewColumn = column; }
    bool overwriteDrag() const { return m_overwriteDrag; }
    void setOverwriteDrag(bool flag) { m_overwriteDrag = flag; }
    bool copyDrag() const { return m_copyDrag; }
    void setCopyDrag(bool flag) { m_copyDrag = flag; }

    // The 10 ms step of the mouse tracking (tests drive it by hand).
    void trackingStep();
    bool isTracking() const { return m_tracking; }

    // The tool tip of the column's header (empty: none).
    virtual QString toolTipForHeaderColumn(int column);
    // The tool tip for a point of the table (empty: none).
    virtual QString toolTipForPoint(QPoint tablePoint);

protected:
    // Drawing hooks. drawRow draws the cells of a row inside `clip` (table
    // coordinates), asking valueToDraw for each, then drawAfterRow.
    virtual void drawRow(QPainter& painter, int row, const QRect& clip);
    // The value a cell shows; null draws the grey swatch in its place.
    virtual const TableData* valueToDraw(int column, int row);
    virtual void drawAfterRow(QPainter& painter, int row, const QRect& clip);
    static QColor swatchColor();

    // A press inside the selection without Shift, followed by a move: the
    // start of a drag of the block. Nothing here.
    virtual void mouseDragged(QMouseEvent* event);
    // The menu of a right click at a point of the table (null: none). The
    // table shows it.
    virtual QMenu* menuForPoint(QPoint tablePoint);
    // After the edited text has gone to the data source.
    virtual void textDidEndEditing(int column, int row);

    void setFirstMove(bool flag) { m_firstMove = flag; }
    bool firstMove() const { return m_firstMove; }
    // The press that began the gesture under way (a copy), or null.
    const QMouseEvent* mouseDownEvent() const { return m_mouseDownEvent.get(); }
    void releaseMouseDownEvent();
    // Stores a block without telling the delegate (the tracking does this).
    void storeSelection(RECT selection) { m_selection = selection; }
    // Stores the block and tells the delegate.
    void publishSelection(RECT selection);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

    RECT m_selection{0, 0, 0, 0};
    RECT m_dragOverSection{0, 0, 0, 0};
    int m_dragNewColumn = -1;
    POINT m_currentCell{0, 0};
    bool m_copyDrag = true;
    bool m_firstMove = false;
    bool m_overwriteDrag = false;

private:
    QPoint scrollOffset() const;
    void rebuildColumnOffsets();
    void singleClick(QMouseEvent* event, POINT previous, POINT clicked);
    void doubleClick(POINT clicked);
    void extendTrackingTo(QPoint widgetPoint);
    void stopTracking();
    void selectCurrentCell();
    void placeEditor();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    ExtTableHeaderView* m_headerView = nullptr;
    std::vector<std::unique_ptr<TableColumn>> m_columns;
    // Left edge of each column, and the total width after the last.
    std::vector<int> m_columnLeft;
    int m_rowHeight = 16;
    QSize m_intercellSpacing{0, 0};
    bool m_draggingColumn = false;

    std::unique_ptr<QMouseEvent> m_mouseDownEvent;
    bool m_tracking = false;
    QPoint m_trackingPoint;
    QTimer* m_trackingTimer = nullptr;

    QLineEdit* m_editor = nullptr;
    int m_editedColumn = -1;
    int m_editedRow = -1;
    bool m_endingEdit = false;
};
