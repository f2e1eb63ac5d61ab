/*
 * Paints the label's text reading from bottom to top, and swaps width and height in both size
 * hints to match.
 */
#include "ColorUI/VerticalCaption.h"

#include <QPainter>

VerticalCaption::VerticalCaption(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

QSize VerticalCaption::sizeHint() const { return QLabel::sizeHint().transposed(); }

QSize VerticalCaption::minimumSizeHint() const { return QLabel::minimumSizeHint().transposed(); }

void VerticalCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // With the origin at the bottom-left corner and a -90 degree turn, x runs upward, so the text
    // box is height() wide and width() tall.
    painter.translate(0, height());
    painter.rotate(-90);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QRect(0, 0, height(), width()), int(alignment()), text());
}
