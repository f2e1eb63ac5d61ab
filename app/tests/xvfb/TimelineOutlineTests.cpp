// The layer outline over a real scene's layer list: clicks end as one
// contiguous range in the list, a disclosure click opens without selecting,
// the list's selection comes back as ranges, drops on an empty outline.

#include "support/TimelineDocumentFixture.h"

#include "Document/TL_LayerListEntryPoints.h"
#include "ExtentedOutlineView.h"
#include "TL_DataSource.h"
#include "TL_LevelMode.h"
#include "TL_TimelineNotifications.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "Outline/TL_OutlineViewImpl.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "QtDragMimeData.h"

#include <QItemSelectionModel>
#include <QTest>

#include <utility>

namespace {

// Builds a real layer list over the fixture's scene, a data source over that list and a shown
// outline over the data source, and counts each track-selection notification in selectionNotes.
class LayerOutlineTest : public TimelineDocumentFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first because it makes the scene, the peg, Paint, Ink, the
        // document set, the window and the manager used below.
        TimelineDocumentFixture::SetUp();
        // Paint and Ink under the peg: rows camera, sound, peg, Paint, Ink.
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        // The reparenting happens before the list is built, so the list already sees the tree:
        // three roots (camera, sound, peg) with Paint and Ink under the peg, five flat rows in
        // all.
        order->ReparentNode(order->FindNode(paint->GetLevelId()), order->FindNode(peg->GetLevelId()));
        order->ReparentNode(order->FindNode(ink->GetLevelId()), order->FindNode(peg->GetLevelId()));
        list = std::make_unique<TL_PelmoLayerList>(&window);
        list->SetDocument(set.get(), &manager(), nullptr);
        dataSource = std::make_unique<TL_DataSource>();
        dataSource->setPelmoLayerList(list.get());
        outline = std::make_unique<ExtentedOutlineView>();
        outline->setDataSource(dataSource.get());
        outline->resize(300, 200);
        outline->show();
        // Loaded after show, so every test starts with the rows in the view and the peg open as
        // the list has it.
        outline->reloadData();
        // The observer is keyed by this so that TearDown can remove it; the count lets a test tell
        // how many selection changes a single gesture posts.
        NSNotificationCenterRef::defaultCenter().addObserver(
            this, [this](const NSNotification&) { ++selectionNotes; }, kTL_TrackSelectionDidChanged);
    }
    // The teardown runs in reverse order of building: the observer goes first so no note reaches a
    // dying fixture, the outline goes before the data source it reads, the data source before the
    // list, and the list is unbound from the document before the base tears the document down.
    void TearDown() override
    {
        NSNotificationCenterRef::defaultCenter().removeObserver(this);
        outline.reset();
        dataSource.reset();
        list->SetDocument(nullptr, nullptr, nullptr);
        list.reset();
        TimelineDocumentFixture::TearDown();
    }
    // Both ends start at -1, so a call that writes nothing reads as an empty selection, as the
    // gaps test expects.
    std::pair<int, int> ListRange()
    {
        int first = -1;
        int last = -1;
        TL_LayerList_getSelectedRowRange(list.get(), &first, &last);
        return {first, last};
    }
    // The middle of the row's drag zone, which is a click on the name itself.
    QPoint NamePoint(int row) { return outline->dragZoneOfRow(row).center(); }
    // In the name column but left of the name and of the disclosure strip.
    QPoint BesideName(int row)
    {
        const QRect name = outline->dragZoneOfRow(row);
        return QPoint(outline->columnViewportPosition(TL_DataSource::kNameColumn) + 1, name.center().y());
    }
    // Half the disclosure width left of the name's drag zone, which is the middle of the
    // disclosure strip for that row.
    QPoint Triangle(int row)
    {
        const QRect name = outline->dragZoneOfRow(row);
        return QPoint(name.left() - ExtentedOutlineView::kDisclosureWidth / 2, name.center().y());
    }
    QWidget* Viewport() { return outline->viewport(); }
    // Maps the view's selected rows in the name column back to flat list rows and sorts them, so
    // the result can be compared with a list range whatever order the view returns.
    std::vector<int> ViewRows()
    {
        std::vector<int> rows;
        for (const QModelIndex& index : outline->selectionModel()->selectedRows(TL_DataSource::kNameColumn))
            rows.push_back(dataSource->rowForIndex(index));
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::unique_ptr<TL_PelmoLayerList> list;
    std::unique_ptr<TL_DataSource> dataSource;
    std::unique_ptr<ExtentedOutlineView> outline;
    int selectionNotes = 0;
};

