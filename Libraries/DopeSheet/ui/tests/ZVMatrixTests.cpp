// The exposure sheet's element list against the sheet's engine on a seeded
// scene, driven by clicks and drags on its check boxes.
#include "DopeSheetDrawer.h"
#include "ZVMatrix.h"

#include "support/DragMatrixTestDrag.h"
#include "support/DrawingLevelTestSupport.h"
#include "support/RecordingDopeSheetWindow.h"
#include "support/SceneTestSupport.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "Text/LocalizedText.h"

#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The exposure-sheet window's part here: it fills the element list on the
// sheet's behalf, and records the rest.
class ListWindow : public RecordingDopeSheetWindow {
public:
    // Binds to the list by reference, so the list must be built first and must outlive the window;
    // the fixture declares it earlier for that reason.
    explicit ListWindow(ZVMatrix& list) : m_list(list) {}
    void listResetContent() override
    {
        // Each override first records the request through the base class and then applies it to
        // the list, so the record and the rows both follow every request from the sheet.
        RecordingDopeSheetWindow::listResetContent();
        m_list.removeAllItems();
    }
    void listAddLevelVisible(const UT_String& name, bool visible) override
    {
        RecordingDopeSheetWindow::listAddLevelVisible(name, visible);
        // Items are appended. The first test shows that item 0 ends up as the bottom row, so names
        // A, B, C appear as C, B, A from the top.
        m_list.addItem(QString::fromStdString(name.str()), visible);
    }
    void listResetLevelVisible(int index, bool visible) override
    {
        RecordingDopeSheetWindow::listResetLevelVisible(index, visible);
        // The list's setter takes the value before the item index.
        m_list.setValue(visible, index);
    }

private:
    ZVMatrix& m_list;
};

// What the list reports: kind, first and second field.
class ReportLog : public DS_PelmoGridObserverInterface {
public:
    void OnPelmoGridUpdate(const DS_PelmoGridUpdateData& data) override
    {
        // Keeps only the three fields, in the order they arrive, so a test can compare the whole
        // sequence with one EXPECT_EQ.
        reports.push_back({data.kind, data.first, data.second});
    }
    struct Report {
        int kind, first, second;
        // The defaulted comparison lets vectors of reports be compared field by field, and the
        // stream operator below lets a failing comparison print them.
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
};

std::ostream& operator<<(std::ostream& out, const ReportLog::Report& r)
{
    return out << "{" << r.kind << ", " << r.first << ", " << r.second << "}";
}

// A scene of the named drawing elements, those marked hidden not shown, with
// the sheet attached to a window whose element list sits in its drawer.
class ZVMatrixTest : public ::testing::Test {
protected:
    ZVMatrixTest()
    {
        drawer.setContentView(list);
        drawer.resize(180, 240);
        drawer.open();
        // Ties the list's width to the scroll area's viewport; the first test checks this by
        // resizing the drawer.
        list->followWidthOf(drawer.scrollArea()->viewport());
    }
    void Seed(const std::vector<std::string>& names, const std::vector<int>& hidden = {})
    {
        RegisterDrawingFixtures();
        set = std::make_unique<CAnimationSetObj>();
        auto main = NewScene(set->NewSceneId(), "Main");
        for (const std::string& name : names)
            main->AddLevel(MakeLevel("1 2", name.c_str(), main->NewLevelId()).release());
        AS_CompositionOrder* order = main->GetDSCompositionOrder();
        // Hidden indices are node indices in the composition order. For freshly added levels these
        // match positions in `names`; for example, hidden {1} leaves B unchecked. Hiding is done
        // before the sheet is attached, so the list is filled with those boxes already unchecked.
        for (int node : hidden)
            order->SetNodeShown(node, 0);
        // The raw pointer is taken before release() hands the scene to the set, which then keeps
        // it alive.
        scene = main.get();
        set->AddScene(main.release(), -1);
        set->SetCurrentScene(scene);
        // The sheet is made only after the scene is current. The log observer is added last, so it
        // sees only what happens after attaching.
        sheet = std::make_unique<DS_DopeSheetViewImpl>(&window, set.get());
        sheet->SetDocument(&grid, list->observable());
        list->observable()->AddObserver(&log);
    }
    void TearDown() override
    {
        // Guarded because the case loops call TearDown before their first Seed, and the framework
        // calls it again after the last one. Detaching happens only while a sheet exists.
        if (sheet) {
            list->observable()->RemoveObserver(&log);
            sheet->Detach(&grid, list->observable());
        }
        // The sheet is destroyed before the set it was given.
        sheet.reset();
        set.reset();
    }

