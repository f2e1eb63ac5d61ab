/*
 * Encodes a dragged cell block as 16 raw bytes and decodes it with bounds checks against the
 * destination table. It then answers the hover questions: which cells or new column the block
 * would target, whether it fits, which row each destination cell previews, and how the insertion
 * marker is stroked. The functions share no state. The drop side gets its block from ReadPayload
 * before passing it to TargetAt, CanDropAt and PreviewRow.
 */
#include "CellBlockDrag.h"

#include "PelmoGridRules.h"

#include <cstdint>
#include <cstring>

namespace CellBlockDrag {

const char* PasteboardType() { return "ExtendedTableViewDragPboardType"; }

QByteArray Payload(const RECT& block)
{
    const int32_t words[4] = {block.left, block.top, block.right, block.bottom};
    return QByteArray(reinterpret_cast<const char*>(words), sizeof(words));
}

std::optional<RECT> ReadPayload(const QByteArray& bytes, int columns, int rows)
{
    int32_t words[4];
    // The size check comes first, so the memcpy below never reads from a short buffer. Only after
    // that are the words trusted as edges.
    if (bytes.size() != qsizetype(sizeof(words)))
        return std::nullopt;
    std::memcpy(words, bytes.constData(), sizeof(words));
    const RECT block{words[0], words[1], words[2], words[3]};
    if (block.left < 0 || block.left >= block.right || block.right > columns)
        return std::nullopt;
    if (block.top < 0 || block.top >= block.bottom || block.bottom > rows)
        return std::nullopt;
    return block;
}

Target TargetAt(const RECT& block, int column, int row, double intoColumn, int columns)
{
    // Close to a column's left edge the block would open new columns there.
    constexpr double kInsertZone = 10.0;
    Target target;
    if (column < 0 || row < 0) {
        target.newColumn = columns;
        return target;
    }
    if (intoColumn < kInsertZone) {
        target.newColumn = column;
        return target;
    }
    // Example: a block 2 wide dropped at column 4 of 6 columns gives section {4, row, 6, row +
    // height}. At column 5 it would end at 7 > 6, so section stays empty and nothing is targeted.
    const int width = block.right - block.left;
    const int height = block.bottom - block.top;
    // Blocks are validated, so these sums stay far from overflowing.
    if (column + width <= columns)
        target.section = RECT{column, row, column + width, row + height};
    return target;
}

bool CanDropAt(const RECT& block, int column, int row, int columns)
{
    return column >= 0 && row >= 0 && column + (block.right - block.left) <= columns;
}

std::optional<int> PreviewRow(int column, int row, const RECT& dragOver, const RECT& selection, int rows, bool copy,
                              bool overwrite)
{
    using PelmoGridRules::CellInRect;
    // `below` and `left` run from the drop place and from the source down to the table's last row.
    // A cell outside both shows its own value. Example while moving a 3-row selection: a cell only
    // in `left` shows row + 3, closing the gap.
    const RECT below{dragOver.left, dragOver.top, dragOver.right, rows};
    const RECT left{selection.left, selection.top, selection.right, rows};
    const bool inBelow = CellInRect(column, row, below);
    const bool inLeft = CellInRect(column, row, left);
    if (!inBelow && !inLeft)
        return row;
    int shift = 0;
    if (!overwrite) {
        if (inLeft && !copy)
            shift += selection.bottom - selection.top;
        if (inBelow) {
            if (CellInRect(column, row, selection))
                shift = 0;
            shift -= dragOver.bottom - dragOver.top;
        }
    }
    if (CellInRect(column, row, dragOver))
        return std::nullopt;
    const int shown = row + shift;
    if (shown < 0 || shown >= rows)
        return std::nullopt;
    return shown;
}

Marker MarkerIn(const QRectF& frame, int row)
{
    Marker marker;
    const double x = frame.x();
    if (row == 0) {
        marker.circle = QRectF(x - 2, frame.y(), 5, 5);
        marker.line = QLineF(x, frame.y() + 5, x, frame.y() + frame.height());
    } else {
        marker.line = QLineF(x, frame.y(), x, frame.y() + frame.height());
    }
    return marker;
}

} // namespace CellBlockDrag
