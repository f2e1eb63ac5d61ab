/*
 * Paints a strip of column headers over an ExtendedTableView and turns left-button presses on it
 * into column resizes, column moves and column selection. It asks the table for every column
 * position, width and header cell. Widget points become header points by adding the table's
 * horizontal scroll offset, so the headers line up with the columns as the table scrolls. A press
 * near a column's right edge starts a resize. A press elsewhere records the column; past a small
 * travel it starts a drag whose landing place paint marks, and the release moves the column.
 * Otherwise the release selects the column when it falls on the pressed header.
 */
#include "ExtTableHeaderView.h"

#include "ExtendedTableView.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace {
// How near a header's right edge a press resizes the column.
constexpr int kHeaderResizeSlop = 3;
// How far the mouse goes before a press on a header moves the column.
constexpr int kHeaderDragDistance = 4;
} // namespace

ExtTableHeaderView::ExtTableHeaderView(ExtendedTableView& table, QWidget* parent) : QWidget(parent), m_table(table)
{
    setMouseTracking(true);
}

QPoint ExtTableHeaderView::headerFromWidget(QPoint point) const
{
    // Only x shifts: the header follows the table's horizontal scroll and has no vertical scroll
    // of its own.
    return QPoint(point.x() + m_table.visibleRect().x(), point.y());
}

int ExtTableHeaderView::columnAtPoint(QPoint point) const
{
    // Answers -1 right of the last column or left of the first.
    return m_table.columnAtPoint(QPoint(point.x(), 0));
}

QRect ExtTableHeaderView::headerRectOfColumn(int column) const
{
    if (column < 0 || column >= m_table.numberOfColumns())
        return QRect();
    // Headers show also over a table without rows.
    const QRect r = m_table.rectOfColumn(column);
    // The x and width come from the table's column rect, spacing included, but the height is the
    // header's own, since the table rect is as tall as its content, which is zero without rows.
    return QRect(r.x(), 0, r.width(), height());
}

int ExtTableHeaderView::resizeEdgeAt(QPoint headerPoint) const
{
    // Walks the edges left to right. With two 100-pixel columns and no spacing the edges are 100
    // and 200: x 198 is within 3 of 200 and answers column 1, while x 150 reaches edge 200 > 153
    // and stops with -1.
    for (int c = 0; c < m_table.numberOfColumns(); ++c) {
        const QRect r = headerRectOfColumn(c);
        const int edge = r.x() + r.width();
        if (std::abs(headerPoint.x() - edge) <= kHeaderResizeSlop)
            return c;
        // Edges only grow, so once one lies past the slop no later one can match.
        if (edge > headerPoint.x() + kHeaderResizeSlop)
            break;
    }
    return -1;
}

void ExtTableHeaderView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const int offset = m_table.visibleRect().x();
    // From here on the painter draws in header coordinates, and clip is the damaged area in the
    // same coordinates.
    painter.translate(-offset, 0);
    const QRect clip = event->rect().translated(offset, 0);
    // Begins at the column under the damaged area's left edge (0 when that is no column) and stops
    // at the first header starting right of it.
    for (int c = std::max(0, columnAtPoint(QPoint(std::max(0, clip.left()), 0))); c < m_table.numberOfColumns();
         ++c) {
        const QRect frame = headerRectOfColumn(c);
        if (frame.x() > clip.right())
            break;
        painter.save();
        // Keeps a header cell from painting over its neighbours.
        painter.setClipRect(frame);
        m_table.tableColumn(c).headerCell().drawWithFrame(painter, frame, this);
        painter.restore();
    }
    if (m_dragged >= 0 && m_dragTarget >= 0) {
        // Where the dragged column would land.
        const QRect target = headerRectOfColumn(m_dragTarget);
        // Marks the target's right edge when moving right and its left edge when moving left. That
        // is the side the column ends on after moveColumn, e.g. column 1 dropped on column 3 lands
        // after it.
        const int x = m_dragTarget > m_dragged ? target.x() + target.width() - 1 : target.x();
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(x, 0, x, height());
    }
}

void ExtTableHeaderView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = headerFromWidget(event->position().toPoint());
    m_pressPoint = at;
    // A resize edge takes precedence over the column under it. The width at the press is kept so
    // each move sets an absolute width rather than adding up steps.
    m_resized = resizeEdgeAt(at);
    if (m_resized >= 0) {
        m_pressWidth = m_table.tableColumn(m_resized).width();
        return;
    }
    // May be -1 right of the last column; moves and the release then do nothing.
    m_pressed = columnAtPoint(at);
}

void ExtTableHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = headerFromWidget(event->position().toPoint());
    if (!(event->buttons() & Qt::LeftButton)) {
        // With no button held, only the cursor changes, showing whether a press here would resize.
        setCursor(resizeEdgeAt(at) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
        return;
    }
    if (m_resized >= 0) {
        // Width at press plus horizontal travel: 80 at the press and 15 pixels right gives 95.
        m_table.setColumnWidth(m_resized, m_pressWidth + at.x() - m_pressPoint.x());
        update();
        return;
    }
    if (m_pressed < 0)
        return;
    // The drag starts only after 4 pixels of travel, so a slightly shaky click still counts as a
    // click at release.
    if (m_dragged < 0 && std::abs(at.x() - m_pressPoint.x()) >= kHeaderDragDistance) {
        m_dragged = m_pressed;
        // While this flag is set, the table draws no selection highlight.
        m_table.setDraggingColumn(true);
    }
    if (m_dragged >= 0) {
        int target = columnAtPoint(at);
        if (target < 0)
            target = at.x() < 0 ? 0 : m_table.numberOfColumns() - 1;
        m_dragTarget = target;
        update();
    }
}

void ExtTableHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The width was already applied during the moves, so the release only ends the resize.
    if (m_resized >= 0) {
        m_resized = -1;
        return;
    }
    if (m_dragged >= 0) {
        // The drag state is cleared and the table told before moving, so the repaint that follows
        // shows no landing line.
        const int from = m_dragged;
        const int to = m_dragTarget;
        m_dragged = -1;
        m_dragTarget = -1;
        m_pressed = -1;
        m_table.setDraggingColumn(false);
        if (to >= 0 && to != from)
            m_table.moveColumn(from, to);
        update();
        return;
    }
    // Selects only when the release falls on the same header as the press.
    if (m_pressed >= 0 && m_pressed == columnAtPoint(headerFromWidget(event->position().toPoint())))
        m_table.selectColumn(m_pressed, false);
    m_pressed = -1;
}

QMenu* ExtTableHeaderView::menuForPoint(QPoint widgetPoint)
{
    // The column under the point is selected before the menu shows. m_menu is answered even when
    // no column is hit, and may be null, in which case nothing pops up.
    const int column = columnAtPoint(headerFromWidget(widgetPoint));
    if (column >= 0)
        m_table.selectColumn(column, false);
    return m_menu;
}

void ExtTableHeaderView::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* shown = menuForPoint(event->pos()))
        shown->popup(event->globalPos());
}

bool ExtTableHeaderView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int column = columnAtPoint(headerFromWidget(help->pos()));
        const QString text = column >= 0 ? m_table.toolTipForHeaderColumn(column) : QString();
        // An empty text hides any tooltip and ignores the event. True is returned either way, so
        // QWidget does no tooltip handling of its own.
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}
