// The exposure sheet's grid and table filled by the real sheet engine on a
// seeded project: typed names, the program's drags over the table, blocks of
// cells dragged with the real toolkit drag, notes, locks and menus.
#include "support/DopeSheetUiTestApp.h"
#include "support/DrawingLevelTestSupport.h"
#include "support/GridWindow.h"
#include "support/SceneTestSupport.h"
#include "support/SoundWaveTestSupport.h"

#include "CPelmoGrid.h"
#include "CPelmoTable.h"
#include "CellBlockDrag.h"
#include "DS_SoundCell.h"
#include "DS_VectorCell.h"
#include "ExtTableHeaderView.h"
#include "RowNumberMatrix.h"
#include "TableColumn.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Descriptors/DD_DragObject.h"
#include "Drop/DD_DragSource.h"
#include "Drop/DD_LastDropResult.h"
#include "FileUtils/UT_FileUtils.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Images/BM_NSImage.h"
#include "Images/NSObjectHolder.h"
#include "Levels/AS_SoundLevel.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Objects/NSObjectRef.h"
#include "Pasteboard/DD_PasteboardTypes.h"
#include "QtCommandRouting.h"
#include "QtDragDrop.h"
#include "QtDragMimeData.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "SheetCaches/DS_ThumbnailCache.h"
#include "Store/DD_DragDataStore.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "MMX_SoundEngine.h"
#include "String/UT_String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string PelmoBlockText(const RECT& r)
{
    // Prints "left top right bottom", with right and bottom one past the block. For example, cell
    // (0, 1) alone gives "0 1 1 2".
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

// What the grid reports, by kind; tool-tip requests are answered with `note`.
class PelmoGridReports : public DS_PelmoGridObserverInterface {
public:
    explicit PelmoGridReports(CPelmoGrid& grid) : m_grid(grid) {}
    // Every kind is kept in arrival order. Selection changes add their flag, column moves add
    // (from, to), and drops add the target cell. Tip requests are answered immediately with
    // setCellToolTip(note), so a tip shows whatever `note` holds when it is asked for.
    void OnPelmoGridUpdate(const DS_PelmoGridUpdateData& data) override
    {
        kinds.push_back(data.kind);
        if (data.kind == DS_PelmoGridUpdateData::kSelectionChanged)
            severalCells.push_back(data.flag);
        if (data.kind == DS_PelmoGridUpdateData::kColumnMoved)
            moves.emplace_back(data.first, data.second);
        if (data.kind == DS_PelmoGridUpdateData::kCellsDropped)
            drops.emplace_back(data.dropColumn, data.dropRow);
        if (data.kind == DS_PelmoGridUpdateData::kCellToolTip || data.kind == DS_PelmoGridUpdateData::kHeaderToolTip)
            m_grid.setCellToolTip(note);
    }
    int Count(int kind) const { return int(std::count(kinds.begin(), kinds.end(), kind)); }
    std::vector<int> kinds;
    std::vector<int> severalCells;
    std::vector<std::pair<int, int>> moves;
    std::vector<std::pair<int, int>> drops; // column, row
    QString note;

private:
    // Declared after `grid` in the fixture, so the reports are destroyed before the grid they
    // refer to.
    CPelmoGrid& m_grid;
};

// One vector element dragged from elsewhere in the program.
DD_DragObject* PelmoVectorDrag()
{
    // Builds a drag holding one vector-level descriptor that offers copy and move. The caller
    // decides the owner: some tests wrap the result in unique_ptr, others pass it straight to
    // StartDrag.
    auto* list = new DD_DragLevelDescriptorList();
    list->Add(new DD_DragVectorLevelDescriptor(1), true);
    return new DD_DragObject(new DD_DragDataStore(), list, DD_OperationCopy | DD_OperationMove);
}

// Columns Ink (vector: 1 1 2 . 3), Pen (vector: 4 4 5 5 6 6) and Scan
// (image), laid out by the real sheet through the window requests.
class PelmoGridTests : public ::testing::Test {
protected:
    // Builds a set holding one scene, "Main", with three levels. It then gives the grid its menus,
    // shows it, attaches the sheet to the grid's observable, and only then adds the reports.
    void SetUp() override
    {
        RegisterDrawingFixtures();
        DD_ResetLastDropResult();
        set = std::make_unique<CAnimationSetObj>();
        auto main = NewScene(set->NewSceneId(), "Main");
        main->AddLevel(MakeLevel("1 1 2 . 3", "Ink", main->NewLevelId()).release());
        main->AddLevel(MakeLevel("4 4 5 5 6 6", "Pen", main->NewLevelId()).release());
        main->AddLevel(AS_CreateBitmapLevel("Scan", main->NewLevelId()));
        // The raw pointer is taken before release() hands ownership to the set, so the scene can
        // still be made current.
        CDopeSheetObj* scene = main.get();
        set->AddScene(main.release(), -1);
        set->SetCurrentScene(scene);

        // The import-sound menu starts with this one action, which the recent-sounds test expects
        // to stay first.
        importSound.addAction(QStringLiteral("Import Sound..."));
        CPelmoGrid::Menus menus;
        menus.top = &top;
        menus.element = &element;
        menus.vectorCell = &vectorCell;
        menus.imageCell = &imageCell;
        menus.cellSmall = &cellSmall;
        menus.soundCell = &soundCell;
        menus.mediaCell = &mediaCell;
        menus.importSound = &importSound;
        grid.awakeFromNib(menus);
        grid.resize(640, 400);
        grid.show();
        sheet = std::make_unique<DS_DopeSheetViewImpl>(&window, set.get());
        sheet->SetDocument(grid.observable(), &list);
        grid.observable()->AddObserver(&reports);
    }
    // Undoes SetUp in reverse order. The sheet is destroyed before the set it was built on. The
    // current cell, the recent-sound source and the last drop result are process-wide, so they are
    // reset for the next test.
    void TearDown() override
    {
        grid.observable()->RemoveObserver(&reports);
        sheet->Detach(grid.observable(), &list);
        sheet.reset();
        set.reset();
        AS_GetCurrentCell().Reset(nullptr, nullptr);
        CPelmoTable::setRecentSoundNames(nullptr);
        DD_ResetLastDropResult();
    }

    CPelmoTable& table() { return grid.pelmoTable(); }
    // Returns the cell's centre, or with dx >= 0 a point dx pixels in from the cell's left edge at
    // mid-height, in widget coordinates. For example, Inside(2, 3, 4) lies 4 pixels inside column
    // 2.
    QPoint Inside(int column, int row, int dx = -1)
    {
        const QRect frame = table().frameOfCellAtColumnRow(column, row);
        const QPoint point = dx < 0 ? frame.center() : QPoint(frame.x() + dx, frame.center().y());
        return table().widgetFromTable(point);
    }
    // sendEvent is synchronous, so the accepted flag is read after the handler has run. The
    // temporary events live until the end of the calling expression.
    template <class Event> bool Send(QWidget& widget, Event&& event)
    {
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }
    // Every hover re-enters before moving, and the result is whether the move was accepted.
    bool Hover(QMimeData& data, QPoint at, Qt::DropActions offered, Qt::KeyboardModifiers keys = {})
    {
        Send(table(), QDragEnterEvent(at, offered, &data, Qt::LeftButton, keys));
        return Send(table(), QDragMoveEvent(at, offered, &data, Qt::LeftButton, keys));
    }
    void Leave() { Send(table(), QDragLeaveEvent()); }
    // Presses inside the selection and moves: the table runs the toolkit's
    // drag, during which `during` runs; the drag is then given up.
    void DragSelection(QPoint from, const std::function<void()>& during)
    {
        // Through the window system, so that the toolkit's drag sees the
        // button held.
        QWindow* window = grid.window()->windowHandle();
        // ASSERT returns from this void helper on failure, before any press is sent.
        ASSERT_TRUE(window);
        const QPoint at = table().mapTo(grid.window(), from);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        bool ran = false;
        // The zero-delay timer fires once events are processed, which here is while the toolkit's
        // drag runs after the move. It runs `during` and then sends Escape so that the drag gives
        // up.
        QTimer::singleShot(0, &table(), [&] {
            ran = true;
            during();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&table(), &escape);
        });
        QTest::mouseMove(window, at + QPoint(8, 8));
        // If the move returned before the timer fired, this wait lets it fire while `ran` and
        // `during` are still alive.
        if (!ran)
            QTest::qWait(50);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(8, 8));
    }
    // Returns the first visible menu among the seven context menus and hides it, so the next
    // right-click starts from hidden menus. The import-sound menu is not among them.
    QMenu* Shown()
    {
        for (QMenu* menu : {&top, &element, &vectorCell, &imageCell, &cellSmall, &soundCell, &mediaCell})
            if (menu->isVisible()) {
                menu->hide();
                return menu;
            }
        return nullptr;
    }

    // The application is declared first, so it exists before any menu or widget below is
    // constructed.
    QApplication& app = DopeSheetUiTestApp();
    FixtureLevelServices services;
    QMenu top, element, vectorCell, imageCell, cellSmall, soundCell, mediaCell, importSound;
    CPelmoGrid grid;
    // Wraps the grid; the sheet is given this window in SetUp.
    GridWindow window{grid};
    DS_PelmoGridObservable list;
    PelmoGridReports reports{grid};
    // Filled in SetUp and reset in TearDown. The sheet is declared after the set, so it is
    // destroyed first in any case.
    std::unique_ptr<CAnimationSetObj> set;
    std::unique_ptr<DS_DopeSheetViewImpl> sheet;
};

