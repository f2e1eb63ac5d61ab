// The cell table's selection, keys and in-place editing, driven by
// synthetic mouse and key events on a table scroll view.
#include "ExtendedTableView.h"
#include "RowNumberMatrix.h"
#include "TableScrollView.h"
#include "TableViewDelegate.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "support/DopeSheetUiTestApp.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class TableTestRecorder : public TableViewDelegate {
public:
    // Each delegate call adds one, so a test can check that a gesture reported its selection
    // exactly once, or not at all while the button is still down.
    void tableViewSelectionDidChange(ExtendedTableView&) override { ++selectionChanges; }
    int selectionChanges = 0;
};

// A table scroll view that writes down the texts typed into its cells.
class TableTestScrollView : public TableScrollView {
public:
    // Records each committed text with its row, then forwards to the base class. The edit tests
    // read the stored text back through dataAtColumnRow, so the forwarding is what makes those
    // checks see the new value.
    void setObjectValueForTableColumn(ExtendedTableView& table, const QString& value, const TableColumn& column,
                                      int row) override
    {
        typed.emplace_back(value.toStdString(), row);
        TableScrollView::setObjectValueForTableColumn(table, value, column, row);
    }
    // Pairs of (text, row) in commit order; the column is not kept.
    std::vector<std::pair<std::string, int>> typed;
};

// Gives "{left, top, right, bottom}", where right and bottom are one past the block. For example,
// the single cell at column 2, row 3 prints as "{2, 3, 3, 4}".
std::string TableTestBlock(RECT r)
{
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

// Eight columns by forty rows in a 600 by 400 view, so the rows overflow the view vertically. The
// Home/End test relies on this when it asserts that the scroll bar's maximum is above zero.
class ExtendedTableViewTests : public ::testing::Test {
protected:
    // Members are built in declaration order, so the application exists before the view and its
    // widgets are constructed.
    QApplication& app = DopeSheetUiTestApp();
    TableTestScrollView view;
    // Bound after `view` is constructed, because it is declared after it.
    ExtendedTableView& table = view.table();
    TableTestRecorder recorder;

    // The window must be exposed before any test runs, because At() and the paging test read real
    // cell geometry.
    ExtendedTableViewTests()
    {
        view.setNumberOfColumns(8);
        view.setNumberOfRows(40);
        view.resize(600, 400);
        view.show();
        table.setDelegate(&recorder);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Takes the centre of the cell frame in the table's own coordinates and converts it with
    // widgetFromTable into the widget coordinates at which QTest delivers mouse events.
    QPoint At(int column, int row) const
    {
        return table.widgetFromTable(table.frameOfCellAtColumnRow(column, row).center());
    }
    void Click(int column, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(&table, Qt::LeftButton, modifiers, At(column, row));
    }
    // Sends a click, then the double-click event, then a release, which mirrors the order of
    // events in a real double click on the table.
    void DoubleClick(int column, int row)
    {
        QTest::mouseClick(&table, Qt::LeftButton, {}, At(column, row));
        QTest::mouseDClick(&table, Qt::LeftButton, {}, At(column, row));
        QTest::mouseRelease(&table, Qt::LeftButton, {}, At(column, row));
    }
    // Keys go straight to the table, whatever widget holds the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&table, key, modifiers); }
    std::string Selection() const { return TableTestBlock(table.selection()); }
    // Prints the cell as (column, row), taken from the POINT's x and y.
    std::string Current() const
    {
        return "(" + std::to_string(table.currentCell().x) + ", " + std::to_string(table.currentCell().y) + ")";
    }
};

} // namespace

// Clicks in the empty space under the cells select the nearest edge cell, and cellAtPoint clamps
// any point outside the cells to the nearest one.
TEST_F(ExtendedTableViewTests, APointOutsideTheCellsSelectsTheNearestEdgeCell)
{
    // With only five rows, the 400-pixel view leaves empty space below row 4, so `table.height() -
    // 5` lies under the cells.
    view.setNumberOfRows(5);
    // Below the last row, in column 3: the last row of column 3.
    QTest::mouseClick(&table, Qt::LeftButton, {}, QPoint(At(3, 0).x(), table.height() - 5));
    // Column 3, row 4: the last of rows 0 to 4.
    EXPECT_EQ(Selection(), "{3, 4, 4, 5}");
    EXPECT_EQ(recorder.selectionChanges, 1);
    // Left of column 0 and above row 0 (the fixed column and the header
    // cover those parts on screen): the cell lookup clamps.
    struct Case {
        QPoint point;
        int column, row;
    };
    // The cases are: x = -20 clamps to column 0; y = -7 clamps to row 0; a far point clamps to the
    // last column and row, (7, 4), since there are 8 columns and 5 rows.
    const Case cases[] = {
        {QPoint(-20, table.rectOfRow(2).center().y()), 0, 2},
        {QPoint(table.rectOfColumn(1).center().x(), -7), 1, 0},
        {QPoint(100000, 100000), 7, 4},
    };
    for (const Case& c : cases) {
        const std::optional<POINT> cell = table.cellAtPoint(c.point);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->x, c.column);
        EXPECT_EQ(cell->y, c.row);
    }
}

