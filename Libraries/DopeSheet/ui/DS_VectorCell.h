#pragma once

#include "DS_Cell.h"

// The cell of drawing and image columns: the drawing's name, a bar for a
// held exposure, the level name in front when asked, the thumbnail, the
// note and lock marks.
class DS_VectorCell : public DS_Cell {
public:
    void drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView& view) override;
    // The text shown for a title with the cell's display data.
    static QString shownText(const QString& title, const PelmoCellData* data);
};