// The sheet's requests alone lay out the grid. Ink "1 1 2 . 3" shows "2" at row 2, Pen "4 4 5 5 6
// 6" shows "6" at row 5, and there are at least 100 rows.
TEST_F(PelmoGridTests, TheSheetFillsTheGridThroughTheWindowRequests)
{
    ASSERT_EQ(grid.numberOfColumns(), 3);
    EXPECT_EQ(table().tableColumn(0).headerCell().title(), "Ink");
    ASSERT_TRUE(grid.dataAtColumnRow(0, 2));
    EXPECT_EQ(grid.dataAtColumnRow(0, 2)->text(), "2");
    EXPECT_EQ(grid.dataAtColumnRow(1, 5)->text(), "6");
    EXPECT_GE(grid.numberOfRows(), 100);
}

TEST_F(PelmoGridTests, ANewNameIsReportedOnceAndALetterCaseChangeNot)
{
    // Selects one cell, opens its editor through editColumn, sets the text and commits it with
    // Return.
    auto type = [&](int column, int row, const char* text) {
        grid.setSelection(RECT{column, row, column + 1, row + 1});
        grid.editColumn(column, row, true);
        QLineEdit* editor = table().fieldEditor();
        ASSERT_TRUE(editor);
        editor->setText(QString::fromUtf8(text));
        QTest::keyClick(editor, Qt::Key_Return);
    };
    type(0, 1, "12");
    EXPECT_EQ(reports.Count(DS_PelmoGridUpdateData::kCellTextEdited), 1);
    EXPECT_EQ(grid.dataAtColumnRow(0, 1)->text(), "12") << "the sheet renamed the drawing and filled the cell again";
    // Row 0 of Pen holds "4", so "ab" is a new name and makes the second report. "Ab" differs only
    // in letter case and adds none.
    type(1, 0, "ab");
    EXPECT_EQ(reports.Count(DS_PelmoGridUpdateData::kCellTextEdited), 2);
    ASSERT_EQ(grid.dataAtColumnRow(1, 0)->text(), "ab");
    type(1, 0, "Ab");
    EXPECT_EQ(reports.Count(DS_PelmoGridUpdateData::kCellTextEdited), 2);
}

