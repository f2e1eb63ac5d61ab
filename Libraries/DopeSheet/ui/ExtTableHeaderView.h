#pragma once

#include <QPoint>
#include <QWidget>

class ExtendedTableView;
class QMenu;

// The column headers above an ExtendedTableView, painted in step with the
// table's horizontal scrolling. Headers move by dragging them and resize by
// dragging their right edge; a click selects the column, a right click
// selects it alone and shows the header's menu.
class ExtTableHeaderView : public QWidget {
public:
    ExtTableHeaderView(ExtendedTableView& table, QWidget* parent = nullptr);

    ExtendedTableView& tableView() const { return m_table; }
    // The column whose header lies under a point of the header (header
    // coordinates follow the table's: x is a table x), or -1.
    int columnAtPoint(QPoint point) const;
    // A header's frame in header coordinates.
    QRect headerRectOfColumn(int column) const;
    QPoint headerFromWidget(QPoint point) const;

    // The menu shown on a right click; the subclass or owner assigns it.
    void setMenu(QMenu* menu) { m_menu = menu; }
    QMenu* menu() const { return m_menu; }
    // Selects the column under the event alone and answers the menu.
    virtual QMenu* menuForPoint(QPoint widgetPoint);

    // The column being dragged and where it would go, -1 when none.
    int draggedColumn() const { return m_dragged; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    int resizeEdgeAt(QPoint headerPoint) const;

    ExtendedTableView& m_table;
    QMenu* m_menu = nullptr;
    int m_pressed = -1;
    int m_resized = -1;
    int m_dragged = -1;
    int m_dragTarget = -1;
    QPoint m_pressPoint;
    int m_pressWidth = 0;
};
