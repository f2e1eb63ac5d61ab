/*
 * Draws a column header: a flat background with bottom and right separator lines, then the title,
 * inset 3 px on each side, in the shared table-cell font. The non-virtual drawWithFrame fixes the
 * order, background before interior, so an overriding drawInteriorWithFrame always draws over the
 * background.
 */
#include "TableHeaderCell.h"

#include "TableCell.h"

#include <QPainter>

void TableHeaderCell::drawWithFrame(QPainter& painter, const QRect& frame, ExtTableHeaderView* header)
{
    drawBackground(painter, frame);
    drawInteriorWithFrame(painter, frame, header);
}

void TableHeaderCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtTableHeaderView*)
{
    painter.setFont(TableCell::font());
    painter.setPen(Qt::black);
    // The stored horizontal alignment is always combined with vertical centring.
    painter.drawText(titleRectForBounds(frame), int(m_alignment | Qt::AlignVCenter), m_title);
}

void TableHeaderCell::drawBackground(QPainter& painter, const QRect& frame)
{
    painter.fillRect(frame, QColor(236, 236, 236));
    painter.setPen(QColor(178, 178, 178));
    painter.drawLine(frame.left(), frame.bottom(), frame.right(), frame.bottom());
    painter.drawLine(frame.right(), frame.top(), frame.right(), frame.bottom());
}

QRect TableHeaderCell::imageRectForBounds(const QRect& bounds) const
{
    // Without a picture the rect is zero wide at the left edge, at full height.
    if (m_image.isNull())
        return QRect(bounds.topLeft(), QSize(0, bounds.height()));
    const QSize size = m_image.size();
    // The picture keeps its own size, 2 px in from the left and centred vertically: a 12 px-high
    // image in a 17 px frame starts 2 px down ((17 - 12) / 2).
    return QRect(bounds.left() + 2, bounds.top() + (bounds.height() - size.height()) / 2, size.width(),
                 size.height());
}

QRect TableHeaderCell::titleRectForBounds(const QRect& bounds) const
{
    return bounds.adjusted(3, 0, -3, 0);
}