    UT_UndoRedoManager& History() { return *set->GetCommandHistory(); }
    AS_CompositionOrder& Order() { return *scene->GetDSCompositionOrder(); }
    // The titles from the top row down.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < list->numberOfRows(); ++row) {
            const auto* cell = static_cast<const ZVMatrixCell*>(list->cellAt(row, 0));
            // Unchecked rows get " (hidden)", so one vector comparison covers both the titles and
            // the boxes.
            rows.push_back(cell->text().toStdString() + (cell->isChecked() ? "" : " (hidden)"));
        }
        return rows;
    }
    // The element names in the scene's order.
    std::vector<std::string> Elements()
    {
        std::vector<std::string> names;
        for (int node = 0; node < Order().GetNodeCount(); ++node)
            names.push_back(Order().GetNodeLevel(node)->GetDisplayName().str());
        return names;
    }
    static QPoint BoxOf(const ZVMatrixCell& cell)
    {
        QStyleOptionButton option;
        option.initFrom(&cell);
        option.rect = cell.rect();
        // The indicator rectangle comes from the cell's own style, so the click lands on the box
        // whatever style draws it. The point is in the cell's coordinates because the option's
        // rect is the cell's rect.
        return cell.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &cell).center();
    }
    // A point of the row's title, in the cell's own coordinates.
    QPoint TitleOf(int row) const
    {
        const QRect frame = list->cellFrame(row, 0);
        const auto* cell = static_cast<const ZVMatrixCell*>(list->cellAt(row, 0));
        // The cell frame is in the list's coordinates; subtracting its top-left turns the title's
        // centre into the cell's coordinates, where the press is sent.
        return cell->titleRectForBounds(frame).center() - frame.topLeft();
    }
    QPoint RowCenter(int row) const { return list->cellFrame(row, 0).center(); }
    // Drags the row's title onto another row's place.
    void DragRow(int from, int to)
    {
        // The script runs inside PressMoveRelease while the list's drag is running. It enters,
        // moves and drops on the list at row centres, in list coordinates. Capturing by reference
        // is fine because the script finishes before DragRow returns.
        ScriptedDrag drag([&](QDrag& d) {
            EXPECT_TRUE(DragEnter(*list, d.mimeData(), RowCenter(from)));
            EXPECT_TRUE(DragMove(*list, d.mimeData(), RowCenter(to)));
            EXPECT_TRUE(DragDrop(*list, d.mimeData(), RowCenter(to)));
        });
        PressMoveRelease(*list->cellAt(from, 0), TitleOf(from), *list, RowCenter(from));
        // Exactly one drag must have run; otherwise the press armed no drag and the drop
        // expectations never ran.
        EXPECT_EQ(drag.runs, 1);
    }

    // Members are built in declaration order: the application object before any widget, and the
    // list before the window that binds to it.
    QApplication& app = DopeSheetUiTestApp();
    FixtureLevelServices services;
    DopeSheetDrawer drawer;
    ZVMatrix* list = new ZVMatrix();
    ListWindow window{*list};
    DS_PelmoGridObservable grid;
    ReportLog log;
    std::unique_ptr<CAnimationSetObj> set;
    std::unique_ptr<DS_DopeSheetViewImpl> sheet;
    CDopeSheetObj* scene = nullptr;
};

} // namespace

