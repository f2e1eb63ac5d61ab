// The table scroll view: its cell store, its columns and the regions that
// scroll in step with the table.
#include "ExtTableHeaderView.h"
#include "ExtendedTableView.h"
#include "PelmoCellData.h"
#include "RowNumberMatrix.h"
#include "TableColumn.h"
#include "TableScrollView.h"
#include "TableViewDelegate.h"

#include "support/DopeSheetUiTestApp.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class TableScrollViewTests : public ::testing::Test {
protected:
    QApplication& app = DopeSheetUiTestApp();
    TableScrollView view;
    // table is a reference into view, so it is only valid while view lives; members initialise in
    // declaration order, which puts app before view and view before this reference.
    ExtendedTableView& table = view.table();

    TableScrollViewTests()
    {
        view.resize(500, 300);
        view.show();
        // Waiting for the window to be exposed lets the later geometry, grab and mouse checks run
        // on a laid-out widget; a timeout is reported but does not stop the test.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // The number in the name of a column that setNumberOfColumns added.
    static int ColumnNumber(const TableColumn& column)
    {
        const QString prefix = QStringLiteral("TableScrollViewColumn");
        EXPECT_TRUE(column.identifier().startsWith(prefix)) << column.identifier().toStdString();
        // Takes the digits after the prefix, so "TableScrollViewColumn7" gives 7; text that is not
        // a number gives 0.
        return column.identifier().mid(prefix.size()).toInt();
    }
};

} // namespace

