#pragma once

#include "DS_Cell.h"

// The cell of media columns: the text as it stands, the picture and the
// lock mark (a note keeps its room but shows no mark).
class DS_MediaCell : public DS_Cell {
public:
    void drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView& view) override;
};