// Three roots, and the peg at root index 2 holds two children; flat rows 3 and 4 are those
// children, so only they have a valid parent, and row 4 is Ink.
TEST_F(LayerOutlineTest, TheTreeAndTheRowsAgreeWithTheList)
{
    EXPECT_EQ(dataSource->rowCount(), 3);
    const QModelIndex pegItem = dataSource->index(2, 0);
    EXPECT_EQ(dataSource->rowCount(pegItem), 2);
    EXPECT_EQ(dataSource->rowCount(dataSource->index(0, 0)), 0);
    EXPECT_TRUE(outline->isExpanded(pegItem)) << "the list has the peg open";
    for (int row = 0; row < 5; ++row) {
        const QModelIndex item = dataSource->indexForRow(row);
        EXPECT_EQ(dataSource->rowForIndex(item), row);
        EXPECT_EQ(dataSource->parent(item).isValid(), row >= 3) << row;
    }
    EXPECT_EQ(dataSource->indexForRow(4).data().toString(), "Ink");
    EXPECT_EQ(dataSource->indexForRow(0).data(kTL_BoldRole).toBool(), true) << "the scene's camera";
    EXPECT_EQ(dataSource->indexForRow(2).data(TL_DataSource::ImageNameRole).toString(), "peg_element");
}

// The last case shows that current wins over excluded, and the second shows that selected wins
// over excluded.
TEST_F(LayerOutlineTest, LevelModesTakeCurrentThenSelectedThenExcluded)
{
    const struct {
        bool current, selected, excluded;
        int mode;
    } cases[] = {
        {true, true, false, kTL_LevelCurrent},    {false, true, true, kTL_LevelSelected},
        {false, false, true, kTL_LevelExcluded},  {false, false, false, kTL_LevelPlain},
        {true, false, true, kTL_LevelCurrent},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TL_DataSource::levelMode(c.current, c.selected, c.excluded), c.mode)
            << c.current << c.selected << c.excluded;
}

TEST_F(LayerOutlineTest, ClickShiftClickAndDragEachEndAsOneRange)
{
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, NamePoint(1));
    EXPECT_EQ(ListRange(), std::make_pair(1, 1));
    EXPECT_EQ(ViewRows(), std::vector<int>({1}));

    // The anchor stays at row 1, so the shift-click spans rows 1 to 3: sound, the peg and Paint.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, NamePoint(3));
    EXPECT_EQ(ListRange(), std::make_pair(1, 3)) << "across the peg into its children";
    EXPECT_EQ(ViewRows(), std::vector<int>({1, 2, 3}));

    // A Command-click is a plain click.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ControlModifier, BesideName(4));
    // The Control-click replaces the range with row 4 alone and does not add to it.
    EXPECT_EQ(ListRange(), std::make_pair(4, 4));

    // Pressed beside a name on row 4, dragged up to row 1.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, BesideName(4));
    // A move with the left button held but no button changing, sent straight to the viewport,
    // reads as a drag-select from row 4 up to row 1.
    QMouseEvent move(QEvent::MouseMove, QPointF(BesideName(1)), Viewport()->mapToGlobal(QPointF(BesideName(1))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
    EXPECT_EQ(ListRange(), std::make_pair(4, 4)) << "the list follows on release";
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, BesideName(1));
    EXPECT_EQ(ListRange(), std::make_pair(1, 4));
    EXPECT_EQ(ViewRows(), std::vector<int>({1, 2, 3, 4}));
}

