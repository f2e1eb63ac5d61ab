// The exposure sheet's reorderable matrix and its drawers, driven by
// synthetic mouse and drag events on the offscreen platform.
#include "DopeSheetDrawer.h"
#include "DragMatrix.h"

#include "QtDragMimeData.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

QApplication& DragMatrixTestsApp()
{
    static int argc = 1;
    static char name[] = "DragMatrixTests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the toolkit's pointing devices that synthetic mouse
    // events create must not outlive it at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Six items in one column of 20-point cells; `items` may answer fewer.
class SixItems : public DragMatrix {
public:
    SixItems()
    {
        setCellSize(QSize(60, 20));
        setIntercellSpacing(QSize(0, 4));
        for (int i = 0; i < 6; ++i)
            addRow();
        resize(60, 6 * 24);
    }
    int count() const override { return items; }
    void dropped(int from, int to) override { drops.emplace_back(from, to); }
    int items = 6;
    std::vector<std::pair<int, int>> drops;
};

class DragMatrixTests : public ::testing::Test {
protected:
    QApplication& app = DragMatrixTestsApp();
    SixItems matrix;
    QMimeData own;
    DragMatrixTests()
    {
        own.setData(QtDragMimeType(matrix.dragType().toStdString()), QByteArray(4, 0));
        matrix.show();
    }
    // The toolkit sends moves and drops only to the widget that took the
    // drag when it entered.
    bool Hover(QPoint at)
    {
        QDragEnterEvent enter(at, Qt::MoveAction, &own, Qt::LeftButton, {});
        QApplication::sendEvent(&matrix, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &own, Qt::LeftButton, {});
        QApplication::sendEvent(&matrix, &move);
        return move.isAccepted();
    }
    bool Drop(QPoint at)
    {
        QDropEvent drop(at, Qt::MoveAction, &own, Qt::LeftButton, {});
        QApplication::sendEvent(&matrix, &drop);
        return drop.isAccepted();
    }
    QPoint Place(int i) const { return matrix.cellFrame(i, 0).center(); }
};

} // namespace

TEST_F(DragMatrixTests, TheHoverPreviewShowsTheOrderTheDropWouldGive)
{
    struct Case {
        int dragged, over;
        int shown[6]; // item shown at each place, -1 the gap
    };
    const Case cases[] = {
        {4, 1, {0, -1, 1, 2, 3, 5}},
        {1, 4, {0, 2, 3, 4, -1, 5}},
        {2, 2, {0, 1, -1, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dragged << " over " << c.over);
        matrix.setSelection(c.dragged);
        Hover(Place(c.over));
        ASSERT_EQ(matrix.dragOverCellIndex(), c.over);
        for (int place = 0; place < 6; ++place) {
            EXPECT_EQ(DragMatrix::previewItem(place, c.dragged, c.over), c.shown[place]) << place;
            // The widget of the item shown there sits in that place.
            if (c.shown[place] >= 0)
                EXPECT_EQ(matrix.cellAt(c.shown[place], 0)->geometry(), matrix.cellFrame(place, 0)) << place;
        }
        EXPECT_FALSE(matrix.cellAt(c.dragged, 0)->isVisibleTo(&matrix));
        // Leaving keeps the item lifted out; the drop ends the preview.
        QDragLeaveEvent leave;
        QApplication::sendEvent(&matrix, &leave);
        EXPECT_EQ(matrix.dragOverCellIndex(), c.dragged);
        // Between two cells the place does not change, and a drop there is
        // refused.
        const QPoint between(30, 22);
        Hover(between);
        EXPECT_EQ(matrix.dragOverCellIndex(), c.dragged);
        EXPECT_FALSE(Drop(between));
        EXPECT_EQ(matrix.dragOverCellIndex(), -1);
        EXPECT_EQ(matrix.cellAt(c.dragged, 0)->geometry(), matrix.cellFrame(c.dragged, 0));
    }
    EXPECT_TRUE(matrix.drops.empty());
}

TEST_F(DragMatrixTests, OnlyADropOnAnItemsPlaceCallsTheHook)
{
    struct Case {
        const char* name;
        int items;
        QPoint at;
        bool called;
        int to;
    };
    const Case cases[] = {
        {"on another item", 6, Place(3), true, 3},
        {"on its own place", 6, Place(1), true, 1},
        {"between two cells", 6, QPoint(30, 22), false, 0},
        {"on a place past the items", 4, Place(5), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        matrix.items = c.items;
        matrix.drops.clear();
        // A press on a cell selects it and arms the drag.
        QTest::mousePress(&matrix, Qt::LeftButton, {}, Place(1));
        ASSERT_EQ(matrix.selection(), 1);
        Hover(Place(1));
        Hover(c.at);
        EXPECT_EQ(Drop(c.at), c.called);
        ASSERT_EQ(matrix.drops.size(), c.called ? 1u : 0u);
        if (c.called)
            EXPECT_EQ(matrix.drops[0], std::make_pair(1, c.to));
        EXPECT_EQ(matrix.dragOverCellIndex(), -1);
        QTest::mouseRelease(&matrix, Qt::LeftButton, {}, Place(1));
    }
    // Selections out of the items deselect.
    matrix.items = 4;
    for (int index : {-1, 4, 5}) {
        matrix.setSelection(2);
        EXPECT_EQ(matrix.setSelection(index), -1) << index;
        EXPECT_EQ(matrix.selection(), -1) << index;
        EXPECT_EQ(matrix.selectedRow(), -1) << index;
    }
}

TEST(DopeSheetDrawerTests, TheTwoDrawersAreNeverLeftOpenTogether)
{
    DragMatrixTestsApp();
    using S = DopeSheetDrawer::State;
    struct Case {
        S list, lightTable;        // before the light table's command
        S afterList, afterTable;
    };
    const Case cases[] = {
        {S::kOpen, S::kClosed, S::kClosed, S::kOpen},
        {S::kClosed, S::kClosed, S::kClosed, S::kOpen},
        {S::kClosed, S::kOpen, S::kClosed, S::kClosed},
    };
    for (const Case& c : cases) {
        DopeSheetDrawer list;
        DopeSheetDrawer lightTable;
        int opened = 0;
        int closed = 0;
        lightTable.didOpen = [&] { ++opened; };
        lightTable.didClose = [&] { ++closed; };
        if (c.list == S::kOpen)
            list.open();
        if (c.lightTable == S::kOpen)
            lightTable.open();
        opened = closed = 0;
        lightTable.toggleClosing(list);
        EXPECT_EQ(list.state(), c.afterList);
        EXPECT_EQ(lightTable.state(), c.afterTable);
        EXPECT_EQ(opened, c.afterTable == S::kOpen ? 1 : 0);
        EXPECT_EQ(closed, c.afterTable == S::kClosed ? 1 : 0);
    }
}