// The anchor is (2, 3) and the shift-click lands on (5, 1). The block spans columns 2 to 5 and
// rows 1 to 3, which prints as {2, 1, 6, 4}. The current cell stays at the anchor.
TEST_F(ExtendedTableViewTests, ShiftClickSelectsTheBlockFromTheAnchorAndKeepsIt)
{
    Click(2, 3);
    Click(5, 1, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), "{2, 1, 6, 4}");
    EXPECT_EQ(Current(), "(2, 3)");
}

// The press at (1, 1) anchors the block. Moving to (3, 4) grows it to {1, 1, 4, 5}, and moving
// back to (2, 2) shrinks it to {1, 1, 3, 3}. Only the release reports.
TEST_F(ExtendedTableViewTests, PressDragBackAndReleaseReportsTheFinalBlockOnceAtTheRelease)
{
    QTest::mousePress(&table, Qt::LeftButton, {}, At(1, 1));
    QTest::mouseMove(&table, At(3, 4));
    EXPECT_EQ(Selection(), "{1, 1, 4, 5}");
    QTest::mouseMove(&table, At(2, 2));
    EXPECT_EQ(Selection(), "{1, 1, 3, 3}");
    EXPECT_EQ(recorder.selectionChanges, 0) << "nothing is reported while the mouse is down";
    QTest::mouseRelease(&table, Qt::LeftButton, {}, At(2, 2));
    EXPECT_EQ(Selection(), "{1, 1, 3, 3}");
    EXPECT_EQ(Current(), "(1, 1)");
    EXPECT_EQ(recorder.selectionChanges, 1);
}

// The button is held 30 pixels below the table. Each trackingStep call extends the selection and
// scrolls, and the test calls it directly five times instead of waiting.
TEST_F(ExtendedTableViewTests, HoldingTheMouseBelowTheTableKeepsExtendingAndScrolling)
{
    QTest::mousePress(&table, Qt::LeftButton, {}, At(0, 2));
    QTest::mouseMove(&table, QPoint(At(0, 2).x(), table.height() + 30));
    // These values are taken after the move, so the comparisons below measure only the five steps.
    const int extended = table.selection().bottom;
    const int scrolled = view.verticalScrollBar()->value();
    for (int i = 0; i < 5; ++i)
        table.trackingStep();
    EXPECT_GT(table.selection().bottom, extended);
    EXPECT_GT(view.verticalScrollBar()->value(), scrolled);
    QTest::mouseRelease(&table, Qt::LeftButton, {}, QPoint(At(0, 2).x(), table.height() + 30));
    EXPECT_FALSE(table.isTracking());
    // One report for the whole gesture, however many steps extended the block.
    EXPECT_EQ(recorder.selectionChanges, 1);
}

// A press inside an existing block leaves it intact so that a drag could start from it. Only the
// release collapses it to the clicked cell.
TEST_F(ExtendedTableViewTests, AClickInsideABlockSelectsTheClickedCellAtTheRelease)
{
    table.setSelection(RECT{1, 1, 4, 4});
    // Clears whatever setSelection itself reported, so only the click is counted.
    recorder.selectionChanges = 0;
    QTest::mousePress(&table, Qt::LeftButton, {}, At(2, 3));
    EXPECT_EQ(Selection(), "{1, 1, 4, 4}") << "the block stays for a drag";
    QTest::mouseRelease(&table, Qt::LeftButton, {}, At(2, 3));
    EXPECT_EQ(Selection(), "{2, 3, 3, 4}");
    EXPECT_EQ(Current(), "(2, 3)");
    EXPECT_EQ(recorder.selectionChanges, 1);
}

