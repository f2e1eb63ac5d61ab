#pragma once

#include "TemplateBrowser/TB_Cell.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class TB_Column;

// What a column hands its mouse events to: the browser view that holds the
// column (inside the column's scroll area). The column itself neither
// selects nor drags.
class TB_ColumnBrowser {
public:
    virtual ~TB_ColumnBrowser() = default;
    virtual void columnMouseDown(TB_Column* column, QMouseEvent* event) = 0;
    virtual void columnMouseDragged(TB_Column* column, QMouseEvent* event) = 0;
    virtual void columnMouseUp(TB_Column* column, QMouseEvent* event) = 0;
    virtual void columnRightMouseDown(TB_Column* column, QMouseEvent* event) = 0;
    // Keys typed into a column; false leaves them to the column.
    virtual bool columnKeyDown(TB_Column* /*column*/, QKeyEvent* /*event*/) { return false; }
};

// One column of the template browser: its cells one under the other, each
// as tall as it says, the selected one highlighted, and the in-place editor
// of a rename. It sits in a scroll area (its viewport, then the scroll
// area), which sits in the browser view.
class TB_Column : public QWidget {
    Q_OBJECT
public:
    explicit TB_Column(QWidget* parent = nullptr);
    ~TB_Column() override;

    void addCell(std::unique_ptr<TB_Cell> cell);
    void removeAllCells();
    int cellCount() const { return int(m_cells.size()); }
    TB_Cell* cellAt(int row) const;
    // The row under a point of the column, -1 for none.
    int rowAtPoint(QPoint point) const;
    QRect cellFrame(int row) const;
    // Forgets every cell's node (the tree they point into is going).
    void dropNodes();

    // -1 selects nothing.
    void selectRow(int row);
    int selectedRow() const { return m_selectedRow; }
    TB_Cell* selectedCell() const { return cellAt(m_selectedRow); }

    // Begins an in-place rename of the row's cell, the characters from
    // `start` for `length` selected (-1: all).
    void editRow(int row, int start = 0, int length = -1);
    bool isEditing() const { return m_editor != nullptr; }
    QLineEdit* editor() const { return m_editor; }
    // Ends the rename: the cell renames its node, or shows its name again;
    // the selected cell's tool tip becomes the name it shows.
    void textDidEndEditing();
    // Ends it with the name the cell had.
    void abortEditing();

    // The cells in the rectangle as they look on screen, at 0.75 opacity.
    QImage dragImageForRect(const QRect& rect);
    // The rectangle filled with the cell's highlight colour at half
    // opacity, the cell drawn over it unhighlighted.
    QImage imageForCell(TB_Cell* cell, const QRect& rect);

    // The browser around the column, past its scroll area.
    TB_ColumnBrowser* columnBrowser() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, m_height); }

signals:
    void renameEnded(int row, bool renamed);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawCell(QPainter& painter, int row);
    void relayout();
    void finishEditing(bool keepText);

    std::vector<std::unique_ptr<TB_Cell>> m_cells;
    std::vector<int> m_tops;
    int m_height = 0;
    int m_selectedRow = -1;
    QLineEdit* m_editor = nullptr;
    int m_editedRow = -1;
};