// Rows 0 and 2 are selected across columns 0 and 1 with row 1 left out; the list holds one
// contiguous range, so it takes the span 0..2.
TEST_F(LayerOutlineTest, AnOutlineSelectionWithGapsBecomesItsSpan)
{
    QItemSelection gaps;
    gaps.select(dataSource->indexForRow(0, 0), dataSource->indexForRow(0, 1));
    gaps.select(dataSource->indexForRow(2, 0), dataSource->indexForRow(2, 1));
    outline->selectionModel()->select(gaps, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(ListRange(), std::make_pair(0, 2));
    outline->selectionModel()->clearSelection();
    EXPECT_EQ(ListRange().first, -1) << "no row selected empties the list's selection";
}

// Row 0 is selected first, so the checks below can see that opening and closing keeps it; the
// notes are counted after that click.
TEST_F(LayerOutlineTest, ADisclosureClickOpensAndClosesWithoutSelecting)
{
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, NamePoint(0));
    const int notesBefore = selectionNotes;
    // The hit test is true only on a row with children: the peg at row 2, not the leaf at row 1.
    ASSERT_TRUE(outline->clickInTriangle(Triangle(2)));
    EXPECT_FALSE(outline->clickInTriangle(Triangle(1))) << "a leaf has no triangle";

    // Collapsing hides Paint and Ink, so the list drops from 5 rows to 3, keeps the selection at
    // 0..0, and posts exactly one selection note.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Triangle(2));
    EXPECT_EQ(TL_LayerList_isRowCollapsed(list.get(), 2), 1);
    EXPECT_EQ(TL_LayerList_countRows(list.get()), 3);
    EXPECT_FALSE(outline->isExpanded(dataSource->indexForRow(2, 0)));
    EXPECT_EQ(ListRange(), std::make_pair(0, 0));
    EXPECT_EQ(selectionNotes, notesBefore + 1);

    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, Triangle(2));
    EXPECT_EQ(TL_LayerList_countRows(list.get()), 5);
    EXPECT_TRUE(outline->isExpanded(dataSource->indexForRow(2, 0)));
    EXPECT_EQ(ListRange(), std::make_pair(0, 0));
    // The list's rows move with the opening: Ink is row 4 again.
    EXPECT_EQ(dataSource->indexForRow(4).data().toString(), "Ink");
}

// Range 1..4 spans two roots (sound and the peg) and both of the peg's children; a Qt selection
// range cannot cross parents, so the view needs two ranges.
TEST_F(LayerOutlineTest, TheListsSelectionComesBackAsRangesAcrossParents)
{
    TL_LayerList_selectRowRange(list.get(), 1, 4);
    dataSource->synchronize(outline.get());
    EXPECT_EQ(ViewRows(), std::vector<int>({1, 2, 3, 4}));
    // One range for the roots, one for the peg's children.
    EXPECT_EQ(outline->selectionModel()->selection().size(), 2);
    EXPECT_EQ(ListRange(), std::make_pair(1, 4)) << "bringing the outline in step changes nothing back";
}