// The anchor stays at (0, 5) and the edge farther from it moves. Down, Down gives bottom 7 then 8.
// Up, Up takes it back to 7 and then 6, the single cell. A further Up moves the top edge to 4, and
// Down brings the top back to 5.
TEST_F(ExtendedTableViewTests, ExtendingDownThenUpMovesTheEdgeAwayFromTheAnchor)
{
    Click(0, 5);
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Down, "{0, 5, 1, 7}"}, {Qt::Key_Down, "{0, 5, 1, 8}"}, {Qt::Key_Up, "{0, 5, 1, 7}"},
        {Qt::Key_Up, "{0, 5, 1, 6}"},   {Qt::Key_Up, "{0, 4, 1, 6}"},   {Qt::Key_Down, "{0, 5, 1, 6}"},
    };
    for (const auto& [key, expected] : steps) {
        Key(key, Qt::ShiftModifier);
        EXPECT_EQ(Selection(), expected);
        EXPECT_EQ(Current(), "(0, 5)");
    }
}

// The anchor is (3, 0). Right grows the block to {3, 0, 5, 1}. The first Left shrinks it back to
// the anchor, and the second grows it leftwards to {2, 0, 4, 1}.
TEST_F(ExtendedTableViewTests, ExtendingSidewaysFollowsTheSameRule)
{
    Click(3, 0);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), "{3, 0, 5, 1}");
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), "{2, 0, 4, 1}");
    EXPECT_EQ(Current(), "(3, 0)");
}

// A page is the number of whole rows that fit in the visible rect. Each step collapses the
// selection to the new current cell and scrolls it into view. Up at row 0 and Down at row 39 stay
// put. Control plus an arrow jumps to row 0 or 39, or to column 0 or 7.
TEST_F(ExtendedTableViewTests, ArrowsPagesAndControlArrowsMoveTheCurrentCell)
{
    const int page = table.visibleRect().height() / table.rowHeight();
    // More than one row per page keeps PageDown distinguishable from Down.
    ASSERT_GT(page, 1);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int column, row;
    };
    const Step steps[] = {
        {Qt::Key_Down, {}, 0, 1},
        {Qt::Key_Right, {}, 1, 1},
        {Qt::Key_PageDown, {}, 1, 1 + page},
        {Qt::Key_PageUp, {}, 1, 1},
        {Qt::Key_Up, {}, 1, 0},
        {Qt::Key_Up, {}, 1, 0},
        {Qt::Key_Down, Qt::ControlModifier, 1, 39},
        {Qt::Key_Down, {}, 1, 39},
        {Qt::Key_Right, Qt::ControlModifier, 7, 39},
        {Qt::Key_Left, Qt::ControlModifier, 0, 39},
        {Qt::Key_Up, Qt::ControlModifier, 0, 0},
    };
    Click(0, 0);
    for (const Step& s : steps) {
        Key(s.key, s.modifiers);
        EXPECT_EQ(table.currentCell().x, s.column);
        EXPECT_EQ(table.currentCell().y, s.row);
        EXPECT_EQ(Selection(), TableTestBlock(RECT{s.column, s.row, s.column + 1, s.row + 1}));
        EXPECT_TRUE(table.visibleRect().intersects(table.frameOfCellAtColumnRow(s.column, s.row)));
    }
}

