/*
 * Paints a one-pixel blue frame inside its edges and the words "Spline view" centred in 24-point
 * Helvetica.
 */
#include "ColorUI/SplineView.h"

#include <QPainter>

void SplineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::blue, 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont font("Helvetica");
    font.setPointSizeF(24);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Spline view"));
}
