#pragma once

#include "Types/WinRect.h"

#include <QByteArray>
#include <QLineF>
#include <QRectF>

#include <optional>
#include <vector>

// The rules of dragging a block of exposure-sheet cells: what travels on the
// drag pasteboard, what the destination shows while the block hovers over it
// and where it may land. Blocks are {left, top, right, bottom} of columns and
// rows, right and bottom exclusive.
namespace CellBlockDrag {

// The drag's own pasteboard type: it also tells other views of the program
// that exposure-sheet cells are on the way.
const char* PasteboardType();

// The source's block as four 32-bit integers in the machine's order.
QByteArray Payload(const RECT& block);
// A block read back: exactly 16 bytes holding a non-empty block inside a table
// of `columns` × `rows`; anything else is not a block of ours.
std::optional<RECT> ReadPayload(const QByteArray& bytes, int columns, int rows);

// Where a hovering block would go.
struct Target {
    RECT section{0, 0, 0, 0}; // the cells it would cover, empty when none
    int newColumn = -1;       // the column it would open before, -1 when none
};
// `column` and `row` are the cell under the pointer (-1 when none),
// `intoColumn` how far the pointer lies right of that cell's left edge.
Target TargetAt(const RECT& block, int column, int row, double intoColumn, int columns);
// Whether a drop at the cell puts the whole block within the columns.
bool CanDropAt(const RECT& block, int column, int row, int columns);

// While a block hovers at `dragOver`: the row whose value the cell (column,
// row) shows, or nothing for the grey swatch. Moving (not copying) closes the
// gap the block leaves and pushes the cells below the drop place down;
// overwriting shifts nothing.
std::optional<int> PreviewRow(int column, int row, const RECT& dragOver, const RECT& selection, int rows, bool copy,
                              bool overwrite);

// The insertion marker's strokes in a row, from the frame of the cell
// before which the new column opens (right of the last cell when it opens
// after the last column). Row 0 carries a small circle at the top.
struct Marker {
    std::optional<QRectF> circle;
    QLineF line;
};
Marker MarkerIn(const QRectF& frame, int row);

} // namespace CellBlockDrag
