/*
 * Draws an exposure-sheet column header. It first finds the header's column from a point just
 * inside the frame, which supplies the column's indicator picture. The cell's own picture is
 * anchored bottom-left, the indicator bottom-right, and the title sits in the title rectangle
 * narrowed past the picture. The same fitTitle also serves the data cells.
 */
#include "DS_HeaderCell.h"

#include "ExtTableHeaderView.h"
#include "ExtendedTableView.h"
#include "QtFitTitle.h"
#include "TableCell.h"

#include <QPainter>

QString DS_HeaderCell::fitTitle(const QString& title, const QRectF& rect, const QFontMetricsF& metrics)
{
    return QtFitTitleToWidth(title, rect.width(), metrics);
}

void DS_HeaderCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtTableHeaderView* header)
{
    if (!header)
        return;
    // Without a header or a column under the frame there is nothing to draw.
    const int column = header->columnAtPoint(QPoint(frame.x() + 2, frame.y() + 2));
    if (column < 0)
        return;
    const QImage& indicator = header->tableView().tableColumn(column).indicatorImage();
    const int imageWidth = imageRectForBounds(frame).width();
    QRectF r = titleRectForBounds(frame);
    r.setX(r.x() + imageWidth + 4.0);
    r.setWidth(r.width() - imageWidth - 4.0);

    // Both pictures rest on the bottom of the header.
    const qreal bottom = frame.y() + frame.height();
    if (!image().isNull())
        painter.drawImage(QPointF(frame.x() + 2.0, bottom - image().height()), image());
    if (!indicator.isNull())
        painter.drawImage(QPointF(frame.x() + frame.width() - 2.0 - indicator.width(), bottom - indicator.height()),
                          indicator);

    const QFontMetricsF& metrics = TableCell::fontMetrics();
    const QString shown = fitTitle(title(), r, metrics);
    r.setY(r.y() - 1.0);
    const qreal width = metrics.horizontalAdvance(shown);
    // An unshortened title is centred in the narrowed rectangle. A shortened one starts at its
    // left edge, since it already fills the width.
    const qreal x = shown == title() ? r.x() + (r.width() - width) * 0.5 : r.x();
    painter.setFont(TableCell::font());
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, r.y(), width + 1.0, r.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}
