/*
 * Paints the row-number column beside an ExtendedTableView and turns presses and drags on it into
 * row changes of that table. Painting and hit-testing both add the table's visibleRect().y() to
 * widget coordinates, so the numbers stay level with the table's rows as it scrolls vertically.
 * The row stride is the table's row height plus its vertical intercell spacing. choose() is the
 * one path that selects a row: it records the row, repaints, and calls the table's rowChanged.
 */
#include "RowNumberMatrix.h"

#include "ExtendedTableView.h"
#include "TableCell.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

RowNumberMatrix::RowNumberMatrix(ExtendedTableView& table, QWidget* parent) : QWidget(parent), m_table(table)
{
    // Each paint fills its whole exposed rect before drawing, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RowNumberMatrix::setNumberOfRows(int rows)
{
    if (rows == m_rows)
        return;
    // Negative counts become zero, and a selection past the new end is dropped so it is never
    // painted or reported.
    m_rows = std::max(0, rows);
    if (m_selectedRow >= m_rows)
        m_selectedRow = -1;
    update();
}

int RowNumberMatrix::rowAtPoint(QPoint point) const
{
    // Only y matters, so x is 0. A row the table knows but past m_rows counts as none.
    const int row = m_table.rowAtPoint(QPoint(0, point.y() + m_table.visibleRect().y()));
    return row < m_rows ? row : -1;
}

void RowNumberMatrix::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(236, 236, 236));
    const int offset = m_table.visibleRect().y();
    painter.translate(0, -offset);
    const QRect clip = event->rect().translated(0, offset);
    const int stride = m_table.rowHeight() + m_table.intercellSpacing().height();
    // With a row height of 16 and a spacing of 1, the stride is 17. A clip from y 40 to 60 then
    // paints rows 2 and 3 (40/17 = 2, 60/17 = 3). With m_rows 0, last is -1 and the loop draws
    // nothing.
    const int first = std::max(0, clip.top() / stride);
    const int last = std::min(m_rows - 1, clip.bottom() / stride);
    painter.setFont(TableCell::font());
    for (int row = first; row <= last; ++row) {
        // The frame is one row height tall, so the spacing below it keeps the background colour.
        const QRect frame(0, row * stride, width(), m_table.rowHeight());
        if (row == m_selectedRow)
            painter.fillRect(frame, QColor(200, 200, 200));
        painter.setPen(QColor(178, 178, 178));
        painter.drawLine(frame.left(), frame.bottom(), frame.right(), frame.bottom());
        painter.drawLine(frame.right(), frame.top(), frame.right(), frame.bottom());
        painter.setPen(Qt::black);
        painter.drawText(frame, Qt::AlignCenter, QString::number(row + 1));
    }
}

void RowNumberMatrix::choose(QPoint point)
{
    const int row = rowAtPoint(point);
    // Skipping the row already selected keeps a drag from calling rowChanged on every mouse move
    // within one row.
    if (row < 0 || row == m_selectedRow)
        return;
    m_selectedRow = row;
    update();
    m_table.rowChanged(row);
}

void RowNumberMatrix::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Clearing first lets a press on the selected row still reach the table through choose().
        m_selectedRow = -1;
        choose(event->position().toPoint());
    }
}

void RowNumberMatrix::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        choose(event->position().toPoint());
}

void RowNumberMatrix::mouseReleaseEvent(QMouseEvent*) {}