// Home, End and Alt with PageUp or PageDown move only the vertical scroll bar. The current cell,
// the selection and the delegate are left untouched.
TEST_F(ExtendedTableViewTests, HomeEndAndAltPagesOnlyScroll)
{
    Click(2, 3);
    recorder.selectionChanges = 0;
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    Key(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    Key(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    Key(Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_GT(bar->value(), 0);
    Key(Qt::Key_PageUp, Qt::AltModifier);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(Selection(), "{2, 3, 3, 4}");
    EXPECT_EQ(Current(), "(2, 3)");
    EXPECT_EQ(recorder.selectionChanges, 0);
}

// A double click opens a field editor laid exactly over the cell. Return closes it, hands the text
// to the scroll view once with its row, stores it, and leaves the edited cell selected.
TEST_F(ExtendedTableViewTests, TypingIntoADoubleClickedCellHandsTheTextOverOnce)
{
    DoubleClick(1, 2);
    QLineEdit* editor = table.fieldEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(table.editedColumn(), 1);
    EXPECT_EQ(table.editedRow(), 2);
    const QRect frame = table.frameOfCellAtColumnRow(1, 2);
    EXPECT_EQ(editor->geometry(), QRect(table.widgetFromTable(frame.topLeft()), frame.size()));
    QTest::keyClicks(editor, "12");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(table.fieldEditor(), nullptr);
    ASSERT_EQ(view.typed.size(), 1u);
    EXPECT_EQ(view.typed[0], std::make_pair(std::string("12"), 2));
    EXPECT_EQ(view.dataAtColumnRow(1, 2)->text(), "12");
    EXPECT_EQ(Selection(), "{1, 2, 2, 3}");
}

// Escape discards the typed "BC" without handing anything over. Clearing the editor and pressing
// Return leaves the old text "A" in place.
TEST_F(ExtendedTableViewTests, EscapeGivesUpTheEditAndAnEmptyEditKeepsTheText)
{
    // The arguments are in (text, row, column) order: row 4, column 0, the cell double-clicked
    // below.
    view.setTextForRowColumn("A", 4, 0);
    DoubleClick(0, 4);
    ASSERT_NE(table.fieldEditor(), nullptr);
    // The editor opens holding the cell's current text.
    EXPECT_EQ(table.fieldEditor()->text(), "A");
    QTest::keyClicks(table.fieldEditor(), "BC");
    QTest::keyClick(table.fieldEditor(), Qt::Key_Escape);
    EXPECT_EQ(table.fieldEditor(), nullptr);
    EXPECT_TRUE(view.typed.empty());
    EXPECT_EQ(view.dataAtColumnRow(0, 4)->text(), "A");

    DoubleClick(0, 4);
    table.fieldEditor()->clear();
    QTest::keyClick(table.fieldEditor(), Qt::Key_Return);
    EXPECT_EQ(view.dataAtColumnRow(0, 4)->text(), "A");
}

// Only column 3 is made non-editable. A double click there posts kDoubleClickedNotification once
// and still selects the cell, while a double click on column 2 opens the editor without posting.
TEST_F(ExtendedTableViewTests, ADoubleClickOnACellThatCannotBeEditedIsPostedOnce)
{
    int posted = 0;
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // Observes only notifications sent by this table. The lambda captures the local `posted` by
    // reference, so the observer is removed before the test returns.
    const auto id = center.addObserver(
        this, [&](const NSNotification&) { ++posted; }, ExtendedTableView::kDoubleClickedNotification, &table);
    table.tableColumn(3).dataCell().setEditable(false);
    DoubleClick(3, 6);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(table.fieldEditor(), nullptr);
    EXPECT_EQ(Selection(), "{3, 6, 4, 7}");
    DoubleClick(2, 6);
    EXPECT_EQ(posted, 1) << "an editable cell goes into editing instead";
    EXPECT_NE(table.fieldEditor(), nullptr);
    center.removeObserver(id);
}

// The table is emptied twice: first no columns, then no rows. Plain, double and shift clicks then
// change nothing and report nothing, and cellAtPoint finds no cell.
TEST_F(ExtendedTableViewTests, AClickOnAnEmptyTableSelectsAndReportsNothing)
{
    for (const auto& [columns, rows] : {std::pair{0, 40}, std::pair{8, 0}}) {
        view.setNumberOfColumns(columns);
        view.setNumberOfRows(rows);
        recorder.selectionChanges = 0;
        // The selection is compared with its own value before the clicks, since what an empty
        // table's selection holds is not asserted.
        const RECT before = table.selection();
        QTest::mouseClick(&table, Qt::LeftButton, {}, QPoint(30, 30));
        DoubleClick(0, 0);
        QTest::mouseClick(&table, Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 40));
        EXPECT_EQ(recorder.selectionChanges, 0);
        EXPECT_EQ(TableTestBlock(table.selection()), TableTestBlock(before));
        EXPECT_FALSE(table.cellAtPoint(QPoint(30, 30)).has_value());
    }
}

// Clicking row 3's number selects all 8 columns of that row, {0, 3, 8, 4}, and reports once. The y
// coordinate is taken from the centre of row 3's cell.
TEST_F(ExtendedTableViewTests, ARowNumberSelectsItsWholeRow)
{
    QTest::mouseClick(&view.rowNumbers(), Qt::LeftButton, {},
                      QPoint(10, table.frameOfCellAtColumnRow(0, 3).center().y()));
    EXPECT_EQ(Selection(), "{0, 3, 8, 4}");
    EXPECT_EQ(recorder.selectionChanges, 1);
}