// A 1 by 1 block reports flag 0; 1 by 2 and 2 by 1 blocks report 1. The column move is reported as
// (from, to) = (2, 0).
TEST_F(PelmoGridTests, SelectionsAndColumnMovesAreReported)
{
    reports.severalCells.clear();
    grid.setSelection(RECT{1, 2, 2, 3});
    grid.setSelection(RECT{1, 2, 2, 4});
    grid.setSelection(RECT{0, 2, 2, 3});
    EXPECT_EQ(reports.severalCells, std::vector<int>({0, 1, 1}));
    table().moveColumn(2, 0);
    ASSERT_EQ(reports.moves.size(), 1u);
    EXPECT_EQ(reports.moves[0], std::make_pair(2, 0));
}

// Type 3 is refused with an exception and column 0 keeps its vector cell. Type 2 makes column 2 a
// sound column, where the editor opens on the lip-sync frame at row 3 but not on row 4's empty
// sound data.
TEST_F(PelmoGridTests, SoundCellsTakeTypingOnLipSyncFramesOnly)
{
    EXPECT_THROW(grid.setColumnType(0, 3), NSInternalInconsistencyException);
    EXPECT_TRUE(dynamic_cast<DS_VectorCell*>(&table().tableColumn(0).dataCell())) << "the column is left alone";

    grid.setColumnType(2, 2);
    EXPECT_TRUE(dynamic_cast<DS_SoundCell*>(&table().tableColumn(2).dataCell()));
    _SoundCellData lipSync;
    lipSync.type = 1;
    lipSync.lipSync.mouth = 'E';
    window.setSoundDataForColumnRow(lipSync, 2, 3);
    window.setSoundDataForColumnRow(_SoundCellData(), 2, 4);
    grid.editColumn(2, 3, true);
    EXPECT_TRUE(table().fieldEditor());
    // Closes the editor, so the check on row 4 starts with none open.
    table().abortEditing();
    grid.editColumn(2, 4, true);
    EXPECT_FALSE(table().fieldEditor());
}

// A drag started from another widget. Hovering marks a one-cell target. A point 4 pixels into a
// column, or a point past the last column, asks for a new column. Shift asks for overwriting.
// Leaving clears all three, and the drop is reported once.
TEST_F(PelmoGridTests, ProgramDragsReachTheDropReceiverAndTheTableShowsItsAnswer)
{
    QWidget elsewhere;
    DD_ZarvonixDDSource source;
    std::unique_ptr<DD_DragObject> drag(PelmoVectorDrag());
    QtDragSession session(&elsewhere, source);
    // Registers the drag object with the source; the session's mime data carries it to the table.
    DD_DragSource().StartDrag(&source, DS_CellRange(1, 1, 0), drag.get(), true);
    QtDragMimeData& data = session.GetMimeData();
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;

    EXPECT_TRUE(Hover(data, Inside(0, 1), offered));
    EXPECT_EQ(PelmoBlockText(table().dragOverSection()), "0 1 1 2");
    EXPECT_EQ(table().dragNewColumn(), -1);
    EXPECT_FALSE(table().overwriteDrag());

    Hover(data, Inside(2, 3, 4), offered);
    EXPECT_EQ(table().dragNewColumn(), 2) << "4 points into column 2: a new column before it";
    EXPECT_TRUE(CPelmoTable::blockIsEmpty(table().dragOverSection()));

    Hover(data, table().widgetFromTable(QPoint(table().rectOfColumn(2).right() + 30, 30)), offered);
    EXPECT_EQ(table().dragNewColumn(), 3) << "right of the last column: after it";

    // Shift during the hover makes the drag overwrite cells, on cell (1, 4).
    Hover(data, Inside(1, 4), offered, Qt::ShiftModifier);
    EXPECT_TRUE(table().overwriteDrag());
    EXPECT_EQ(PelmoBlockText(table().dragOverSection()), "1 4 2 5");

    Leave();
    EXPECT_FALSE(table().overwriteDrag());
    EXPECT_EQ(table().dragNewColumn(), -1);
    EXPECT_TRUE(CPelmoTable::blockIsEmpty(table().dragOverSection()));

    EXPECT_TRUE(Hover(data, Inside(0, 2), offered));
    EXPECT_TRUE(Send(table(), QDropEvent(QPointF(Inside(0, 2)), offered, &data, Qt::LeftButton, {})));
    EXPECT_EQ(reports.Count(DS_PelmoGridUpdateData::kCellsDropped), 1) << "the receiver reported the drop";
    EXPECT_TRUE(CPelmoTable::blockIsEmpty(table().dragOverSection()));
}

