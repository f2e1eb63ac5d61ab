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

namespace {

struct TableCellFont {
    QFont font;
    QFontMetricsF metrics;
};

TableCellFont& TableCellCurrentFont()
{
    // The small system font, at a fixed pixel size so that cells measure the
    // same on every screen. Measuring is part of drawing every cell: the
    // measures are made once per font.
    static TableCellFont current = [] {
        QFont small = QGuiApplication::font();
        small.setPixelSize(11);
        return TableCellFont{small, QFontMetricsF(small)};
    }();
    return current;
}

} // namespace

const QFont& TableCell::font()
{
    return TableCellCurrentFont().font;
}

const QFontMetricsF& TableCell::fontMetrics()
{
    return TableCellCurrentFont().metrics;
}

void TableCell::setFont(const QFont& font)
{
    TableCellCurrentFont() = TableCellFont{font, QFontMetricsF(font)};
}
