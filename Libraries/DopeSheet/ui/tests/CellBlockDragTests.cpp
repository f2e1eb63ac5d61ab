// The rules of a dragged block of exposure-sheet cells: its payload, where
// it would land and what the cells show meanwhile.
#include "CellBlockDrag.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Compares two RECTs field by field.
bool SameBlock(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Payload turns a block into 16 bytes; ReadPayload checks them against a table of 5 columns by 20
// rows, as the "wider" (right 6) and "taller" (bottom 21) cases show. Right and bottom are
// exclusive, so {0, 0, 1, 1} is one cell and {2, 0, 2, 1} is empty.
TEST(CellBlockDragTests, OnlyExactlySixteenBytesOfABlockInsideTheTableAreRead)
{
    const RECT cell{0, 0, 1, 1};
    const QByteArray bytes = CellBlockDrag::Payload(cell);
    ASSERT_EQ(bytes.size(), 16);
    ASSERT_TRUE(CellBlockDrag::ReadPayload(bytes, 5, 20));
    EXPECT_TRUE(SameBlock(*CellBlockDrag::ReadPayload(bytes, 5, 20), cell));

    struct Case {
        QByteArray bytes;
        const char* why;
    };
    const Case refused[] = {
        {bytes.left(8), "short"},
        {bytes + QByteArray(4, 0), "long"},
        {QByteArray(), "none"},
        {CellBlockDrag::Payload({0, 0, 6, 1}), "wider than the table"},
        {CellBlockDrag::Payload({0, 0, 1, 21}), "taller than the table"},
        {CellBlockDrag::Payload({2, 0, 2, 1}), "empty"},
        {CellBlockDrag::Payload({-1, 0, 1, 1}), "left of column 0"},
        {CellBlockDrag::Payload({3, 4, 1, 6}), "reversed"},
        {CellBlockDrag::Payload({0x7fffffff, 0, 0x7fffffff, 1}), "overflowing"},
    };
    // Every refused case must read as no block; the why text names the case that failed.
    for (const Case& c : refused)
        EXPECT_FALSE(CellBlockDrag::ReadPayload(c.bytes, 5, 20)) << c.why;
}

TEST(CellBlockDragTests, TheBlockLandsWhereItFitsOrOpensAColumn)
{
    // The block is 2 columns wide, so with 5 columns it fits only where it starts at column 3 or
    // lower.
    const RECT block{0, 0, 2, 3}; // two columns by three rows
    struct Case {
        int column, row;
        double into;
        RECT section;
        int newColumn;
    };
    // Each case gives the hovered cell, the position within the cell, the expected section (all
    // zero for none) and the expected new column (-1 for none). Starting at column 3 covers
    // columns 3-4 and rows 10-12. Starting at column 4 would need column 5.
    const Case cases[] = {
        {3, 10, 20, {3, 10, 5, 13}, -1},
        {4, 10, 20, {0, 0, 0, 0}, -1}, // would pass the last column
        {2, 10, 4, {0, 0, 0, 0}, 2},   // near the left edge: before column 2
        {-1, -1, 0, {0, 0, 0, 0}, 5},  // outside every cell: after the last
    };
    for (const Case& c : cases) {
        const CellBlockDrag::Target target = CellBlockDrag::TargetAt(block, c.column, c.row, c.into, 5);
        EXPECT_TRUE(SameBlock(target.section, c.section)) << c.column;
        EXPECT_EQ(target.newColumn, c.newColumn) << c.column;
    }
    // CanDropAt agrees with TargetAt's section: it allows column 3 and refuses column 4 and the
    // outside position -1.
    EXPECT_TRUE(CellBlockDrag::CanDropAt(block, 3, 10, 5));
    EXPECT_FALSE(CellBlockDrag::CanDropAt(block, 4, 10, 5));
    EXPECT_FALSE(CellBlockDrag::CanDropAt(block, -1, 10, 5));
}

// What columns 0 and 1 show in rows 0-9, "-" for the grey swatch.
std::string Preview(bool copy, bool overwrite)
{
    // The dragged block is rows 2-3 of column 0; it hovers over rows 5-6 of column 1, with right
    // and bottom exclusive.
    const RECT selection{0, 2, 1, 4};
    const RECT dragOver{1, 5, 2, 7};
    std::string shown;
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 10; ++row) {
            const std::optional<int> source =
                CellBlockDrag::PreviewRow(column, row, dragOver, selection, 10, copy, overwrite);
            // A digit is the source row a cell shows, and "-" is a row with no source.
            shown += source ? char('0' + *source) : '-';
        }
        shown += ' ';
    }
    return shown;
}

TEST(CellBlockDragTests, MovingClosesTheGapAndPushesTheCellsBelowTheDrop)
{
    // Rows 2-3 of column 0 over column 1 at row 5.
    EXPECT_EQ(Preview(false, false), "01456789-- 01234--567 ");
    EXPECT_EQ(Preview(true, false), "0123456789 01234--567 ");
    EXPECT_EQ(Preview(false, true), "0123456789 01234--789 ");
}

TEST(CellBlockDragTests, TheMarkerCarriesACircleInTheFirstRowOnly)
{
    const QRectF frame(100, 0, 50, 22);
    const CellBlockDrag::Marker top = CellBlockDrag::MarkerIn(frame, 0);
    ASSERT_TRUE(top.circle);
    // The first row's circle is 5 x 5 at the frame's top, centred near its left edge, and the line
    // starts under it.
    EXPECT_EQ(*top.circle, QRectF(98, 0, 5, 5));
    EXPECT_EQ(top.line, QLineF(100, 5, 100, 22));
    const CellBlockDrag::Marker other = CellBlockDrag::MarkerIn(QRectF(100, 44, 50, 22), 2);
    // Rows other than the first get no circle, and the line spans the frame's full height.
    EXPECT_FALSE(other.circle);
    EXPECT_EQ(other.line, QLineF(100, 44, 100, 66));
}

} // namespace