// The offscreen platform runs no drags, so this needs a real window system. The start observer
// copies the pasteboard's block payload while the drag holds it, because afterwards the source
// holds nothing, as the last check shows.
TEST_F(PelmoGridTests, ABlockDragPostsItsNotificationsAroundTheToolkitDrag)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the offscreen platform runs no drags: the program's run under Xvfb covers this";
    std::vector<std::string> posted;
    QByteArray payload;
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // A null sender receives these notifications from any object.
    const auto start = center.addObserver(
        nullptr,
        [&](const NSNotification& n) {
            posted.push_back(n.name);
            if (auto bytes = table().dragSource().GetDragPasteboard()->DataForType(CellBlockDrag::PasteboardType()))
                payload = QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
        },
        CPelmoTable::kStartDragNotification);
    const auto finish = center.addObserver(
        nullptr, [&](const NSNotification& n) { posted.push_back(n.name); }, CPelmoTable::kFinishDragNotification);
    grid.setSelection(RECT{0, 0, 1, 1});
    bool dragging = false;
    // A QDrag child of the table exists only while the toolkit's drag runs.
    DragSelection(Inside(0, 0), [&] { dragging = table().findChild<QDrag*>() != nullptr; });
    center.removeObserver(start);
    center.removeObserver(finish);

    EXPECT_TRUE(dragging) << "the toolkit's drag ran";
    // Start is posted before finish, and each exactly once.
    EXPECT_EQ(posted, std::vector<std::string>({"ExtendedTableViewStartDrag", "ExtendedTableViewFinishDrag"}));
    EXPECT_EQ(payload, CellBlockDrag::Payload(RECT{0, 0, 1, 1}));
    EXPECT_EQ(reports.Count(DS_PelmoGridUpdateData::kDragStarted), 1);
    EXPECT_EQ(reports.Count(DS_PelmoGridUpdateData::kDragFinished), 1);
    EXPECT_FALSE(table().dragSource().HoldsDragObject());
}

// When the program's drag object is added at the start, hovering shows a landing block sized by
// the dragged rows. Offering copy as well makes it a copy. Payloads placed in separate mime data
// never size the block.
TEST_F(PelmoGridTests, ADraggedBlockShowsWhereItLandsAndForgedBlocksAreOrdinaryDrags)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the offscreen platform runs no drags: the program's run under Xvfb covers this";
    // The drag protocol's part, which the sheet adds when a drag starts.
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    const auto start = center.addObserver(
        nullptr,
        [&](const NSNotification&) {
            DD_DragSource().StartDrag(&table().dragSource(), DS_CellRange(1, 1, 0), PelmoVectorDrag(), false);
        },
        CPelmoTable::kStartDragNotification);
    grid.setSelection(RECT{0, 2, 1, 4});
    std::string moved, copied, forgedShort, forgedWide;
    DragSelection(Inside(0, 2), [&] {
        QDrag* drag = table().findChild<QDrag*>();
        ASSERT_TRUE(drag);
        QMimeData* data = drag->mimeData();
        Hover(*data, Inside(1, 5), Qt::MoveAction);
        // A move-only offer is reported as a move.
        moved = PelmoBlockText(table().dragOverSection()) + (table().copyDrag() ? " copy" : " move");
        const QImage shown = table().grab().toImage();
        for (int row : {5, 6})
            EXPECT_EQ(shown.pixelColor(Inside(1, row)), QColor(170, 170, 170)) << "the landing place is grey";
        EXPECT_NE(shown.pixelColor(Inside(1, 4, 20)), QColor(170, 170, 170));
        Hover(*data, Inside(1, 5), Qt::CopyAction | Qt::MoveAction);
        copied = PelmoBlockText(table().dragOverSection()) + (table().copyDrag() ? " copy" : " move");
        const QString blockType = QtDragMimeType(CellBlockDrag::PasteboardType());
        const QString descriptorType = QtDragMimeType(GetZarvonixDropObjectDescriptorFormat());
        // Copies the real drag's descriptor bytes into fresh mime data and adds block bytes of the
        // test's choosing.
        auto forged = [&](const QByteArray& block) {
            QMimeData other;
            other.setData(descriptorType, data->data(descriptorType));
            other.setData(blockType, block);
            Hover(other, Inside(1, 5), Qt::MoveAction);
            return PelmoBlockText(table().dragOverSection());
        };
        // A valid payload cut to its first 8 bytes.
        forgedShort = forged(CellBlockDrag::Payload(RECT{0, 2, 1, 4}).left(8));
        // A payload for a block 9 columns wide.
        forgedWide = forged(CellBlockDrag::Payload(RECT{0, 2, 9, 4}));
        Leave();
    });
    center.removeObserver(start);
    // Rows 2-3 of column 0 over column 1 at row 5.
    EXPECT_EQ(moved, "1 5 2 7 move");
    EXPECT_EQ(copied, "1 5 2 7 copy");
    // Only the drop receiver's one cell: the forged block sizes nothing.
    EXPECT_EQ(forgedShort, "1 5 2 6");
    EXPECT_EQ(forgedWide, "1 5 2 6");
    EXPECT_TRUE(CPelmoTable::blockIsEmpty(table().dragOverSection()));
}

