#include "TableCell.h"

#include "TableData.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

void TableCell::setObjectValue(const TableData* value)
{
    m_title = value ? value->text() : QString();
}

void TableCell::drawWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView& view)
{
    if (m_highlighted || m_state)
        painter.fillRect(frame, QColor(181, 213, 255));
    drawInteriorWithFrame(painter, frame, view);
}

void TableCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView&)
{
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(frame.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

const QFont& TableCell::font()
{
    // The small system font, at a fixed pixel size so that cells measure the
    // same on every screen.
    static const QFont small = [] {
        QFont f = QGuiApplication::font();
        f.setPixelSize(11);
        return f;
    }();
    return small;
}

const QFontMetricsF& TableCell::fontMetrics()
{
    // Measuring is part of drawing every cell: made once.
    static const QFontMetricsF metrics(font());
    return metrics;
}
