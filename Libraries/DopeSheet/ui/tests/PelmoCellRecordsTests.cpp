// The notes and locks of the exposure-sheet table over a table of fixed
// 50 × 20 cells of which the test chooses the visible part.
#include "PelmoCellRecords.h"
#include "PelmoGridRules.h"
#include "ToolTipRegions.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A host with four columns named "a" to "d", each cell 50 by 20 pixels. `visible` decides which
// cells count as in view. stringForToolTip counts its calls and always answers "note".
class RecordsTestTable : public PelmoCellRecordsHost, public ToolTipOwner {
public:
    std::vector<QString> identifiers{"a", "b", "c", "d"};
    int rows = 100;
    QRect visible{0, 0, 200, 200}; // columns 0-3, rows 0-9
    // One flag per column, set through setHeaderIndicator; the tests pass only columns 0 to 3.
    std::vector<bool> indicators = std::vector<bool>(4, false);
    ToolTipRegions cells;
    ToolTipRegions headers;
    int asked = 0;

    QString columnIdentifier(int column) const override
    {
        // Any column outside 0 to 3 gives an empty identifier.
        return column >= 0 && column < int(identifiers.size()) ? identifiers[size_t(column)] : QString();
    }
    int columnWithIdentifier(const QString& identifier) const override
    {
        const auto it = std::find(identifiers.begin(), identifiers.end(), identifier);
        // An unknown identifier gives -1.
        return it == identifiers.end() ? -1 : int(it - identifiers.begin());
    }
    int numberOfRows() const override { return rows; }
    QRect frameOfCell(int column, int row) const override { return QRect(column * 50, row * 20, 50, 20); }
    QRect visibleRect() const override { return visible; }
    // `end` is exclusive. QRect::right() is left + width - 1, so the default visible rect gives
    // first = 0 and end = min(4, 199 / 50 + 1) = 4.
    void columnsInRect(const QRect& rect, int& first, int& end) const override
    {
        first = std::max(0, rect.left() / 50);
        end = std::min(int(identifiers.size()), rect.right() / 50 + 1);
    }
    // Same rule for rows. For QRect(0, 500, 200, 200), first = 500 / 20 = 25 and end = 699 / 20 +
    // 1 = 35, which means rows 25 to 34.
    void rowsInRect(const QRect& rect, int& first, int& end) const override
    {
        first = std::max(0, rect.top() / 20);
        end = std::min(rows, rect.bottom() / 20 + 1);
    }
    QRect headerRectOfColumn(int column) const override { return QRect(column * 50, 0, 50, 18); }
    void setHeaderIndicator(int column, bool annotated) override { indicators[size_t(column)] = annotated; }
    ToolTipRegions& cellRegions() override { return cells; }
    ToolTipRegions& headerRegions() override { return headers; }
    QString stringForToolTip(QWidget*, QPoint) override
    {
        ++asked;
        return "note";
    }
};

class PelmoCellRecordsTests : public ::testing::Test {
protected:
    RecordsTestTable table;
    // Constructed after `table`, which it is handed, because it is declared after it.
    PelmoCellRecords records{table};
};

// A note on row 30 is stored at once but gets a tip region only while row 30 lies in the visible
// rows. Scrolling away and calling updateToolTips drops the region again and keeps the note.
TEST_F(PelmoCellRecordsTests, ANoteOutOfSightHasNoRegionUntilScrolledIn)
{
    records.setNeedsToolTipForCell(true, 1, 30, true, &table);
    EXPECT_TRUE(records.needsToolTipForCell(1, 30));
    EXPECT_FALSE(records.cellToolTipTag(1, 30));
    EXPECT_EQ(table.cells.Count(), 0);

    table.visible = QRect(0, 500, 200, 200); // rows 25-34
    records.updateToolTips(&table, true);
    ASSERT_TRUE(records.cellToolTipTag(1, 30));
    // Cell (1, 30) covers x 50 to 99 and y 600 to 619.
    EXPECT_EQ(table.cells.RectOf(*records.cellToolTipTag(1, 30)), QRect(50, 600, 50, 20));
    QString text;
    // The point (60, 610) falls inside that region, whose text is supplied by the owner's "note".
    EXPECT_TRUE(table.cells.TextAt(nullptr, QPoint(60, 610), text));
    EXPECT_EQ(text, "note");

    table.visible = QRect(0, 0, 200, 200);
    records.updateToolTips(&table, true);
    EXPECT_FALSE(records.cellToolTipTag(1, 30));
    EXPECT_EQ(table.cells.Count(), 0);
    EXPECT_TRUE(records.needsToolTipForCell(1, 30));
}

// Marking the same cell twice leaves one region. Clearing the mark removes both the region and the
// note.
TEST_F(PelmoCellRecordsTests, MarkingTwiceKeepsOneRegion)
{
    records.setNeedsToolTipForCell(true, 2, 3, true, &table);
    records.setNeedsToolTipForCell(true, 2, 3, true, &table);
    EXPECT_EQ(table.cells.Count(), 1);
    EXPECT_TRUE(table.cells.Contains(*records.cellToolTipTag(2, 3)));
    records.setNeedsToolTipForCell(false, 2, 3, true, &table);
    EXPECT_EQ(table.cells.Count(), 0);
    EXPECT_FALSE(records.needsToolTipForCell(2, 3));
}

