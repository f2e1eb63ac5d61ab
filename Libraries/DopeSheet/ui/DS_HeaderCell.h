#pragma once

#include "TableHeaderCell.h"

#include <QFontMetricsF>
#include <QRectF>

// The header of an exposure-sheet column: the element type's picture at
// the left, the note mark at the right, the title centred between them or,
// when it does not fit, shortened with "...".
class DS_HeaderCell : public TableHeaderCell {
public:
    void drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtTableHeaderView* header) override;

    // The title, or its longest start followed by "...", that fits the
    // rectangle's width.
    static QString fitTitle(const QString& title, const QRectF& rect, const QFontMetricsF& metrics);
};