TEST_F(ZVMatrixTest, TheFirstElementIsTheBottomRowAndTheListFollowsItsViewsWidth)
{
    Seed({"A", "B", "C"}, {1});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"C", "B (hidden)", "A"}));
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->tag(), -1071);
    // Item i is row count - 1 - i.
    list->setValue(false, 0);
    EXPECT_FALSE(list->cellOfIndex(0)->isChecked());
    EXPECT_EQ(list->cellAt(2, 0), list->cellOfIndex(0));
    // Setting a box from code sends no report to the sheet.
    EXPECT_TRUE(log.reports.empty());

    QWidget* view = drawer.scrollArea()->viewport();
    EXPECT_EQ(list->width(), view->width());
    drawer.resize(260, 240);
    EXPECT_EQ(list->width(), view->width());
    EXPECT_EQ(list->cellAt(0, 0)->width(), view->width());
    // Three cells and the two gaps between them, with no spacing above or below. For example, cell
    // height h and spacing s give 3h + 2s.
    EXPECT_EQ(list->height(), 3 * list->cellSize().height() + 2 * list->intercellSpacing().height());
}

TEST_F(ZVMatrixTest, ChecksShowAndHideAsOneUndoStepButTheLastShownElementStays)
{
    struct Case {
        const char* name;
        std::vector<int> hidden;
        int index;        // the element clicked
        bool onTitle;     // a click on its name rather than its box
        std::vector<ReportLog::Report> reports;
        const char* undoName; // null: nothing recorded
        std::vector<std::string> rows;
    };
    // In the first two cases the clicked element is the only one shown, so the click changes
    // nothing: no report, no undo step and no change to the rows. Report kind 9 goes with a hide
    // and 7 with a show, and each names the clicked element in both fields.
    const Case cases[] = {
        {"unchecking the only checked box", {1, 2}, 0, false, {}, nullptr, {"C (hidden)", "B (hidden)", "A"}},
        {"the only checked box by its name", {0, 2}, 1, true, {}, nullptr, {"C (hidden)", "B", "A (hidden)"}},
        {"unchecking one of two", {2}, 1, false, {{9, 1, 1}}, "DS_HIDE_ELEMENT", {"C (hidden)", "B (hidden)", "A"}},
        {"one of two by its name", {1}, 0, true, {{9, 0, 0}}, "DS_HIDE_ELEMENT", {"C", "B (hidden)", "A (hidden)"}},
        {"checking a hidden one", {0, 2}, 2, false, {{7, 2, 2}}, "DS_SHOW_ELEMENT", {"C", "B", "A (hidden)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's sheet and scene before reseeding, so each case starts from its
        // own hidden set.
        TearDown();
        log.reports.clear();
        Seed({"A", "B", "C"}, c.hidden);
        // Counted after seeding, so only the click's own step is measured.
        const size_t steps = History().GetUndoCount();
        ZVMatrixCell* cell = list->cellOfIndex(c.index);
        if (c.onTitle)
            QTest::mouseClick(cell, Qt::LeftButton, {}, TitleOf(list->rowOfIndex(c.index)));
        else
            QTest::mouseClick(cell, Qt::LeftButton, {}, BoxOf(*cell));
        EXPECT_EQ(log.reports, c.reports);
        EXPECT_EQ(History().GetUndoCount(), steps + (c.undoName ? 1 : 0));
        if (c.undoName) {
            EXPECT_EQ(History().GetUndoTitle().str(), CString_localizedString(c.undoName).str());
        }
        EXPECT_EQ(Rows(), c.rows);
        // The sheet's element is what the list shows.
        for (int node = 0; node < 3; ++node)
            EXPECT_EQ(Order().GetNodeShown(node) != 0, list->cellOfIndex(node)->isChecked()) << node;
        if (c.undoName) {
            ASSERT_TRUE(History().Undo());
            // Undo must restore the clicked element: shown again after a hide (kind 9), hidden
            // again after a show.
            EXPECT_EQ(Order().GetNodeShown(c.index) != 0, c.reports[0].kind == 9);
        }
    }
}

TEST_F(ZVMatrixTest, SelectingOrArmingADragNeverTogglesABox)
{
    Seed({"A", "B", "C"}, {1});
    const size_t steps = History().GetUndoCount();
    for (int row = 0; row < 3; ++row) {
        const bool before = static_cast<ZVMatrixCell*>(list->cellAt(row, 0))->isChecked();
        list->selectCellAtRow(row, 0);
        EXPECT_EQ(static_cast<ZVMatrixCell*>(list->cellAt(row, 0))->isChecked(), before) << row;
        // A press on the name selects the row and arms a drag; a move
        // starts it, and a drag that ends nowhere changes nothing.
        ScriptedDrag drag([](QDrag&) {});
        // The empty script lets the drag run and drop nowhere, so no reorder, report or undo step
        // should follow.
        PressMoveRelease(*list->cellAt(row, 0), TitleOf(row), *list, RowCenter(row));
        EXPECT_EQ(drag.runs, 1);
        EXPECT_EQ(list->selectedRow(), row);
        EXPECT_EQ(static_cast<ZVMatrixCell*>(list->cellAt(row, 0))->isChecked(), before) << row;
    }
    EXPECT_TRUE(log.reports.empty());
    EXPECT_EQ(History().GetUndoCount(), steps);
    list->removeAllItems();
    EXPECT_EQ(list->count(), 0);
    // Emptying a list that is already empty is allowed and keeps the count at zero.
    list->removeAllItems();
    EXPECT_EQ(list->count(), 0);
}

TEST_F(ZVMatrixTest, DragsReportBothRowsAsElementsAndTheSheetReorders)
{
    struct Case {
        const char* name;
        std::vector<std::string> elements;
        int fromRow, toRow;
        ReportLog::Report report;
        std::vector<std::string> after; // elements in the scene's order
    };
    // Report kind 8 carries the dragged and target elements as indices, count − 1 − row. In the
    // second case, row 0 of six is F (5) and row 3 is C (2), giving {8, 5, 2}; F then moves to
    // index 2, ahead of C. In the first case, row 2 is A (0) and row 0 is C (2), and A moves to
    // index 2, giving B, C, A.
    const Case cases[] = {
        {"the bottom row onto the top row", {"A", "B", "C"}, 2, 0, {8, 0, 2}, {"B", "C", "A"}},
        {"row 0 before row 3 of six", {"A", "B", "C", "D", "E", "F"}, 0, 3, {8, 5, 2},
         {"A", "B", "F", "C", "D", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        log.reports.clear();
        Seed(c.elements);
        const size_t steps = History().GetUndoCount();
        DragRow(c.fromRow, c.toRow);
        EXPECT_EQ(log.reports, std::vector<ReportLog::Report>{c.report});
        EXPECT_EQ(Elements(), c.after);
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(History().GetUndoTitle().str(), CString_localizedString("DS_REORDER_ELEMENT").str());
        // The list was filled again in the new order, last element on top.
        std::vector<std::string> rows(c.after.rbegin(), c.after.rend());
        EXPECT_EQ(Rows(), rows);
        // After the drop, no row stays marked as the drop target.
        EXPECT_EQ(list->dragOverCellIndex(), -1);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Elements(), c.elements);
    }
}

TEST_F(ZVMatrixTest, AScreenshotOfTheListWithAHiddenElement)
{
    Seed({"Background", "Walk", "Shadow", "Props"}, {2});
    // Row 1 is Shadow, the hidden element, so the shot shows a selected row with an unchecked box.
    list->selectCellAtRow(1, 0);
    // Runs pending events so that the selection's repaint is handled before the drawer is grabbed.
    QApplication::processEvents();
    const QImage shot = drawer.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral("/tmp/zvmatrix-element-list.png")));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Props", "Shadow (hidden)", "Walk", "Background"}));
}
