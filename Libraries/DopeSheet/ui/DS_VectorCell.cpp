/*
 * Drawing and image cells: blank without a value or title, otherwise the shared layout with text
 * from shownText.
 */
#include "DS_VectorCell.h"

#include "PelmoCellData.h"
#include "TableData.h"

QString DS_VectorCell::shownText(const QString& title, const PelmoCellData* data)
{
    if (!data || title.isEmpty())
        return title;
    // Letter case counts: "A" under "a" is a new drawing, not a held one.
    if (data->showTimingAsBar() && title == data->prevTitle())
        return QStringLiteral("|");
    // Only reached when no bar is shown, so a held exposure never gets the level name. Example:
    // level "L" and title "3" give "L-3".
    if (data->showLevelName())
        return data->levelName() + QLatin1Char('-') + title;
    return title;
}

void DS_VectorCell::drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView&)
{
    const TableData* value = representedObject();
    if (drawnAsBlank(painter, frame, !value || title().isEmpty()))
        return;
    drawInteriorText(painter, frame, Kind::Vector, shownText(title(), cellData()), value ? value->image() : QImage(),
                     false);
}