// With the tips flag off, the cell note and the header indicator are still recorded, but no region
// is added. The next updateToolTips with the flag on creates both regions.
TEST_F(PelmoCellRecordsTests, TipsSwitchedOffKeepTheNotesAndRegisterNothing)
{
    records.setNeedsToolTipForCell(true, 0, 0, false, &table);
    records.setNeedsToolTipForColumn(true, 3, false, &table);
    EXPECT_EQ(table.cells.Count() + table.headers.Count(), 0);
    EXPECT_TRUE(records.needsToolTipForCell(0, 0));
    EXPECT_TRUE(table.indicators[3]);
    records.updateToolTips(&table, true);
    EXPECT_EQ(table.cells.Count(), 1);
    EXPECT_EQ(table.headers.Count(), 1);
}

// resetContentForColumn clears only column 1's cell notes and locks. Column 2's records and column
// 1's header note, indicator and region survive. forgetColumn then removes the header note as
// well.
TEST_F(PelmoCellRecordsTests, AColumnResetKeepsTheHeadersNoteAndForgetsItsCells)
{
    records.setNeedsToolTipForColumn(true, 1, true, &table);
    records.setNeedsToolTipForCell(true, 1, 2, true, &table);
    records.setNeedsToolTipForCell(true, 2, 2, true, &table);
    records.setLock(true, 1, 5);
    records.setLock(true, 2, 5);

    records.resetContentForColumn(1);
    EXPECT_FALSE(records.needsToolTipForCell(1, 2));
    EXPECT_FALSE(records.isCellLocked(1, 5));
    EXPECT_TRUE(records.needsToolTipForCell(2, 2));
    EXPECT_TRUE(records.isCellLocked(2, 5));
    EXPECT_TRUE(records.needsToolTipForColumn(1));
    EXPECT_TRUE(table.indicators[1]);
    // The one region left is column 2's cell note.
    EXPECT_EQ(table.cells.Count(), 1);
    EXPECT_EQ(table.headers.Count(), 1);

    records.forgetColumn(1);
    EXPECT_FALSE(records.needsToolTipForColumn(1));
    EXPECT_FALSE(table.indicators[1]);
    EXPECT_EQ(table.headers.Count(), 0);
}

// Records follow the column identifier, not the index. After the rotation "a" sits at index 3, so
// its lock reads at (3, 4). Its header tip answers at x = 160, inside column 3's span of 150 to
// 199.
TEST_F(PelmoCellRecordsTests, RecordsFollowTheirColumnWhenColumnsMove)
{
    records.setLock(true, 0, 4);
    records.setNeedsToolTipForColumn(true, 0, true, &table);
    std::rotate(table.identifiers.begin(), table.identifiers.begin() + 1, table.identifiers.end()); // "a" last
    records.updateToolTips(&table, true);
    EXPECT_TRUE(records.isCellLocked(3, 4));
    EXPECT_FALSE(records.isCellLocked(0, 4));
    ASSERT_EQ(table.headers.Count(), 1);
    QString text;
    EXPECT_TRUE(table.headers.TextAt(nullptr, QPoint(160, 5), text));
}

// Notes up to 200 UTF-16 units are shown whole. Longer ones keep 197 units plus an ellipsis,
// unless that would split a surrogate pair. With 196 x's the pair would occupy units 196 and 197,
// so it is dropped. With 195 x's it ends at unit 197 and is kept.
TEST(PelmoGridRulesTests, LongNotesAreCutAtACharacterBoundary)
{
    const QChar ellipsis(0x2026);
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    struct Case {
        QString note;
        QString shown;
    };
    const Case cases[] = {
        {QString(200, 'x'), QString(200, 'x')},
        {QString(201, 'x'), QString(197, 'x') + ellipsis},
        // The pair would straddle the cut: it goes whole.
        {QString(196, 'x') + smile + QString(10, 'y'), QString(196, 'x') + ellipsis},
        {QString(195, 'x') + smile + QString(10, 'y'), QString(195, 'x') + smile + ellipsis},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PelmoGridRules::ToolTipText(c.note), c.shown) << c.note.size();
}

// As these cases show, a change of letter case or an empty new text is not a new text, but any
// text over an empty one is.
TEST(PelmoGridRulesTests, OnlyAnotherNameIsANewCellText)
{
    EXPECT_TRUE(PelmoGridRules::IsNewCellText("ab", "12"));
    EXPECT_FALSE(PelmoGridRules::IsNewCellText("ab", "Ab"));
    EXPECT_FALSE(PelmoGridRules::IsNewCellText("ab", ""));
    EXPECT_TRUE(PelmoGridRules::IsNewCellText("", "1"));
}

// Types 1, 2 and 6 give column kinds. Each of the listed types throws.
TEST(PelmoGridRulesTests, OnlyKnownColumnTypesAreTaken)
{
    EXPECT_EQ(PelmoColumnKind::ForType(6).cell, PelmoColumnKind::kMediaCell);
    EXPECT_FALSE(PelmoColumnKind::ForType(2).editable);
    EXPECT_STREQ(PelmoColumnKind::ForType(1).headerImage, "image_element");
    for (int type : {-1, 3, 4, 5, 7})
        EXPECT_ANY_THROW(PelmoColumnKind::ForType(type)) << type;
}

} // namespace
