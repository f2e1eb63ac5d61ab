#pragma once

#include <QWidget>

class ExtendedTableView;

// The fixed column left of the table: one button per row, numbered from 1,
// painted in step with the table's vertical scrolling only. Pressing a
// number (and moving over others with the button down) selects that row of
// the table.
class RowNumberMatrix : public QWidget {
public:
    RowNumberMatrix(ExtendedTableView& table, QWidget* parent = nullptr);

    // The number of rows it shows; kept equal to the table's by the scroll view.
    int numberOfRows() const { return m_rows; }
    void setNumberOfRows(int rows);
    // The row under a point of the widget, or -1.
    int rowAtPoint(QPoint point) const;
    int selectedRow() const { return m_selectedRow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void choose(QPoint point);

    ExtendedTableView& m_table;
    int m_rows = 0;
    int m_selectedRow = -1;
};