// Row 3 is Paint; one click on its check box hides it in the list, and a single Undo shows it
// again, so the toggle was recorded as one history step.
TEST_F(LayerOutlineTest, TheVisibilityBoxRecordsOneShowOrHide)
{
    const QModelIndex box = dataSource->indexForRow(3, TL_DataSource::kCheckColumn);
    ASSERT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    const QPoint point = outline->visualRect(box).center();
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(box.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(TL_LayerList_isRowVisible(list.get(), 3), 0);
    History().Undo();
    EXPECT_EQ(TL_LayerList_isRowVisible(list.get(), 3), 1);
}

// With the flag that the test name ties to the tracks' own drag, each proposal is refused with 0:
// on a row (childIndex -1), at root positions 0 and 3, and into the peg at index 1.
TEST_F(LayerOutlineTest, TheTracksOwnDragIsRefusedEverywhere)
{
    const TL_DataSource::DropProposal proposals[] = {
        {dataSource->indexForRow(1, 0), -1}, {QModelIndex(), 0}, {QModelIndex(), 3}, {dataSource->indexForRow(2, 0), 1}};
    for (TL_DataSource::DropProposal proposal : proposals) {
        EXPECT_EQ(dataSource->validateDrop(nullptr, true, proposal, 0), 0) << proposal.childIndex;
    }
}

// Ink is selected and the drag state is set; validateDrop at root index 0 returns 16, and
// acceptDrop moves it. After the rebind there are 4 roots with Ink first, and the peg, now at root
// 3, keeps Paint.
TEST_F(LayerOutlineTest, AnOutlineDragDroppedAtTheTopGoesBeforeTheFirstRoot)
{
    // Ink (row 4, under the peg) dragged within the outline to the top.
    TL_LayerList_selectRowRange(list.get(), 4, 4);
    dataSource->synchronize(outline.get());
    dataSource->setDragState(true);
    TL_DataSource::DropProposal proposal{QModelIndex(), 0};
    EXPECT_EQ(dataSource->validateDrop(nullptr, false, proposal, 0), 16) << "an internal drag moves";
    ASSERT_TRUE(dataSource->acceptDrop(nullptr, proposal.item, proposal.childIndex));
    // As the window does on the timeline's update after the drop.
    dataSource->setPelmoLayerList(list.get());
    outline->reloadData();
    EXPECT_FALSE(dataSource->dragState()) << "the reload ends the drag";
    ASSERT_EQ(dataSource->rowCount(), 4);
    EXPECT_EQ(dataSource->index(0, TL_DataSource::kNameColumn).data().toString(), "Ink");
    EXPECT_EQ(dataSource->rowCount(dataSource->index(3, 0)), 1) << "Paint stays under the peg";
}

// Layers dragged out of the outline reach the other views of the program
// (the sheet, the template window): the drag carries the engine's
// descriptor and payload of the selected layers, and the outline's own
// mark, under the MIME type the tracks refuse.
TEST_F(LayerOutlineTest, ADragOfRowsCarriesTheLayersToOtherViews)
{
    // The implementation is bound to the list and installed on the outline so that drags go
    // through it; it is removed again before it leaves scope at the end of the test.
    TL_OutlineViewImpl impl;
    impl.SetLayerList(list.get());
    outline->setImplementation(&impl);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, NamePoint(3));
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::ShiftModifier, NamePoint(4));
    ASSERT_EQ(ListRange(), std::make_pair(3, 4));
    QStringList formats;
    QByteArray payload;
    int runs = 0;
    // Replacing the drag runner keeps the test out of a real drag loop; it counts runs and
    // captures the MIME formats and payload, and it is reset to nullptr afterwards so later tests
    // get the default runner.
    ExtentedOutlineView::setDragRunner([&](ExtentedOutlineView& source, QMimeData& data, const QPixmap&) {
        ++runs;
        EXPECT_EQ(&source, outline.get());
        EXPECT_TRUE(impl.IsDragging());
        formats = data.formats();
        payload = data.data(QtDragMimeType(GetZarvonixDropObjectFormat()));
    });
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, NamePoint(3));
    // Three times the start-drag distance below the name is past the threshold, so the move starts
    // a drag of rows 3 and 4.
    const QPointF away = NamePoint(3) + QPoint(0, 3 * QApplication::startDragDistance());
    QMouseEvent move(QEvent::MouseMove, away, Viewport()->mapToGlobal(away), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, away.toPoint());
    ExtentedOutlineView::setDragRunner(nullptr);
    outline->setImplementation(nullptr);

    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(formats.contains(QtDragMimeType(GetZarvonixDropObjectDescriptorFormat()))) << formats.join(' ').toStdString();
    EXPECT_TRUE(formats.contains(QtDragMimeType(ExtentedOutlineView::DragType()))) << "the tracks refuse it by this";
    EXPECT_FALSE(payload.isEmpty()) << "the layers themselves, asked for at the drop";
    // Once the runner returns, the implementation no longer reports a drag in progress.
    EXPECT_FALSE(impl.IsDragging());
}

// A data source with no layer list refuses drops between rows (childIndex 0 and 1) and a drop on
// nothing (-1), returning 0 for each.
TEST(LayerOutlineDropTest, BetweenRowsOfAnEmptyOutlineIsNoOperation)
{
    TL_DataSource empty;
    for (int childIndex : {0, 1}) {
        TL_DataSource::DropProposal proposal{QModelIndex(), childIndex};
        EXPECT_EQ(empty.validateDrop(nullptr, false, proposal, 0), 0) << childIndex;
    }
    TL_DataSource::DropProposal onNothing{QModelIndex(), -1};
    EXPECT_EQ(empty.validateDrop(nullptr, false, onNothing, 0), 0);
}

} // namespace