// Block bytes on a drag that did not start at this table size nothing: the target is the one cell
// (1, 5).
TEST_F(PelmoGridTests, ABlockFromOutsideAnyDragOfThisProcessIsAnOrdinaryDrag)
{
    QWidget elsewhere;
    DD_ZarvonixDDSource source;
    std::unique_ptr<DD_DragObject> drag(PelmoVectorDrag());
    QtDragSession session(&elsewhere, source);
    DD_DragSource().StartDrag(&source, DS_CellRange(1, 1, 0), drag.get(), true);
    QtDragMimeData& data = session.GetMimeData();
    // Declares the block type and then fills it with the payload for rows 2 and 3 of column 0.
    data.AddTypes({CellBlockDrag::PasteboardType()}, &source);
    const QByteArray block = CellBlockDrag::Payload(RECT{0, 2, 1, 4});
    data.SetData(DD_PasteboardBytes(block.begin(), block.end()), CellBlockDrag::PasteboardType());
    Hover(data, Inside(1, 5), Qt::MoveAction);
    EXPECT_EQ(PelmoBlockText(table().dragOverSection()), "1 5 2 6");
    Leave();
}

// Vector content of a class the archive does not know: it cannot be written.
class PelmoUnwritableDrawing : public GR_VectorDrawingObj {};

// Column 0's first drawing is replaced with content that cannot be written. Posting the start
// notification directly must not throw, must leave no drag object and must leave no command group
// open. The same holds after the finish notification.
TEST_F(PelmoGridTests, CellsThatCannotBeCopiedStartNoProgramDragAndLeaveTheHistoryAlone)
{
    // Level 0 of the composition order is Ink, column 0.
    auto* ink = dynamic_cast<AS_DrawingLevelObj*>(set->GetCurrentScene()->GetDSCompositionOrder()->GetLevelAt(0));
    ASSERT_TRUE(ink);
    ink->GetDrawingAt(0)->SetDrawing(new PelmoUnwritableDrawing());
    grid.setSelection(RECT{0, 0, 1, 1});
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    // Posted with the table as sender, as a press on the table would post it.
    EXPECT_NO_THROW(center.postNotificationName(CPelmoTable::kStartDragNotification, &table()))
        << "a failure inside the press's handler ends the program";
    EXPECT_FALSE(table().dragSource().HoldsDragObject());
    EXPECT_FALSE(set->GetCommandHistory()->IsGroupOpen()) << "an open group would swallow every later edit";
    center.postNotificationName(CPelmoTable::kFinishDragNotification, &table());
    EXPECT_FALSE(set->GetCommandHistory()->IsGroupOpen());
}

