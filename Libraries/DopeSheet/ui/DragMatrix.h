#pragma once

#include <QMimeData>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QDrag;
class QDropEvent;
class QMimeData;

// What a cell of a DragMatrix may tell it: the part of its frame from which
// a press starts a reordering drag (its title). Cells without it drag from
// their whole frame.
class DragMatrixCell {
public:
    virtual QRect titleRectForBounds(const QRect& bounds) const { return bounds; }

protected:
    ~DragMatrixCell() = default;
};

// A grid of cell widgets whose items the user reorders by dragging one cell
// onto another place of the same matrix. Items run down the columns:
// index = column × rows + row. While a drag hovers, the cells are shown in
// the order the drop would give, with a grey gap where the item would land;
// the drop calls `dropped` with the item's old and new index and the
// subclass moves the item in its own model. Only the matrix's own running
// drag previews and drops: a drag of the same type from another matrix or
// another copy of the program would otherwise move whatever is selected here.
class DragMatrix : public QWidget {
public:
    explicit DragMatrix(QWidget* parent = nullptr);
    ~DragMatrix() override;

    // The pasteboard type of the matrix's own drags.
    virtual QString dragType() const;
    // The number of items; places at and beyond it are empty.
    virtual int count() const { return numberOfRows() * numberOfColumns(); }
    // The selected item, or -1.
    int selection() const;
    // Selects the item and answers it; out of range deselects and answers -1.
    int setSelection(int index);
    // The drop: the item at `from` takes the place `to`. Does nothing here.
    virtual void dropped(int from, int to);

    // The grid.
    int numberOfRows() const { return m_rows; }
    int numberOfColumns() const { return int(m_columns.size()); }
    // The first row also makes the first column; a column takes as many cells
    // as there are rows.
    void addRow();
    // A row of new cells before `row` (at the end when `row` is the count).
    void insertRow(int row);
    void addColumn();
    void removeRow(int row);
    void removeColumn(int column);
    QSize cellSize() const { return m_cellSize; }
    void setCellSize(QSize size);
    QSize intercellSpacing() const { return m_spacing; }
    void setIntercellSpacing(QSize spacing);
    QRect cellFrame(int row, int column) const;
    QWidget* cellAt(int row, int column) const;
    // The cell under a point of the matrix; false between cells or outside.
    bool cellAtPoint(QPoint point, int& row, int& column) const;
    bool findCell(const QWidget* cell, int& row, int& column) const;

    int selectedRow() const { return m_selectedRow; }
    int selectedColumn() const { return m_selectedColumn; }
    void selectCell(int row, int column);
    void deselectAllCells();
    void highlightCell(bool flag, int row, int column);
    bool isHighlighted(int row, int column) const;
    bool isSelected(int row, int column) const;

    // The place under the hovering drag, -1 without a preview.
    int dragOverCellIndex() const { return m_dragOverCellIndex; }
    // What place i shows while an item s is dragged over place d: the item
    // shown there, or -1 for the gap.
    static int previewItem(int place, int s, int d);

    // The interface wants an update after a drag (menus and toolbars
    // validate again); the program installs it.
    static void setInterfaceUpdateHook(std::function<void()> hook);
    // Runs a drag once its data is set and answers the action it ended with:
    // the toolkit's modal drag unless a runner is installed (tests deliver
    // the drag's events themselves).
    static void setDragRunner(std::function<Qt::DropAction(QDrag&)> runner);

protected:
    // The cell widget of a new place (the matrix becomes its parent).
    virtual QWidget* makeCell();
    // A press outside a cell's title: selects the cell under it.
    virtual void plainMouseDown(QMouseEvent* event);
    // A press on a title released without moving: the cell's click.
    virtual void cellClicked(int row, int column);
    bool clickInDragZone() const { return m_clickInDragZone; }
    // Runs the drag of the selected item.
    void startDrag();
    bool hasOwnType(const QMimeData* data) const;
    // The event belongs to the drag this matrix is running.
    bool isOwnDrag(const QDropEvent& event) const;
    // The item the event's drag carries when it is this matrix's own drag
    // and its 4-byte index is the selection; -1 otherwise.
    int draggedItem(const QDropEvent& event) const;
    // Puts every cell widget at its place (or the place the preview gives).
    void placeCells();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int indexAt(QPoint point) const;
    void scrollToCell(int row, int column);
    void endPreview();
    static void retireCell(QWidget* cell);

    std::vector<std::vector<QWidget*>> m_columns;
    int m_rows = 0;
    QSize m_cellSize{100, 20};
    QSize m_spacing{1, 1};
    int m_selectedRow = -1;
    int m_selectedColumn = -1;
    int m_highlightedRow = -1;
    int m_highlightedColumn = -1;
    bool m_clickInDragZone = false;
    int m_dragOverCellIndex = -1;
    bool m_pressed = false;
    // The data of the drag this matrix runs; null when none runs.
    QPointer<QMimeData> m_dragData;
    // That drag entered the matrix and has not left or dropped since.
    bool m_ownDragInside = false;
};
