/*
 * Media cells are blank without a value or title; otherwise they use the shared layout as the
 * Media kind.
 */
#include "DS_MediaCell.h"

#include "TableData.h"

void DS_MediaCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView&)
{
    const TableData* value = representedObject();
    if (drawnAsBlank(painter, frame, !value || title().isEmpty()))
        return;
    drawInteriorText(painter, frame, Kind::Media, title(), value ? value->image() : QImage(), false);
}