// The shell's `command -v` exits with 0 only when the program is found, and std::system returns
// that status.
bool PelmoHasTool(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Needs an X server and xdotool. xdotool moves the real pointer, while the toolkit's drag runs in
// this process. The test expects one start and one finish, the block's payload, and one drop on
// cell (1, 3).
TEST_F(PelmoGridTests, AnXTestDragCarriesTheBlockFromOneCellToAnother)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the pointer is moved on a real X server: the program's run under Xvfb covers this";
    if (!PelmoHasTool("xdotool"))
        GTEST_SKIP() << "xdotool comes with scripts/setup";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.window()));
    std::vector<std::string> posted;
    QByteArray payload;
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    const auto start = center.addObserver(
        nullptr,
        [&](const NSNotification& n) {
            posted.push_back(n.name);
            if (auto bytes = table().dragSource().GetDragPasteboard()->DataForType(CellBlockDrag::PasteboardType()))
                payload = QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
            // The drag protocol's part, which the sheet adds when a drag starts.
            DD_DragSource().StartDrag(&table().dragSource(), DS_CellRange(1, 1, 0), PelmoVectorDrag(), false);
        },
        CPelmoTable::kStartDragNotification);
    const auto finish = center.addObserver(
        nullptr, [&](const NSNotification& n) { posted.push_back(n.name); }, CPelmoTable::kFinishDragNotification);
    grid.setSelection(RECT{0, 0, 1, 1});

    // The pointer is pressed in the block, taken to the cell (1, 3) in
    // steps and let go there; the toolkit's drag runs in this process
    // meanwhile.
    const QPoint from = table().mapToGlobal(Inside(0, 0));
    const QPoint to = table().mapToGlobal(Inside(1, 3));
    auto at = [](QPoint p) { return QStringList{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}; };
    const QStringList pause{QStringLiteral("sleep"), QStringLiteral("0.2")};
    // The drag starts on the first move, which must stay over a cell.
    QStringList script = at(from) + pause + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + pause +
                         at(from + QPoint(6, 4)) + pause;
    // The pointer reaches `to` in four equal steps of a quarter of the distance each, the last
    // being `to` itself.
    for (int step = 1; step <= 4; ++step)
        script += at(from + (to - from) * step / 4) + pause;
    script += at(to + QPoint(1, 0)) + pause + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), script);
    ASSERT_TRUE(xdotool.waitForStarted());
    // qWaitFor keeps processing events, which the drag needs, until xdotool has exited and both
    // notifications have arrived, or until 15 seconds have passed.
    const bool ended = QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning && posted.size() >= 2; }, 15000);
    // On a timeout the process is killed and reaped, so it does not outlive the QProcess object.
    if (!ended) {
        xdotool.kill();
        xdotool.waitForFinished();
    }
    center.removeObserver(start);
    center.removeObserver(finish);

    // Checked after the observers are removed, so a failed ASSERT cannot leave them registered.
    ASSERT_TRUE(ended) << "the drag ended with the release";
    EXPECT_EQ(xdotool.exitCode(), 0);
    EXPECT_EQ(posted, std::vector<std::string>({"ExtendedTableViewStartDrag", "ExtendedTableViewFinishDrag"}));
    EXPECT_EQ(payload, CellBlockDrag::Payload(RECT{0, 0, 1, 1}));
    const std::vector<std::pair<int, int>> droppedOn{{1, 3}};
    EXPECT_EQ(reports.drops, droppedOn) << "dropped once, on the cell let go over";
    EXPECT_EQ(reports.Count(DS_PelmoGridUpdateData::kDragFinished), 1);
    EXPECT_TRUE(CPelmoTable::blockIsEmpty(table().dragOverSection()));
}

// Every drawing's picture: a thick band in a colour nothing else in the
// sheet uses, over white.
constexpr QRgb kPelmoThumbnailInk = qRgb(12, 200, 190);

// Paints a white picture whose middle half of columns is filled with kPelmoThumbnailInk. It
// creates the holder's image when there is none, then copies the RGBA rows into it.
void PelmoDrawThumbnail(NSObjectHolder& holder, AS_DopeSheetDrawingObj*, int32_t, int32_t width, int32_t height,
                        CM_PaletteList*)
{
    // At least 8 pixels, so the band from width / 4 to width * 3 / 4 is never empty: for width 8
    // it covers x = 2 to 5.
    width = std::max(width, 8);
    height = std::max(height, 8);
    QImage picture(width, height, QImage::Format_RGBA8888);
    picture.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = width / 4; x < width * 3 / 4; ++x)
            picture.setPixel(x, y, kPelmoThumbnailInk);
    if (!holder.GetImage())
        holder.SetImage(BM_NSImageWithSize(float(width), float(height)));
    // bytesPerLine is passed as the row stride, since QImage rows can be padded.
    Thumbnail_ImageFromRgba32(holder.GetImage(), picture.constBits(), size_t(picture.sizeInBytes()), uint32_t(width),
                              uint32_t(height), size_t(picture.bytesPerLine()));
}

