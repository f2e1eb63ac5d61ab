// A block of exposure-sheet cells dragged with the real pointer (XTest, on
// the xcb platform under a private X server) out of the sheet's grid onto the
// static light table panel: the panel takes the program's drag and pins the
// drawing.
#include "CanvasViews/CStaticLightMatrix.h"
#include "DopeSheetDrawer.h"
#include "support/GridWindow.h"

#include "CPelmoGrid.h"
#include "CPelmoTable.h"
#include "CellBlockDrag.h"
#include "NSWrappers/qt/tests/support/PlatformSkips.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Composition/AS_CompositionOrder.h"
#include "Controls/DS_SLTViewImplEntryPoints.h"
#include "Controls/DS_StaticLightTableElement.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Drop/DD_LastDropResult.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reports whether a command-line tool is on the search path, so the test can skip instead of
// failing when it is absent.
bool StaticLightDragHasTool(const char* name)
{
    // "command -v" succeeds only when the shell finds the name, and its output is discarded, so a
    // zero result from std::system alone decides the answer.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// An element "A" of six drawings, shown both by the sheet's grid (through
// the real sheet) and by the panel, the two windows side by side.
class CanvasViewStaticLightDragTests : public ::testing::Test {
protected:
    // The order matters here: the types are registered, the set is initialised and made current,
    // and only then are the scene, level and current cell set up before any view is built.
    CanvasViewStaticLightDragTests()
    {
        // The drag carries the drawings themselves, written by their types.
        Graphics_RegisterPersistentTypes();
        AnimationSet_RegisterPersistentTypes();
        DragDrop_RegisterPersistentTypes();
        set.InitNewSet();
        CAnimationSetObj::SetCurrent(&set);
        CDopeSheetObj* scene = set.GetCurrentScene();
        auto* level = AS_CreateVectorLevel("A", scene->NewLevelId());
        scene->AddLevel(level);
        for (int32_t frame = 0; frame < 6; ++frame) {
            // Frame 0 gets the cell name "1" and frame 5 gets "6", and each cell gets an empty
            // vector drawing so the drag has a drawing to carry.
            level->SetCellDrawing(std::to_string(frame + 1).c_str(), frame);
            level->GetDrawingAt(frame)->SetDrawing(new GR_VectorDrawingObj());
        }
        // The current cell is moved onto this scene, any range is cleared, and the cell is placed
        // at column 0, row 0.
        AS_GetCurrentCell().Reset(scene, scene->GetCompositionOrder());
        AS_GetCurrentCell().ClearRange();
        AS_GetCurrentCell().SetCell(0, 0);

        CPelmoGrid::Menus menus;
        // Each of the eight menu slots gets an empty menu parented to the grid, so awakeFromNib
        // receives no null menu, and Qt deletes the menus with the grid.
        for (QMenu** menu : {&menus.top, &menus.element, &menus.vectorCell, &menus.imageCell, &menus.cellSmall,
                             &menus.soundCell, &menus.mediaCell, &menus.importSound})
            *menu = new QMenu(&grid);
        grid.awakeFromNib(menus);
        // The grid spans x 20 to 420 and the panel spans x 560 to 860, so the two windows never
        // overlap.
        grid.setGeometry(20, 40, 400, 300);
        grid.show();
        // The sheet is attached to the grid's observable here, and the destructor detaches it
        // before releasing it.
        sheet = std::make_unique<DS_DopeSheetViewImpl>(&window, &set);
        sheet->SetDocument(grid.observable(), &list);

        drawer.setContentView(matrix);
        drawer.setGeometry(560, 40, 300, 500);
        drawer.open();
        // The panel gets the set only after the drawer holding it is open.
        matrix->setDocument(&set);
    }
    // Teardown undoes the constructor from the outside in, clearing the current cell and the
    // current set before the members themselves are destroyed.
    ~CanvasViewStaticLightDragTests() override
    {
        matrix->setDocument(nullptr);
        sheet->Detach(grid.observable(), &list);
        sheet.reset();
        AS_GetCurrentCell().Reset(nullptr, nullptr);
        CAnimationSetObj::SetCurrent(nullptr);
    }

    // Joins the names of the panel's pinned elements in panel order with single spaces, giving
    // "A-1 A-2" for two elements or an empty string for none.
    std::string Names() const
    {
        std::string out;
        for (int i = 0; i < matrix->count(); ++i)
            out += (i ? " " : "") +
                   std::string(DS_StaticLightTableElement_getName(DS_SLTViewImpl_getElement(matrix->impl(), i)));
        return out;
    }

    CAnimationSetObj set;
    CPelmoGrid grid;
    GridWindow window{grid};
    DS_PelmoGridObservable list;
    std::unique_ptr<DS_DopeSheetViewImpl> sheet;
    DopeSheetDrawer drawer;
    // Members are built in declaration order, so the set exists before the grid, and the grid
    // exists before the window that wraps it.
    CStaticLightMatrix* matrix = new CStaticLightMatrix();
};

TEST_F(CanvasViewStaticLightDragTests, ACellDraggedOutOfTheSheetWithThePointerIsPinned)
{
    // The pointer is moved on the server, as a hand moves it.
    QUENLO_SKIP_WITHOUT_X_SERVER();
    if (!StaticLightDragHasTool("xdotool"))
        GTEST_SKIP() << "xdotool comes with scripts/setup";
    // Both windows must be mapped before their global coordinates are read, or the pointer path
    // would miss them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(matrix->window()));
    // The panel starts empty, so a single element afterwards can only have come from the drag.
    ASSERT_EQ(matrix->count(), 0);
    std::vector<std::string> posted;
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    std::vector<NSNotificationCenterRef::ObserverId> observers;
    // The lambda captures posted by reference, so both observers must be removed before posted
    // goes out of scope.
    for (const char* name : {CPelmoTable::kStartDragNotification, CPelmoTable::kFinishDragNotification})
        observers.push_back(center.addObserver(
            nullptr, [&](const NSNotification& n) { posted.push_back(n.name); }, name));
    // A new project's own element comes first: "A" is column 1.
    grid.setSelection(RECT{1, 0, 2, 1});

    CPelmoTable& table = grid.pelmoTable();
    // The press point is the centre of the cell, mapped from table to widget to screen
    // coordinates.
    const QRect cell = table.frameOfCellAtColumnRow(1, 0);
    const QPoint from = table.mapToGlobal(table.widgetFromTable(cell.center()));
    const QPoint to = matrix->mapToGlobal(matrix->rect().center());
    // Each command becomes xdotool words such as "mousemove x y", and the 0.2 second sleeps give
    // the program time to handle each event.
    auto at = [](QPoint p) { return QStringList{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}; };
    const QStringList pause{QStringLiteral("sleep"), QStringLiteral("0.2")};
    // The drag starts on the first move, which must stay over a cell.
    QStringList script = at(from) + pause + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + pause +
                         at(from + QPoint(6, 4)) + pause;
    // These are five equal steps; for a path from (100, 50) to (600, 300), step 3 lands on (100,
    // 50) + (500, 250) * 3 / 5 = (400, 200).
    for (int step = 1; step <= 5; ++step)
        script += at(from + (to - from) * step / 5) + pause;
    script += at(to + QPoint(1, 1)) + pause + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), script);
    ASSERT_TRUE(xdotool.waitForStarted());
    // The wait keeps processing events so the drag can run, and it ends once xdotool has exited
    // and both notifications have arrived, or after 15 seconds.
    const bool ended =
        QTest::qWaitFor([&] { return xdotool.state() == QProcess::NotRunning && posted.size() >= 2; }, 15000);
    // On a timeout the process is killed and reaped, so it does not outlive the test.
    if (!ended) {
        xdotool.kill();
        xdotool.waitForFinished();
    }
    // The observers are removed before the assertions, because a failing ASSERT returns early
    // while the observers still reference posted.
    for (const auto& observer : observers)
        center.removeObserver(observer);

    ASSERT_TRUE(ended) << "the drag ended with the release; " << posted.size() << " notifications, from (" << from.x()
                       << ", " << from.y() << ") to (" << to.x() << ", " << to.y() << ")";
    EXPECT_EQ(posted, std::vector<std::string>({"ExtendedTableViewStartDrag", "ExtendedTableViewFinishDrag"}));
    EXPECT_EQ(matrix->count(), 1) << "the panel pinned the dragged drawing";
    EXPECT_EQ(Names(), "A-1");
    // Besides pinning the drawing, the drop must report a link to the program's drop result.
    EXPECT_TRUE(DD_GetLastDropResult().link) << "the panel answered with a link";
}

} // namespace