TEST_F(TableScrollViewTests, TheFirstColumnsMayBeNarrowedToTheFixedColumnLaterOnesNot)
{
    // A fresh view starts with three columns named "1" to "3", each narrowable to 50.
    ASSERT_EQ(view.numberOfColumns(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(table.tableColumn(c).identifier(), QString::number(c + 1));
        EXPECT_EQ(table.tableColumn(c).minWidth(), 50);
    }
    // Columns added through the view get a 100 to 300 width range, so asking for 500 is clamped to
    // 300, and the header title is the identifier.
    TableColumn& added = view.addColumnWithIdentifier("later");
    EXPECT_EQ(added.minWidth(), 100);
    EXPECT_EQ(added.maxWidth(), 300);
    added.setWidth(500);
    EXPECT_EQ(added.width(), 300);
    EXPECT_EQ(added.headerCell().title(), "later");
}

TEST_F(TableScrollViewTests, RowCountsKeepEveryColumnAndTheRowNumbersInStep)
{
    view.setNumberOfRows(3);
    EXPECT_EQ(view.rowNumbers().numberOfRows(), 3);
    view.setTextForRowColumn("kept", 1, 2);
    // Growing from 3 to 5 rows must give rows 3 and 4 an empty cell in every column, not a null
    // one.
    view.setNumberOfRows(5);
    EXPECT_EQ(view.rowNumbers().numberOfRows(), 5);
    for (int c = 0; c < 3; ++c)
        for (int r = 3; r < 5; ++r) {
            ASSERT_NE(view.dataAtColumnRow(c, r), nullptr);
            EXPECT_TRUE(view.dataAtColumnRow(c, r)->text().isEmpty());
        }
    // Shrinking to 2 keeps the surviving rows' data, so "kept" at column 2, row 1 outlives the 3,
    // 5, 2 sequence.
    view.setNumberOfRows(2);
    EXPECT_EQ(view.rowNumbers().numberOfRows(), 2);
    EXPECT_EQ(view.dataAtColumnRow(2, 1)->text(), "kept");
    // Beyond the data, before it, or in a column without data: nothing,
    // which the table draws as a swatch.
    EXPECT_EQ(view.dataAtColumnRow(0, 2), nullptr);
    EXPECT_EQ(view.dataAtColumnRow(0, -1), nullptr);
    // This column goes straight into the table rather than through the view, so the view holds no
    // data for it.
    table.addTableColumn(std::make_unique<TableColumn>("foreign"));
    EXPECT_EQ(view.objectValueForTableColumn(table, table.tableColumn(3), 0), nullptr);
}

TEST_F(TableScrollViewTests, AddedColumnNamesComeFromOneCounterAndAreNeverGivenTwice)
{
    // Going from 3 to 6 columns adds indexes 3 to 5 with consecutive numbers.
    view.setNumberOfColumns(6);
    const int first = ColumnNumber(table.tableColumn(3));
    EXPECT_EQ(ColumnNumber(table.tableColumn(5)), first + 2);
    view.setNumberOfColumns(5);
    // Dropping to 5 and growing back to 6 yields first + 3, not first + 2 again.
    view.setNumberOfColumns(6);
    EXPECT_EQ(ColumnNumber(table.tableColumn(5)), first + 3);

    TableScrollView other;
    // A second view continues the same sequence with first + 4, so the counter is shared across
    // views.
    other.setNumberOfColumns(4);
    EXPECT_EQ(ColumnNumber(other.table().tableColumn(3)), first + 4);
}

TEST_F(TableScrollViewTests, ChangingTheColumnCountEndsAnEditButTheSameCountDoesNot)
{
    view.setNumberOfRows(4);
    // Opens a field editor on column 1, row 1.
    table.editColumn(1, 1, true);
    ASSERT_NE(table.fieldEditor(), nullptr);
    // Setting the count it already has leaves the editor open; only an actual change to 4 closes
    // it.
    view.setNumberOfColumns(3);
    EXPECT_NE(table.fieldEditor(), nullptr);
    view.setNumberOfColumns(4);
    EXPECT_EQ(table.fieldEditor(), nullptr);
}

TEST_F(TableScrollViewTests, AnEmptyEditKeepsTheTextAnotherReplacesOnlyTheText)
{
    view.setNumberOfRows(2);
    auto data = std::make_shared<PelmoCellData>();
    QImage picture(4, 4, QImage::Format_ARGB32);
    view.setDataForColumnRow(TableData(picture, "old", data), 0, 1);
    // An empty edit leaves "old" in place; a non-empty one swaps only the text, keeping the same
    // user-data pointer and the 4 by 4 image.
    view.setObjectValueForTableColumn(table, "", table.tableColumn(0), 1);
    EXPECT_EQ(view.dataAtColumnRow(0, 1)->text(), "old");
    view.setObjectValueForTableColumn(table, "new", table.tableColumn(0), 1);
    EXPECT_EQ(view.dataAtColumnRow(0, 1)->text(), "new");
    EXPECT_EQ(view.dataAtColumnRow(0, 1)->userData(), data);
    EXPECT_EQ(view.dataAtColumnRow(0, 1)->image().size(), QSize(4, 4));
    // Resetting the column clears both text and user data.
    view.resetContentForColumn(0);
    EXPECT_TRUE(view.dataAtColumnRow(0, 1)->text().isEmpty());
    EXPECT_EQ(view.dataAtColumnRow(0, 1)->userData(), nullptr);
}

TEST_F(TableScrollViewTests, BothScrollersAlwaysTakeTheirRoomBesideTheFixedColumnAndHeaders)
{
    view.setNumberOfRows(2);
    // s, the vertical bar's width, is used for the horizontal bar's height too; with header height
    // h the viewport is at (50, h), sized 450 - s by 300 - s - h.
    const int s = view.verticalScrollBar()->width();
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    EXPECT_EQ(view.viewport()->geometry(), QRect(50, view.headerHeight(), 500 - s - 50, 300 - s - view.headerHeight()));
    EXPECT_EQ(view.rowNumbers().geometry(), QRect(0, view.headerHeight(), 50, 300 - s - view.headerHeight()));
    // The horizontal bar starts at x 0, under the fixed column, while the vertical bar starts
    // below the header.
    EXPECT_EQ(view.horizontalScrollBar()->geometry().left(), 0);
    EXPECT_EQ(view.verticalScrollBar()->geometry().top(), view.headerHeight());
}

TEST_F(TableScrollViewTests, RowNumbersFollowOnlyVerticalScrollingAndHeadersOnlyHorizontal)
{
    view.setNumberOfRows(100);
    view.setNumberOfColumns(12);
    const int stride = table.rowHeight();
    // Scrolling by seven row heights should put row 7 at the top of both the row numbers and the
    // table.
    view.verticalScrollBar()->setValue(7 * stride);
    EXPECT_EQ(view.rowNumbers().rowAtPoint(QPoint(10, 1)), 7);
    EXPECT_EQ(table.headerView()->columnAtPoint(table.headerView()->headerFromWidget(QPoint(1, 5))), 0);
    // Scrolling horizontally to column 2's x moves the header, but the row numbers keep row 7 and
    // stay at x 0.
    view.horizontalScrollBar()->setValue(table.rectOfColumn(2).x());
    EXPECT_EQ(table.headerView()->columnAtPoint(table.headerView()->headerFromWidget(QPoint(1, 5))), 2);
    EXPECT_EQ(view.rowNumbers().rowAtPoint(QPoint(10, 1)), 7);
    EXPECT_EQ(view.rowNumbers().x(), 0);
    EXPECT_EQ(table.cellAtPoint(table.tableFromWidget(QPoint(1, 1)))->y, 7);
}

TEST_F(TableScrollViewTests, ARightClickOnAHeaderSelectsThatColumnAloneBeforeItsMenu)
{
    view.setNumberOfRows(6);
    QMenu menu;
    table.headerView()->setMenu(&menu);
    // After the right-click the selection is column 1 alone (left 1, right 2, so right is one past
    // the last column) and every row (top 0, bottom 6, the row count).
    table.setSelection(RECT{0, 1, 3, 2});
    const QPoint onSecond(table.rectOfColumn(1).center().x(), 5);
    EXPECT_EQ(table.headerView()->menuForPoint(onSecond), &menu);
    EXPECT_EQ(table.selection().left, 1);
    EXPECT_EQ(table.selection().right, 2);
    EXPECT_EQ(table.selection().top, 0);
    EXPECT_EQ(table.selection().bottom, 6);
}

TEST_F(TableScrollViewTests, DraggingAHeaderMovesTheColumnAndItsEdgeResizesIt)
{
    // Records each column move and counts resizes.
    struct Moves : TableViewDelegate {
        void tableViewColumnDidMove(ExtendedTableView&, int from, int to) override
        {
            moves.emplace_back(from, to);
        }
        void tableViewColumnDidResize(ExtendedTableView&, TableColumn&) override { ++resizes; }
        std::vector<std::pair<int, int>> moves;
        int resizes = 0;
    } delegate;
    table.setDelegate(&delegate);
    ExtTableHeaderView& header = *table.headerView();
    const QPoint first(table.rectOfColumn(0).center().x(), 8);
    const QPoint third(table.rectOfColumn(2).center().x(), 8);
    QTest::mousePress(&header, Qt::LeftButton, {}, first);
    // A 10-pixel move starts the drag before the pointer reaches the third column.
    QTest::mouseMove(&header, first + QPoint(10, 0));
    EXPECT_TRUE(table.isDraggingColumn());
    QTest::mouseMove(&header, third);
    QTest::mouseRelease(&header, Qt::LeftButton, {}, third);
    EXPECT_FALSE(table.isDraggingColumn());
    ASSERT_EQ(delegate.moves.size(), 1u);
    EXPECT_EQ(delegate.moves[0], std::make_pair(0, 2));
    // Moving index 0 to 2 puts the column named "1" at index 2.
    EXPECT_EQ(table.tableColumn(2).identifier(), "1");

    const int width = table.tableColumn(0).width();
    // The grab point is one pixel right of column 0's last pixel, on its edge, so the 30-pixel
    // drag widens it by 30.
    const QPoint edge(table.rectOfColumn(0).right() + 1, 8);
    QTest::mousePress(&header, Qt::LeftButton, {}, edge);
    QTest::mouseMove(&header, edge + QPoint(30, 0));
    QTest::mouseRelease(&header, Qt::LeftButton, {}, edge + QPoint(30, 0));
    EXPECT_EQ(table.tableColumn(0).width(), width + 30);
    EXPECT_GE(delegate.resizes, 1);
    // The delegate is local to this test body and must be unset before it is destroyed.
    table.setDelegate(nullptr);
}

TEST_F(TableScrollViewTests, CellsBeyondTheDataArePaintedAsASwatchAndTheSelectionHighlighted)
{
    view.setNumberOfRows(4);
    // The foreign column, index 3, has no data, so its cells paint as the swatch.
    table.addTableColumn(std::make_unique<TableColumn>("foreign"));
    // This selects column 1, rows 1 and 2; row 3 and column 2 stay unhighlighted, as the pixel
    // checks below show.
    table.setSelection(RECT{1, 1, 2, 3});
    const QImage image = table.grab().toImage();
    const auto at = [&](int column, int row) {
        // Cell centres are in table coordinates and are mapped into widget coordinates to index
        // the grabbed image.
        return image.pixelColor(table.widgetFromTable(table.frameOfCellAtColumnRow(column, row).center()));
    };
    const QColor swatch = at(3, 0);
    EXPECT_NE(swatch, QColor(Qt::white));
    EXPECT_EQ(at(3, 3), swatch);
    EXPECT_EQ(at(0, 0), QColor(Qt::white));
    EXPECT_NE(at(1, 1), QColor(Qt::white));
    EXPECT_EQ(at(1, 2), at(1, 1));
    EXPECT_EQ(at(1, 3), QColor(Qt::white));
    // Below the last row the table is blank.
    EXPECT_EQ(image.pixelColor(10, table.rectOfRow(3).bottom() + 10), QColor(Qt::white));
}

TEST_F(TableScrollViewTests, TheHeaderStripRightOfTheLastColumnLooksLikeAnEmptyHeader)
{
    view.setNumberOfRows(3);
    const QImage strip = view.grab(QRect(0, 0, view.width(), view.headerHeight())).toImage();
    // beyond is 40 pixels right of column 2's right edge in view coordinates, offset by the fixed
    // column's width.
    const int beyond = view.staticWidth() + table.rectOfColumn(2).right() + 40;
    ASSERT_LT(beyond, view.viewport()->geometry().right());
    const QColor empty = strip.pixelColor(beyond, view.headerHeight() / 2);
    // The empty strip must match the corner above the row numbers, while differing from the window
    // background and from white.
    EXPECT_EQ(empty, strip.pixelColor(view.staticWidth() / 2, view.headerHeight() / 2)) << "as the corner";
    EXPECT_NE(empty, view.palette().color(QPalette::Window));
    EXPECT_NE(empty, QColor(Qt::white));
}