// Counts the pixels of `area` that satisfy `wanted`. The edges are inclusive, as QRect's right()
// and bottom() are, and pixels outside the image are skipped.
int PelmoPixelsIn(const QImage& image, const QRect& area, const std::function<bool(QColor)>& wanted)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.rect().contains(x, y) && wanted(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The sheet as the animator sees it while dragging: thumbnails on, a voice
// with its wave and a block of cells hovering over another column. The
// picture is kept under the temporary folder to be looked at.
TEST_F(PelmoGridTests, ASeededSheetShowsThumbnailsAWaveAndTheDraggedBlocksLanding)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the offscreen platform runs no drags: the program's run under Xvfb covers this";
    AnimationSet_RegisterPersistentTypes();
    // The trailing slash lets file names be appended directly.
    const std::string folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
    ASSERT_TRUE(SoundTestMakeTone(folder + "tone.wav")) << "FFmpeg's program makes the tone";
    CDopeSheetObj* scene = set->GetCurrentScene();
    AS_SoundLevel* voice = AS_CreateSoundLevel("Voice", scene->NewLevelId(), 24);
    scene->AddLevel(voice);
    ASSERT_GT(voice->ImportSound(UT_String((folder + "tone.wav").c_str()), 0), 0);
    // Installs the drawer for this scope and removes it at the end of the scope, including on an
    // early ASSERT return.
    struct Drawer {
        Drawer() { DS_ThumbnailCache::InstallDrawer(PelmoDrawThumbnail); }
        ~Drawer() { DS_ThumbnailCache::InstallDrawer(nullptr); }
    } drawer;
    // Thumbnails are switched on, then fifty idle passes give the sheet time to draw thumbnails
    // and the wave.
    sheet->ToggleThumbnails();
    for (int i = 0; i < 50; ++i)
        sheet->OnIdle();
    // Ink, Pen, Scan and the added Voice.
    ASSERT_EQ(grid.numberOfColumns(), 4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.window()));

    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    const auto start = center.addObserver(
        nullptr,
        [&](const NSNotification&) {
            DD_DragSource().StartDrag(&table().dragSource(), DS_CellRange(1, 1, 0), PelmoVectorDrag(), false);
        },
        CPelmoTable::kStartDragNotification);
    grid.setSelection(RECT{0, 2, 1, 4});
    QImage window, cells;
    // Both pictures are grabbed while the block hovers over (1, 5), so the grey landing place is
    // in them.
    DragSelection(Inside(0, 2), [&] {
        QDrag* drag = table().findChild<QDrag*>();
        ASSERT_TRUE(drag);
        Hover(*drag->mimeData(), Inside(1, 5), Qt::MoveAction);
        window = grid.window()->grab().toImage();
        cells = table().grab().toImage();
        Leave();
    });
    center.removeObserver(start);
    // The window picture is saved to the temporary folder, and the tone's folder is deleted.
    const QString path = QDir::temp().filePath(QStringLiteral("DopeSheetUi_SeededSheet.png"));
    ASSERT_TRUE(window.save(path)) << path.toStdString();
    std::filesystem::remove_all(folder);

    // The cell's frame in widget coordinates, shrunk by one pixel on each side to leave out the
    // grid lines.
    auto frame = [&](int column, int row) {
        const QRect f = table().frameOfCellAtColumnRow(column, row);
        return QRect(table().widgetFromTable(f.topLeft()), f.size()).adjusted(1, 1, -1, -1);
    };
    // A colour matches when each of its channels is within 30 of the ink colour.
    auto thumbnailInk = [](QColor c) {
        return std::abs(c.red() - qRed(kPelmoThumbnailInk)) < 30 && std::abs(c.green() - qGreen(kPelmoThumbnailInk)) < 30 &&
               std::abs(c.blue() - qBlue(kPelmoThumbnailInk)) < 30;
    };
    auto dark = [](QColor c) { return qGray(c.rgb()) < 128; };
    EXPECT_GT(PelmoPixelsIn(cells, frame(0, 0), thumbnailInk), 20) << "the first drawing's picture";
    EXPECT_GT(PelmoPixelsIn(cells, frame(1, 0), thumbnailInk), 20) << "the second column's first drawing";
    EXPECT_EQ(PelmoPixelsIn(cells, frame(2, 0), thumbnailInk), 0) << "an image column without images";
    EXPECT_GT(PelmoPixelsIn(cells, frame(3, 10), dark), 30) << "the tone's wave in the voice's column";
    EXPECT_LT(PelmoPixelsIn(cells, frame(3, 40), dark), 5) << "past the sound's end";
    for (int row : {5, 6})
        EXPECT_EQ(cells.pixelColor(Inside(1, row)), QColor(170, 170, 170)) << "the landing place is grey";
}

// A note on row 80 waits off screen until a selection there scrolls it into view. Tips of 200
// units are shown whole; 201 become 197 units plus an ellipsis, 198 in all. The test then checks
// header notes, and that a column reset keeps the header's note while clearing its cells' notes
// and locks.
TEST_F(PelmoGridTests, NotesOutOfSightWaitForAScrollAndLongNotesAreCut)
{
    const int far = 80;
    grid.setAnnotStatus(true, 0, far);
    grid.setAnnotStatus(true, 0, 1);
    grid.setAnnotStatus(true, 0, 1);
    EXPECT_EQ(table().cellToolTipRegions().Count(), 1) << "marking twice keeps one region";
    EXPECT_TRUE(table().needsToolTipForCell(0, far));
    EXPECT_FALSE(table().records().cellToolTipTag(0, far));

    grid.setSelection(RECT{0, far, 1, far + 1});
    ASSERT_TRUE(table().records().cellToolTipTag(0, far)) << "scrolled into view";
    const QPoint at = table().frameOfCellAtColumnRow(0, far).center();
    struct Case {
        int length;
        int shown;
    };
    // `note` is set before each lookup because the reports answer the tip request with it.
    for (const Case c : {Case{200, 200}, Case{201, 198}}) {
        reports.note = QString(c.length, QChar('n'));
        QString text;
        ASSERT_TRUE(table().cellToolTipRegions().TextAt(&table(), at, text));
        EXPECT_EQ(text.size(), c.shown);
        EXPECT_EQ(text.endsWith(QChar(0x2026)), c.length > 200);
    }
    // At least one request per lookup.
    EXPECT_GE(reports.Count(DS_PelmoGridUpdateData::kCellToolTip), 2);

    grid.setAnnotStatusForColumn(true, 0);
    reports.note = QStringLiteral("slow in");
    EXPECT_EQ(table().toolTipForHeaderColumn(0), "slow in");
    EXPECT_EQ(reports.Count(DS_PelmoGridUpdateData::kHeaderToolTip), 1);
    // Column 1 has no header note, so no request is made and the count stays at one.
    EXPECT_EQ(table().toolTipForHeaderColumn(1), "") << "a header without a note has no tip";
    grid.setLock(true, 0, 3);
    grid.resetContentForColumn(0);
    EXPECT_FALSE(table().needsToolTipForCell(0, far));
    EXPECT_FALSE(grid.isCellLocked(POINT{0, 3}));
    EXPECT_TRUE(table().isHeaderAnnotated(0)) << "a column reset keeps the header's note";
    EXPECT_FALSE(table().tableColumn(0).indicatorImage().isNull());
}

