// The exposure sheet's reorderable matrix and its drawers, driven by
// synthetic mouse and drag events on the offscreen platform.
#include "DopeSheetDrawer.h"
#include "DragMatrix.h"

#include "QtDragMimeData.h"
#include "support/DragMatrixTestDrag.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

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

QByteArray IndexBytes(int32_t index)
{
    QByteArray bytes(sizeof index, '\0');
    std::memcpy(bytes.data(), &index, sizeof index);
    return bytes;
}

class DragMatrixTests : public ::testing::Test {
protected:
    QApplication& app = DopeSheetUiTestApp();
    SixItems matrix;
    DragMatrixTests() { matrix.show(); }
    // Presses the item's place, drags it and runs the script while the drag
    // runs; answers whether the drag ran.
    bool DragItem(SixItems& source, int place, std::function<void(QDrag&)> script)
    {
        ScriptedDrag drag(std::move(script));
        PressMoveRelease(source, Place(place), source, Place(place));
        return drag.runs == 1;
    }
    bool Hover(const QMimeData* data, QPoint at)
    {
        DragEnter(matrix, data, at);
        return DragMove(matrix, data, at);
    }
    static QPoint Place(int i) { return QPoint(30, i * 24 + 10); }
    // No gap: every cell sits at its own place.
    void ExpectNoPreview()
    {
        EXPECT_EQ(matrix.dragOverCellIndex(), -1);
        for (int place = 0; place < 6; ++place) {
            EXPECT_TRUE(matrix.cellAt(place, 0)->isVisibleTo(&matrix)) << place;
            EXPECT_EQ(matrix.cellAt(place, 0)->geometry(), matrix.cellFrame(place, 0)) << place;
        }
    }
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
        EXPECT_TRUE(DragItem(matrix, c.dragged, [&](QDrag& drag) {
            const QMimeData* own = drag.mimeData();
            EXPECT_TRUE(Hover(own, Place(c.over)));
            ASSERT_EQ(matrix.dragOverCellIndex(), c.over);
            for (int place = 0; place < 6; ++place) {
                EXPECT_EQ(DragMatrix::previewItem(place, c.dragged, c.over), c.shown[place]) << place;
                // The widget of the item shown there sits in that place.
                if (c.shown[place] >= 0) {
                    EXPECT_EQ(matrix.cellAt(c.shown[place], 0)->geometry(), matrix.cellFrame(place, 0)) << place;
                }
            }
            EXPECT_FALSE(matrix.cellAt(c.dragged, 0)->isVisibleTo(&matrix));
            // Leaving keeps the item lifted out; the drop ends the preview.
            DragLeave(matrix);
            EXPECT_EQ(matrix.dragOverCellIndex(), c.dragged);
            // Between two cells the place does not change, and a drop there
            // is refused.
            const QPoint between(30, 22);
            Hover(own, between);
            EXPECT_EQ(matrix.dragOverCellIndex(), c.dragged);
            EXPECT_FALSE(DragDrop(matrix, own, between));
            ExpectNoPreview();
        }));
        ExpectNoPreview();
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
        // A press on a cell selects it and arms the drag; the move starts it.
        EXPECT_TRUE(DragItem(matrix, 1, [&](QDrag& drag) {
            ASSERT_EQ(matrix.selection(), 1);
            Hover(drag.mimeData(), Place(1));
            Hover(drag.mimeData(), c.at);
            EXPECT_EQ(DragDrop(matrix, drag.mimeData(), c.at), c.called);
        }));
        ASSERT_EQ(matrix.drops.size(), c.called ? 1u : 0u);
        if (c.called) {
            EXPECT_EQ(matrix.drops[0], std::make_pair(1, c.to));
        }
        EXPECT_EQ(matrix.dragOverCellIndex(), -1);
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

// A drag of the matrix's type that this matrix did not start, or whose data
// no longer names its selection, must never move an item here: the drop
// would move whatever happens to be selected. Nor may it leave a gap.
TEST_F(DragMatrixTests, OnlyTheMatrixsOwnDragOfItsSelectionPreviewsAndDrops)
{
    SixItems other;
    other.move(200, 0);
    other.show();
    const QString type = QtDragMimeType(matrix.dragType().toStdString());
    QMimeData otherProcess; // the index of what is selected here, and no drag running
    otherProcess.setData(type, IndexBytes(2));
    QMimeData forged;
    forged.setData(type, IndexBytes(1));

    // Delivers a whole pass over this matrix: enter and move over place 4,
    // a leave (the preview must not outlive it), then enter, move and drop
    // on place 4. Answers whether the drop was taken.
    auto pass = [&](const QMimeData* data) {
        DragEnter(matrix, data, Place(4));
        DragMove(matrix, data, Place(4));
        DragLeave(matrix);
        EXPECT_EQ(matrix.dragOverCellIndex(), -1);
        DragEnter(matrix, data, Place(4));
        DragMove(matrix, data, Place(4));
        return DragDrop(matrix, data, Place(4));
    };
    struct Case {
        const char* name;
        std::function<bool()> run; // answers whether the drop was taken
    };
    const Case cases[] = {
        {"another matrix's drag",
         [&] {
             matrix.setSelection(2);
             bool taken = true;
             DragItem(other, 1, [&](QDrag& drag) { taken = pass(drag.mimeData()); });
             return taken;
         }},
        {"another process's drag", [&] {
             matrix.setSelection(2);
             return pass(&otherProcess);
         }},
        {"other data during its own drag",
         [&] {
             bool taken = true;
             DragItem(matrix, 1, [&](QDrag&) { taken = pass(&forged); });
             return taken;
         }},
        {"its own drag naming another item",
         [&] {
             bool taken = true;
             DragItem(matrix, 1, [&](QDrag& drag) {
                 drag.mimeData()->setData(type, IndexBytes(3));
                 taken = DragEnter(matrix, drag.mimeData(), Place(4)) &&
                         DragMove(matrix, drag.mimeData(), Place(4)) &&
                         DragDrop(matrix, drag.mimeData(), Place(4));
             });
             return taken;
         }},
        {"its own drag with a short payload",
         [&] {
             bool taken = true;
             DragItem(matrix, 1, [&](QDrag& drag) {
                 drag.mimeData()->setData(type, QByteArray(3, '\1'));
                 DragEnter(matrix, drag.mimeData(), Place(4));
                 DragMove(matrix, drag.mimeData(), Place(4));
                 taken = DragDrop(matrix, drag.mimeData(), Place(4));
             });
             return taken;
         }},
        {"its own drag once nothing is selected",
         [&] {
             bool taken = true;
             DragItem(matrix, 1, [&](QDrag& drag) {
                 DragEnter(matrix, drag.mimeData(), Place(4));
                 DragMove(matrix, drag.mimeData(), Place(4));
                 matrix.setSelection(-1);
                 taken = DragDrop(matrix, drag.mimeData(), Place(4));
             });
             return taken;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        matrix.drops.clear();
        other.drops.clear();
        EXPECT_FALSE(c.run());
        EXPECT_TRUE(matrix.drops.empty());
        EXPECT_TRUE(other.drops.empty());
        DragLeave(matrix);
        ExpectNoPreview();
    }
}

TEST(DopeSheetDrawerTests, TheTwoDrawersAreNeverLeftOpenTogether)
{
    DopeSheetUiTestApp();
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
