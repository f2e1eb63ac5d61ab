#include "HeaderClipView.h"

#include "TableHeaderCell.h"

#include <QPaintEvent>
#include <QPainter>

void HeaderClipView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Widened so that no header edge line shows at the borders of the
    // repainted part.
    const QRect dirty = event->rect().adjusted(-3, 0, 3, 0);
    TableHeaderCell::drawBackground(painter, QRect(dirty.x(), 0, dirty.width(), height()));
}