// A right-click inside a multi-cell selection keeps the selection and shows cellSmall. Outside it,
// the clicked cell is selected and the menu follows the column's kind. The row numbers and the
// corner above them show the element menu. A header selects its whole column and shows the top
// menu.
TEST_F(PelmoGridTests, TheContextMenuFollowsTheClickAndTheSelection)
{
    auto rightClick = [&](QWidget& widget, QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &event);
        return Shown();
    };
    grid.setSelection(RECT{0, 1, 2, 3});
    EXPECT_EQ(rightClick(table(), Inside(1, 2)), &cellSmall);
    EXPECT_EQ(PelmoBlockText(grid.selection()), "0 1 2 3");

    EXPECT_EQ(rightClick(table(), Inside(2, 5)), &imageCell);
    EXPECT_EQ(PelmoBlockText(grid.selection()), "2 5 3 6");
    EXPECT_EQ(rightClick(table(), Inside(0, 7)), &vectorCell);

    EXPECT_EQ(rightClick(grid.rowNumbers(), QPoint(10, 30)), &element) << "the row numbers";
    EXPECT_EQ(rightClick(grid, QPoint(5, 5)), &element) << "the corner above them";
    EXPECT_EQ(rightClick(grid, QPoint(grid.width() - 3, 3)), &vectorCell) << "the scroll view's own corner";

    ExtTableHeaderView& header = grid.headerView();
    // headerRectOfColumn is in the table's coordinates; subtracting the table's visible x gives
    // the point within the header widget.
    const QPoint onHeader = header.headerRectOfColumn(1).center() - QPoint(table().visibleRect().x(), 0);
    EXPECT_EQ(rightClick(header, onHeader), &top);
    // The whole column: rows 0 up to numberOfRows(), exclusive.
    EXPECT_EQ(PelmoBlockText(grid.selection()), "1 0 2 " + std::to_string(grid.numberOfRows()));
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    // Returning false lets every paint reach the widget; the filter only counts them.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

TEST_F(PelmoGridTests, TheRowNumbersArePaintedAgainOnTheNewRowsWhenTheRowHeightChanges)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.window()));
    PaintCounter counter;
    grid.rowNumbers().installEventFilter(&counter);
    for (int height : {80, 22}) {
        counter.paints = 0;
        // processEvents delivers the repaints queued by the height change before they are counted.
        grid.setRowHeight(height);
        QCoreApplication::processEvents();
        EXPECT_GT(counter.paints, 0) << "rows of " << height;
    }
    grid.rowNumbers().removeEventFilter(&counter);
}

TEST_F(PelmoGridTests, TheImportSoundMenuListsTenRecentSoundsAtMost)
{
    // Twelve names are offered, but only ten are listed. The menu keeps its first item, then a
    // separator, then ten entries whose tags are their indices 0 to 9, making twelve actions.
    CPelmoTable::setRecentSoundNames([](int index, QString& name) {
        if (index >= 12)
            return false;
        name = QStringLiteral("sound%1.aiff").arg(index);
        return true;
    });
    grid.setSelection(RECT{0, 0, 1, 1});
    QContextMenuEvent event(QContextMenuEvent::Mouse, Inside(0, 0), table().mapToGlobal(Inside(0, 0)));
    QApplication::sendEvent(&table(), &event);
    // Hides the shown menu; the context menu has already refilled importSound.
    Shown();
    const QList<QAction*> items = importSound.actions();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items[0]->text(), "Import Sound...");
    EXPECT_TRUE(items[1]->isSeparator());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(QtAction_tag(items[2 + i]), i);
        EXPECT_EQ(items[2 + i]->text(), QStringLiteral("sound%1.aiff").arg(i));
    }

    // With no names, rebuilding leaves only the first item.
    CPelmoTable::setRecentSoundNames([](int, QString&) { return false; });
    CPelmoTable::insertRecentSound(&importSound);
    EXPECT_EQ(importSound.actions().size(), 1) << "no sounds: the first item alone";

    // By default the sound engine's recent files, shown by their names.
    CPelmoTable::setRecentSoundNames(nullptr);
    MMX_SoundEngine::GetInstance().AddRecentFile(UT_String("/somewhere/voices/line.wav"));
    CPelmoTable::insertRecentSound(&importSound);
    ASSERT_GE(importSound.actions().size(), 3);
    EXPECT_EQ(importSound.actions()[2]->text(), "line.wav");
}

} // namespace
