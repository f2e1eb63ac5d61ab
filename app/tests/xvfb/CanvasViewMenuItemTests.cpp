// Every menu item of both modes on the real windows of a new project
// (xvfb-run, xcb platform): each item's action has a responder in the chain
// of the mode's canvas window, and, as a table, the items an animator
// reaches for are enabled where they apply and, chosen, change the document
// or the view as their titles say. And the program coming back to the front
// brings its windows along, the key window on top.
#include "support/NewProjectFixture.h"

#include "DopeSheetCommands.h"
#include "CanvasViews/BaseCanvasView.h"
#include "CanvasViews/DrawingViewController.h"
#include "Shell/CCorvaneDoc.h"
#include "Multimedia/BitmapRenderer.h"
#include "Multimedia/CustomMovieView.h"
#include "Multimedia/MovieExportSettingsDialog.h"
#include "Multimedia/QTPlaybackController.h"
#include "Multimedia/PlaybackController.h"
#include "Multimedia/PlaybackWindow.h"

#include "FileManager/NSTemporaryDirectory.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_MovieBuilder.h"
#include "MovieExport/MMX_MovieBuilderPref.h"
#include "MovieExport/QT_Exception.h"
#include "MovieExport/QT_GWorld.h"
#include "Controls/CGridControl.h"
#include "Controls/COnionSkinControl.h"
#include "Document/CCorvaneDocImp.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolIds.h"
#include "Project/CAnimationSetObj.h"
#include "QtCommandRouting.h"
#include "QtFilePanels.h"
#include "QtMainLoop.h"
#include "QtResponderChain.h"
#include "Responder/NSResponder.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CCanvasViewEntryPoints.h"
#include "View/CDrawingView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The one timeout for every wait here that xvfb can make slow: a window taking activation, an
// external process finishing, the X stacking changing. A wait that runs out gives a false answer,
// and the caller's check then fails instead of hanging.
constexpr int kMenuItemWaitMs = 30000;

// Adds menu and document helpers to the new-project fixture: items are found by their path of
// titles, validated and triggered as the menu bar would, and their effects are read back from the
// document, the tool manager and the scene.
class MenuItemTest : public NewProjectFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first; when it stopped early there is no project to hook up, and
        // nothing here is installed.
        NewProjectFixture::SetUp();
        if (setUpEndedEarly())
            return;
        // The app object answers the shared application's delegate calls for the length of the
        // test. TearDown clears it before the base fixture's own TearDown runs.
        ZVApplication::shared()->setDelegate(app.get());
        // The fixture's loop is the program's main loop while the test runs; it lives as long as
        // the fixture, and TearDown uninstalls it first.
        MainLoop_install(&m_loop);
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp.
        MainLoop_install(nullptr);
        ZVApplication::shared()->setDelegate(nullptr);
        NewProjectFixture::TearDown();
    }

    // Callers dereference the answer directly, so each name they pass must be a window the project
    // has.
    KivoWindowController* controller(const char* name) const { return app->windowControllerWithInternalName(name); }

    // The window in front and active, its canvas with the keyboard.
    // Windows the mode shows late (its tool palette) may take the activation
    // once more: asked again until the window keeps it.
    void focus(const char* name)
    {
        QWidget* window = controller(name)->window();
        // Each round raises and activates only while another window is active, then settles, so a
        // palette shown late that steals activation is answered by activating again on the next
        // round.
        const bool kept = QTest::qWaitFor(
            [&] {
                if (QApplication::activeWindow() != window) {
                    window->raise();
                    window->activateWindow();
                    QTest::qWaitForWindowActive(window, 1000);
                }
                settle();
                return QApplication::activeWindow() == window;
            },
            kMenuItemWaitMs);
        // A fatal assertion here only leaves focus(); callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(kept) << name;
        // Only the drawing-mode controller is a DrawingViewController; for the scene-planning
        // windows the cast gives null and keyboard focus is left where activation put it.
        if (auto* canvas = dynamic_cast<DrawingViewController*>(controller(name)))
            canvas->drawingView()->setFocus();
        settle();
    }

    // Every item under a menu with its path of titles ("View/Grid Type/Pixels").
    static void collect(QMenu* menu, const std::string& prefix, std::vector<std::pair<std::string, QAction*>>& out)
    {
        // Submenu entries are recursed into and not listed themselves, so only leaves are
        // returned; e.g. "View/" then "Grid Type" gives the prefix "View/Grid Type/" for "Pixels".
        // Items with the same title are all kept, in menu order.
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const std::string path = prefix + item->text().toStdString();
            if (item->menu())
                collect(item->menu(), path + "/", out);
            else
                out.emplace_back(path, item);
        }
    }

    std::vector<std::pair<std::string, QAction*>> barItems(const char* window) const
    {
        std::vector<std::pair<std::string, QAction*>> items;
        // The controller's window must be a QMainWindow; any other window gives a null cast that
        // the next line dereferences.
        auto* main = qobject_cast<QMainWindow*>(controller(window)->window());
        for (QAction* top : main->menuBar()->actions()) {
            if (top->menu())
                collect(top->menu(), top->text().toStdString() + "/", items);
        }
        return items;
    }

    QAction* item(const char* window, const std::string& path) const
    {
        // Items the responders retitle ("Undo New Drawing") keep their
        // first word.
        for (const auto& [p, action] : barItems(window)) {
            // The first match in menu-bar order wins. "Edit/Undo" matches "Edit/Undo New Drawing"
            // but not "Edit/Undone"; the index is always inside p, because an equal-length prefix
            // has already matched as equal.
            if (p == path || (p.starts_with(path) && p[path.size()] == ' '))
                return action;
        }
        return nullptr;
    }

    static bool answered(const std::string& selector)
    {
        // The chain is built anew at each call from whatever is key and focused now, which is why
        // the tests call focus() before asking.
        for (NSResponder* responder : QtResponderChain_build()) {
            if (responder->respondsToAction(selector))
                return true;
        }
        return false;
    }

    CDrawingView* engine() const
    {
        // The attached view is a raw pointer, taken as a CCanvasView first so that the
        // dynamic_cast can give null when the view is not a drawing view; tools() passes that null
        // on.
        return dynamic_cast<CDrawingView*>(reinterpret_cast<CCanvasView*>(drawing->drawingView()->attachedView()));
    }
    DT_DrawingToolManager* tools() const { return engine() ? engine()->GetDrawingToolManager() : nullptr; }
    CDopeSheetObj* scene() const { return doc->docImp()->GetAnimationSet()->GetCurrentScene(); }

    static AS_DopeSheetCellIterator currentCell()
    {
        // A fresh iterator on the cell that is current at the time of the call; the helpers below
        // read it again every time.
        return AS_DopeSheetCellIterator(static_cast<const AS_CellIterator&>(AS_GetCurrentCell()));
    }

    static int strokesHere()
    {
        AS_DopeSheetDrawingObj* cell = currentCell().GetDrawing();
        auto* drawingObj = cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawing()) : nullptr;
        int strokes = 0;
        for (size_t i = 0; drawingObj && i < drawingObj->GetLayerCount(); ++i)
            strokes += int(drawingObj->GetLayer(uint32_t(i))->GetStrokeCount());
        // -1 when the cell has no drawing or its drawing is not a vector drawing, 0 for an empty
        // vector drawing; the strokes of all its layers are summed.
        return drawingObj ? strokes : -1;
    }

    static int drawingsInColumn()
    {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(currentCell().GetLevel());
        // A set, so that a drawing exposed in several frames counts once: cells A, A, B count 2.
        // With no drawing level the answer is 0.
        std::set<AS_DopeSheetDrawingObj*> drawings;
        for (int32_t frame = 0; level && frame < level->GetCellCount(); ++frame) {
            if (AS_DopeSheetDrawingObj* d = level->GetDrawingAt(frame))
                drawings.insert(d);
        }
        return int(drawings.size());
    }

    int levelsOfKind(int32_t kind) const
    {
        int count = 0;
        // Levels are counted in entry order of the current scene; the kind is compared exactly.
        for (int32_t i = 0; i < scene()->GetLevelCount(); ++i)
            count += scene()->GetLevelAtEntry(i)->GetKind() == kind ? 1 : 0;
        return count;
    }

    AS_DopeSheetLevelObj* firstOfKind(int32_t kind) const
    {
        // The first in entry order, or null when the scene has no level of that kind.
        for (int32_t i = 0; i < scene()->GetLevelCount(); ++i) {
            if (scene()->GetLevelAtEntry(i)->GetKind() == kind)
                return scene()->GetLevelAtEntry(i);
        }
        return nullptr;
    }

    // The level's peg in the scene-planning order; -1 at the top.
    int32_t pegOf(AS_DopeSheetLevelObj* level) const
    {
        const AS_SPCompositionOrder* order = scene()->GetSPCompositionOrder();
        const int32_t parent = order->GetParentNodeOfKey(level->GetLevelId());
        // The parent comes back as a node index and is turned into that node's key, which the
        // scene-planning test passes to FindLevel to reach the peg's level.
        return parent < 0 ? -1 : order->GetNodeKey(parent);
    }

    // A pencil stroke across the canvas, as the mouse draws it.
    void drawStroke(int y)
    {
        // The pencil is made the current tool on every call, so a stroke is drawn whatever tool an
        // earlier step chose.
        tools()->ActivateTool(kDT_ToolPencil);
        QWidget* view = drawing->drawingView();
        // Across the middle half of the view: for a width of 800, from x 200 to 600.
        const int x0 = view->width() / 4, x1 = view->width() * 3 / 4;
        auto event = [view](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            // The press and the moves carry the left button as held; the release carries no button
            // held, as a real release does.
            return new QMouseEvent(type, QPointF(at), QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton,
                                   buttons, Qt::NoModifier);
        };
        // The moves are queued before the press is sent, so whichever loop handles the press finds
        // them waiting: 800 wide gives moves at 210, 220 … 600.
        for (int x = x0 + 10; x <= x1; x += 10)
            QCoreApplication::postEvent(view, event(QEvent::MouseMove, {x, y}, Qt::LeftButton));
        // The release is posted after 200 ms, so that it comes after the queued moves; the posted
        // events are owned by Qt's queue.
        QTimer::singleShot(200, view, [view, event, x1, y] {
            QCoreApplication::postEvent(view, event(QEvent::MouseButtonRelease, {x1, y}, Qt::NoButton));
        });
        // sendEvent takes no ownership, so the press is held in a unique_ptr and delivered at
        // once.
        std::unique_ptr<QMouseEvent> press(event(QEvent::MouseButtonPress, {x0, y}, Qt::LeftButton));
        QCoreApplication::sendEvent(view, press.get());
        settle();
    }

    void choose(const char* window, const std::string& path)
    {
        QAction* action = item(window, path);
        ASSERT_NE(action, nullptr) << path;
        // A disabled item fails the test with its path instead of being triggered, since trigger()
        // alone would not consult the responders.
        ASSERT_TRUE(QtAction_validate(action)) << path << " is not enabled";
        action->trigger();
        settle();
    }

    double zoom() const
    {
        // The same attached view as engine(), read through the C entry point rather than cast to a
        // drawing view.
        return CCanvasView_getZoom(reinterpret_cast<CCanvasViewRef>(drawing->drawingView()->attachedView()));
    }

private:
    // Installed as the program's main loop in SetUp, and lives as long as the fixture.
    QtMainLoop m_loop;
};

TEST_F(MenuItemTest, EveryItemOfBothModesHasAResponderInTheCanvasWindowsChain)
{
    // The shared Edit menu's drawing edits have nothing to act on in scene
    // planning: there they have no responder and stay disabled.
    const std::set<std::string> drawingEdits = {"Edit/Cut",    "Edit/Copy",       "Edit/Paste",
                                                "Edit/Delete", "Edit/Select All", "Edit/Deselect All"};
    const struct {
        const char* mode;
        const char* window;
        std::set<std::string> notHere;
    } modes[] = {{"DrawingMode", "DrawingWindow", {}}, {"ScenePlanningMode", "CameraWindow", drawingEdits}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        // The mode is switched only when it differs, so the test begins from whichever mode the
        // new project opens in.
        if (app->activeModeName() != m.mode)
            app->activateModeNamed(m.mode);
        settle();
        ASSERT_NO_FATAL_FAILURE(focus(m.window));
        std::vector<std::string> dead;
        size_t count = 0;
        for (const auto& [path, action] : barItems(m.window)) {
            const std::string selector = QtAction_selector(action);
            ++count;
            // The exposure sheet's commands in the Element menu are answered
            // by the sheet's window when it is key; from a canvas window they
            // stay disabled.
            if (m.notHere.contains(path) || DopeSheetCommands::respondsToAction(selector)) {
                // Counted but not looked up in the chain: these items must be disabled here, and
                // are left out of the dead list.
                EXPECT_FALSE(QtAction_validate(action)) << path;
                continue;
            }
            // An item with no selector counts as dead along with one that nothing answers; each is
            // listed with its selector so the failure shows them all at once.
            if (selector.empty() || !answered(selector))
                dead.push_back(path + " (" + selector + ")");
        }
        // Guards the empty case: a menu bar that yielded no items would otherwise leave an empty
        // dead list and pass.
        EXPECT_GT(count, 60u);
        EXPECT_EQ(dead, std::vector<std::string>{});
    }
}

// The frame caches in the private temporary folder.
std::set<std::string> MenuItemFrameCaches()
{
    std::set<std::string> caches;
    // The error_code overload: a folder that is missing or unreadable gives an empty set instead
    // of an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(NSTemporaryDirectory(), error)) {
        // Caches are compared by their full path string, so the set taken before rendering can be
        // subtracted from the set taken after.
        if (entry.path().extension() == ".kPB")
            caches.insert(entry.path().string());
    }
    return caches;
}

// Play > Play Scene on a project of three drawings, with what the program
// installs: the frames are rendered, the playback window opens on the first
// and plays through to the last, and closing it deletes its frame cache.
TEST_F(MenuItemTest, PlaySceneOpensThePlaybackWindowThatPlaysTheRenderedFrames)
{
    ASSERT_NO_FATAL_FAILURE(focus("DrawingWindow"));
    // Each drawing gets a stroke at a different height (a third of the view, then 40 and 80 pixels
    // lower), so that no frame is blank.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(choose("DrawingWindow", "Element/New Drawing"));
        drawStroke(drawing->drawingView()->height() / 3 + 40 * i);
    }
    const std::set<std::string> before = MenuItemFrameCaches();
    std::set<std::string> made;
    std::set<int> drawn;
    int first = -1, last = -1;
    bool ran = false;
    // The rendering runs its own progress loop first: the window is looked
    // for until it shows, and driven from its own modal loop.
    QTimer poll;
    // The menu item below does not return until rendering and playback are over, so this poll,
    // running inside their loops, is what drives the window.
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        PlaybackController* c = PlaybackController::currentPlaybackController();
        // `ran` keeps the body to a single run even if a timeout was already queued when the poll
        // stopped.
        if (!c || !c->window()->isVisible() || ran)
            return;
        poll.stop();
        ran = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(c->window()));
        QTest::qWait(100);
        // The cache made by this rendering is whatever has appeared since `before`.
        for (const std::string& cache : MenuItemFrameCaches()) {
            if (!before.contains(cache))
                made.insert(cache);
        }
        first = c->firstFrame();
        last = c->lastFrame();
        EXPECT_EQ(c->currentFrame(), first);
        // Each draw records the frame shown at that moment; the observer captures `c`, a local of
        // this lambda, and `drawn` by reference, so it is cleared before the lambda returns.
        BitmapRenderer::setDrawObserver([&](const BitmapRenderer&) { drawn.insert(c->currentFrame()); });
        QTest::mouseClick(c->playStopBtn(), Qt::LeftButton);
        EXPECT_TRUE(c->playing());
        // Play stops by itself at the last frame; the wait is what lets the frames be drawn.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c->playing(); }, 10000)) << "the play reached its end";
        EXPECT_EQ(c->currentFrame(), last);
        QTest::qWait(100);
        c->window()->grab().save(QString::fromStdString(
            (std::filesystem::temp_directory_path() / "PlaybackWindowProject.png").string()));
        BitmapRenderer::setDrawObserver({});
        // Closed from inside the poll, so the checks after choose() see the controller gone and
        // the cache deleted.
        c->window()->closeWindow();
    });
    poll.start();
    // The poll has to be started first; choose() asserts the item is enabled before triggering it.
    ASSERT_NO_FATAL_FAILURE(choose("DrawingWindow", "Play/Play Scene"));
    poll.stop();
    ASSERT_TRUE(ran) << "the playback window never showed";
    // Three drawings give three frames, e.g. first 1 and last 3.
    EXPECT_EQ(last - first, 2) << "three drawings, three frames";
    EXPECT_TRUE(drawn.contains(first));
    EXPECT_TRUE(drawn.contains(last));
    // Exactly one new cache appeared, and the loop below expects each one gone once the window has
    // closed.
    EXPECT_EQ(made.size(), 1u) << "one frame cache while the window was open";
    for (const std::string& cache : made)
        EXPECT_FALSE(std::filesystem::exists(cache)) << cache;
    // Closing the window leaves no current playback controller.
    EXPECT_EQ(PlaybackController::currentPlaybackController(), nullptr);
}

// In the state where an animator works (drawing mode: two frames, strokes
// drawn and selected; scene planning: an element selected), every item is
// enabled but those whose condition that state lacks, named here with the
// reason. Items the responders retitle keep their first word.
TEST_F(MenuItemTest, EveryItemIsEnabledWhereItApplies)
{
    // The same title rule as item(): "Edit/Redo" also exempts "Edit/Redo Delete".
    auto exempt = [](const std::set<std::string>& names, const std::string& path) {
        for (const std::string& name : names) {
            if (path == name || path.starts_with(name + " "))
                return true;
        }
        return false;
    };
    ASSERT_NO_FATAL_FAILURE(focus("DrawingWindow"));
    // Two drawings, so that the scene has frames to play.
    ASSERT_NO_FATAL_FAILURE(choose("DrawingWindow", "Element/New Drawing"));
    ASSERT_NO_FATAL_FAILURE(choose("DrawingWindow", "Element/New Drawing"));
    // Two New Drawing choices in a new project give the current column exactly two cells, so the
    // column is checked before strokes go in.
    auto* column = dynamic_cast<AS_DrawingLevelObj*>(currentCell().GetLevel());
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->GetCellCount(), 2);
    drawStroke(drawing->drawingView()->height() / 2);
    drawStroke(drawing->drawingView()->height() / 2 + 60);
    // The strokes are selected with the select tool, so Cut, Copy and Delete have something to act
    // on.
    tools()->ActivateTool(kDT_ToolSelect);
    tools()->SelectAll();
    ASSERT_FALSE(tools()->SelectionIsEmpty());
    const std::set<std::string> drawingOff = {
        "Edit/Redo",                  // nothing undone
        "Edit/Paste",                 // nothing copied
        "View/Exit Full Screen",      // not in full screen
        "Play/Next Frame",            // at the last frame
        "Play/Go to End",             // at the last frame
    };
    std::vector<std::string> off;
    for (const auto& [path, action] : barItems("DrawingWindow")) {
        // Sheet commands are left out, since they are disabled from a canvas window; every other
        // item not named above must validate as enabled.
        if (!exempt(drawingOff, path) && !DopeSheetCommands::respondsToAction(QtAction_selector(action)) &&
            !QtAction_validate(action))
            off.push_back(path);
    }
    EXPECT_EQ(off, std::vector<std::string>{}) << "drawing mode";

    app->activateModeNamed("ScenePlanningMode");
    settle();
    ASSERT_NO_FATAL_FAILURE(focus("CameraWindow"));
    // A vector element is selected so that the element items apply.
    SP_SelectionMgrObservable::Instance().Select(firstOfKind(kAS_VectorKind));
    const std::set<std::string> sceneOff = {
        "Edit/Redo",   "Edit/Cut",        "Edit/Copy",         "Edit/Paste", // no drawing edits in scene planning
        "Edit/Delete", "Edit/Select All", "Edit/Deselect All",
        "View/Exit Full Screen",   // not in full screen
        "Tools/Motion Path",       // motion paths are pegs'
        "Element/Attach to Peg",   // no peg yet
        "Element/Detach from Peg", // on no peg
        // The scene's play range is set in the timeline, which has no window
        // yet: until then nothing plays in scene planning.
        "Play/Play", "Play/Go to Start", "Play/Previous Frame", "Play/Next Frame", "Play/Go to End",
    };
    off.clear();
    for (const auto& [path, action] : barItems("CameraWindow")) {
        if (!exempt(sceneOff, path) && !DopeSheetCommands::respondsToAction(QtAction_selector(action)) &&
            !QtAction_validate(action))
            off.push_back(path);
    }
    EXPECT_EQ(off, std::vector<std::string>{}) << "scene planning";
}

// One row of a menu-effects table; the rows run in order and each builds on the state the rows
// before it left.
struct MenuItemCase {
    const char* path;
    // Makes the state in which the item applies, then what it must change.
    std::function<void()> prepare;
    std::function<void()> check;
};

using MenuItemEffects = MenuItemTest;

TEST_F(MenuItemEffects, DrawingModeItemsDoWhatTheySay)
{
    ASSERT_NO_FATAL_FAILURE(focus("DrawingWindow"));
    drawStroke(drawing->drawingView()->height() / 2);
    drawStroke(drawing->drawingView()->height() / 2 + 60);
    ASSERT_EQ(strokesHere(), 2);
    // The zoom as the new project shows it, so that Fit to Window can be checked to come back
    // exactly to it.
    const double fitted = zoom();
    CCorvaneDocImp* imp = doc->docImp();
    int before = 0;
    // Used as `prepare`, it records the column's count just before the item runs; the final Undo
    // compares against the count recorded for the last New Drawing.
    auto countDrawings = [&] { before = drawingsInColumn(); };

    // Order matters: Select All, Deselect All, then Select All again with no check, so that Delete
    // has the two strokes to remove and Undo can bring them back.
    const MenuItemCase cases[] = {
        {"Edit/Select All", nullptr, [&] { EXPECT_FALSE(tools()->SelectionIsEmpty()); }},
        {"Edit/Deselect All", nullptr, [&] { EXPECT_TRUE(tools()->SelectionIsEmpty()); }},
        {"Edit/Select All", nullptr, nullptr},
        {"Edit/Delete", nullptr, [&] { EXPECT_EQ(strokesHere(), 0); }},
        {"Edit/Undo", nullptr, [&] { EXPECT_EQ(strokesHere(), 2); }},
        {"View/Zoom In", nullptr, [&] { EXPECT_GT(zoom(), fitted); }},
        {"View/Fit to Window", nullptr, [&] { EXPECT_EQ(zoom(), fitted); }},
        {"View/Grid Type/16 Field", nullptr, [&] { EXPECT_EQ(imp->GetGridControl()->GetFieldCount(), 16); }},
        {"View/Grid Type/12 Field", nullptr, [&] { EXPECT_EQ(imp->GetGridControl()->GetFieldCount(), 12); }},
        {"View/Previous Drawings/Two", nullptr, [&] { EXPECT_EQ(imp->GetOnionSkinControl()->GetPreviousCount(), 2); }},
        {"View/Next Drawings/Three", nullptr, [&] { EXPECT_EQ(imp->GetOnionSkinControl()->GetNextCount(), 3); }},
        {"Tools/Repaint Brush", nullptr, [&] { EXPECT_EQ(tools()->GetCurrentToolId(), kDT_ToolRepaint); }},
        {"Element/Duplicate Drawing", countDrawings, [&] {
             EXPECT_EQ(drawingsInColumn(), before + 1);
             EXPECT_EQ(currentCell().GetFrame(), 1);
             EXPECT_EQ(strokesHere(), 2) << "the copy has the strokes";
         }},
        {"Element/Delete Drawing", nullptr, [&] { EXPECT_EQ(currentCell().GetDrawing(), nullptr); }},
        {"Element/New Drawing", countDrawings, [&] {
             EXPECT_EQ(drawingsInColumn(), before + 1);
             EXPECT_NE(currentCell().GetDrawing(), nullptr);
             EXPECT_LE(strokesHere(), 0) << "a new drawing is empty";
         }},
        {"Element/New Drawing", countDrawings, [&] {
             EXPECT_EQ(drawingsInColumn(), before + 1);
             EXPECT_EQ(currentCell().GetFrame(), 2) << "after the one shown";
         }},
        {"Edit/Undo", nullptr, [&] { EXPECT_EQ(drawingsInColumn(), before); }},
    };
    // Each row runs prepare, then the item from a freshly focused canvas window, whose chain
    // decides the enabling, then check.
    for (const MenuItemCase& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.prepare)
            c.prepare();
        ASSERT_NO_FATAL_FAILURE(focus("DrawingWindow"));
        ASSERT_NO_FATAL_FAILURE(choose("DrawingWindow", c.path));
        if (c.check)
            c.check();
    }
}

TEST_F(MenuItemEffects, ScenePlanningItemsDoWhatTheySay)
{
    app->activateModeNamed("ScenePlanningMode");
    settle();
    ASSERT_NO_FATAL_FAILURE(focus("CameraWindow"));
    AS_DopeSheetLevelObj* element = firstOfKind(kAS_VectorKind);
    ASSERT_NE(element, nullptr);
    // Peg count before New Peg, captured by value into its check.
    const int pegs = levelsOfKind(kAS_PegKind);

    // Waits until the named window becomes the active one; Top View and Side View are expected to
    // pass activation to their windows.
    auto active = [this](const char* window) {
        return QTest::qWaitFor([&] { return controller(window)->window()->isActiveWindow(); }, kMenuItemWaitMs);
    };
    // Top View and Side View take activation away; the loop's focus() gives it back to the camera
    // window before the next row.
    const MenuItemCase cases[] = {
        {"View/Top View", nullptr, [&] { EXPECT_TRUE(active("TopWindow")); }},
        {"View/Side View", nullptr, [&] { EXPECT_TRUE(active("SideWindow")); }},
        {"Element/New Peg", nullptr, [this, pegs] {
             EXPECT_EQ(levelsOfKind(kAS_PegKind), pegs + 1);
             EXPECT_EQ(SP_SelectionMgrObservable::Instance().GetSelectionKind(), SP_SelectionManager::kPeg);
         }},
        {"Element/Attach to Peg", [element] { SP_SelectionMgrObservable::Instance().Select(element); },
         [this, element] {
             // Asserts inside the lambda end only the lambda; the loop goes on to the next row.
             ASSERT_NE(pegOf(element), -1);
             EXPECT_EQ(scene()->FindLevel(pegOf(element))->GetKind(), kAS_PegKind);
         }},
        {"Element/Detach from Peg", nullptr, [this, element] { EXPECT_EQ(pegOf(element), -1); }},
        {"Edit/Undo", nullptr, [this, element] { EXPECT_NE(pegOf(element), -1) << "attached again"; }},
        {"Element/Flip Horizontal", nullptr, [element] {
             // A horizontal flip leaves the element's east-west scale negative.
             EXPECT_LT(dynamic_cast<AS_BaseLevelElement*>(element)->GetScaleEW(), 0);
         }},
        {"Tools/Select Camera", nullptr, [] {
             EXPECT_EQ(SP_SelectionMgrObservable::Instance().GetSelectionKind(), SP_SelectionManager::kCamera);
         }},
    };
    // Same driving as in drawing mode: prepare, focus, choose, check.
    for (const MenuItemCase& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.prepare)
            c.prepare();
        ASSERT_NO_FATAL_FAILURE(focus("CameraWindow"));
        ASSERT_NO_FATAL_FAILURE(choose("CameraWindow", c.path));
        if (c.check)
            c.check();
    }
    // From another window, the camera view's item brings its window back.
    ASSERT_NO_FATAL_FAILURE(focus("TopWindow"));
    ASSERT_NO_FATAL_FAILURE(choose("TopWindow", "View/Camera View"));
    EXPECT_TRUE(active("CameraWindow"));
}

// The windows on the screen, top first, as the X server stacks them.
std::vector<QString> MenuItemStacking()
{
    // "xwininfo -root -children" lists the root window's children; each listed window line starts
    // with its id in hex.
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {"-root", "-children"});
    std::vector<QString> ids;
    // On a timeout the stack is empty, and every place looked up in it is -1.
    if (!xwininfo.waitForFinished(kMenuItemWaitMs))
        return ids;
    for (const QString& line : QString::fromUtf8(xwininfo.readAllStandardOutput()).split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith("0x"))
            ids.push_back(trimmed.section(' ', 0, 0));
    }
    return ids;
}

qsizetype MenuItemStackPlace(const std::vector<QString>& stack, WId window)
{
    // The WId is written as lower-case hex after "0x" and compared as text with the ids xwininfo
    // printed, e.g. "0x1a00003".
    const QString id = "0x" + QString::number(window, 16);
    for (size_t i = 0; i < stack.size(); ++i) {
        if (stack[i] == id)
            return qsizetype(i);
    }
    // -1 when absent; a smaller place is higher in the stack.
    return -1;
}

TEST_F(MenuItemTest, BackInFrontTheProgramsWindowsComeAboveOthersWithTheKeyWindowOnTop)
{
    // Both tools are run as external processes below; without them the test is skipped rather than
    // failed.
    if (QStandardPaths::findExecutable("xmessage").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty())
        GTEST_SKIP() << "x11-utils comes with scripts/setup";
    app->activateModeNamed("ScenePlanningMode");
    settle();
    ASSERT_NO_FATAL_FAILURE(focus("CameraWindow"));
    QWidget* key = controller("CameraWindow")->window();
    QWidget* sibling = controller("TopWindow")->window();
    ASSERT_TRUE(sibling->isVisible());
    // The native ids are taken now, while both windows are known to be shown.
    const WId keyId = key->winId(), siblingId = sibling->winId();

    // Another program's window over the camera and top views (no window
    // manager: it opens on top).
    QProcess other;
    // A fixed geometry and name, so the window can be found by class name and lies over the
    // program's windows.
    other.start(QStringLiteral("xmessage"), {"-geometry", "300x200+20+20", "-name", "MenuItemOther", "other"});
    ASSERT_TRUE(other.waitForStarted(kMenuItemWaitMs));
    auto otherPlace = [] {
        QProcess search;
        // xdotool prints decimal ids, one per line; the first is read and converted to a number
        // before being formatted as hex by MenuItemStackPlace.
        search.start(QStringLiteral("xdotool"), {"search", "--classname", "MenuItemOther"});
        search.waitForFinished(kMenuItemWaitMs);
        const QString id = QString::fromUtf8(search.readAllStandardOutput()).section('\n', 0, 0).trimmed();
        return id.isEmpty() ? qsizetype(-1) : MenuItemStackPlace(MenuItemStacking(), id.toULongLong());
    };
    // The window is waited for until it is mapped and in the stack.
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherPlace() >= 0; }, kMenuItemWaitMs));
    std::vector<QString> stack = MenuItemStacking();
    // Checks that the starting state holds: the other program is above both windows before the
    // program comes back.
    ASSERT_LT(otherPlace(), MenuItemStackPlace(stack, keyId));
    ASSERT_LT(otherPlace(), MenuItemStackPlace(stack, siblingId));

    // The notification the program receives on becoming active again is posted directly, with the
    // shared application as its object.
    NSNotificationCenterRef::defaultCenter().postNotificationName("NSApplicationDidBecomeActiveNotification",
                                                                  ZVApplication::shared());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The event loop waits a moment, as the program's does between
            // events: the X requests asked for go out then.
            QEventLoop idle;
            QTimer::singleShot(20, &idle, &QEventLoop::quit);
            idle.exec();
            const std::vector<QString> now = MenuItemStacking();
            const qsizetype keyAt = MenuItemStackPlace(now, keyId), siblingAt = MenuItemStackPlace(now, siblingId);
            // Key above sibling above the other program, e.g. places 0, 1 and 2; a window missing
            // from the stack fails the round.
            return keyAt >= 0 && siblingAt >= 0 && keyAt < siblingAt && siblingAt < otherPlace();
        },
        kMenuItemWaitMs))
        << "key " << MenuItemStackPlace(MenuItemStacking(), keyId) << ", sibling "
        << MenuItemStackPlace(MenuItemStacking(), siblingId) << ", other " << otherPlace();
    // The other program is killed and waited for, so that no window of it remains for later tests.
    other.kill();
    other.waitForFinished(kMenuItemWaitMs);
}

} // namespace

namespace {

// The File menu's QuickTime export, driven through its real panel and
// dialogs: each step waits for the modal window it expects and acts on it.
class QuickTimeExportTest : public MenuItemTest {
protected:
    using Step = std::function<void(QWidget*)>;

    // Chooses the menu item and runs the steps, one per modal window that
    // comes up; answers how many ran.
    size_t exportWith(std::vector<std::pair<const char*, Step>> steps)
    {
        // `done` indexes the next expected step and, at the end, is the count returned.
        size_t done = 0;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Waits for a visible modal widget of the step's class, named by string for
            // QObject::inherits; any other modal is left alone.
            if (done >= steps.size() || !modal || !modal->isVisible() || !modal->inherits(steps[done].first))
                return;
            // The poll stops while the step runs, as a step may itself start a modal loop, and
            // restarts to catch the next window.
            poll.stop();
            QTest::qWaitForWindowExposed(modal);
            QTest::qWait(100);
            const Step step = steps[done++].second;
            step(modal);
            poll.start();
        });
        poll.start();
        // Not wrapped in an assertion macro: a disabled item shows up as a count of steps lower
        // than expected.
        choose("DrawingWindow", "File/Export QuickTime Movie…");
        // Steps may still be due after the menu item returns; they get up to 2 seconds more.
        QTest::qWaitFor([&] { return done == steps.size(); }, 2000);
        poll.stop();
        return done;
    }

    static void storeOptions(PlistValue::Dictionary options)
    {
        // Replaces the whole dictionary under "QTExportSettings", so each test begins from exactly
        // the options it names.
        NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue(std::move(options)), "QTExportSettings");
    }

    static PlistValue::Dictionary storedOptions()
    {
        // No dictionary stored reads as an empty one.
        return NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("QTExportSettings").value_or(
            PlistValue::Dictionary{});
    }

    static std::optional<int64_t> storedNumber(const char* key)
    {
        const PlistValue::Dictionary options = storedOptions();
        const auto it = options.find(key);
        if (it == options.end())
            return std::nullopt;
        // A stored boolean reads as 1 or 0, so true and 1 compare equal; a key that is missing or
        // of another type reads as nullopt.
        if (const bool* flag = it->second.AsBoolean())
            return *flag ? 1 : 0;
        if (const int64_t* number = it->second.AsInteger())
            return *number;
        return std::nullopt;
    }

    // Types the name into the panel and confirms it with Return.
    static void confirmPanel(QWidget* panel, const std::string& path)
    {
        // The platform's own panel, not a stand-in.
        QFileDialog* dialog = QtFilePanels_dialog(NSSavePanel_sharedSavePanel());
        NSSavePanel_release(NSSavePanel_sharedSavePanel());
        ASSERT_EQ(dialog, panel);
        // The folder is set apart from the name, and only the stem is typed: for ".../Export.mov"
        // the panel receives "Export".
        dialog->setDirectory(QString::fromStdString(std::filesystem::path(path).parent_path().string()));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QString::fromStdString(std::filesystem::path(path).stem().string()));
        QTest::keyClick(name, Qt::Key_Return);
    }

    static void click(QWidget* dialog, const char* button)
    {
        // Buttons are found by object name, and a missing one fails with its name.
        auto* target = dialog->findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(target, nullptr) << button;
        QTest::mouseClick(target, Qt::LeftButton);
    }

    static void shoot(QWidget* window, const char* name)
    {
        // Screenshots go to the system temporary folder under the given file name, replacing any
        // earlier one.
        window->grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / name).string()));
    }

    // Inside the fixture's scratch folder, so the tests can check whether a movie was written.
    std::string moviePath() const { return m_scratch / "Export.mov"; }
};

// The launch-player option as stored shows in the panel's options (any
// number other than 0 is on), the range is the current scene and fixed in
// drawing mode, and cancelling the panel stores nothing.
TEST_F(QuickTimeExportTest, ThePanelShowsTheStoredOptionsAndCancellingItKeepsThem)
{
    const struct {
        int64_t stored;
        bool shown;
    } cases[] = {{5, true}, {-3, false}, {0, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        storeOptions({{"LaunchPlayerAfterQTExport", PlistValue(c.stored)}, {"QTExportFullMovie", PlistValue(true)}});
        ASSERT_NO_FATAL_FAILURE(focus("DrawingWindow"));
        // `launch` starts at the opposite of the expected value, so a step that never ran cannot
        // pass the check by default.
        bool launch = !c.shown, sceneRow = false, rangeFixed = false;
        const size_t ran = exportWith({{"QFileDialog", [&](QWidget* panel) {
                                            auto* button = panel->findChild<QCheckBox*>("launchPlayerButton");
                                            auto* full = panel->findChild<QRadioButton*>("fullMovieRow");
                                            auto* scene = panel->findChild<QRadioButton*>("currentSceneRow");
                                            ASSERT_TRUE(button && full && scene);
                                            launch = button->isChecked();
                                            sceneRow = scene->isChecked() && !full->isChecked();
                                            // Both range rows are disabled in drawing mode, with
                                            // the current scene chosen.
                                            rangeFixed = !scene->isEnabled() && !full->isEnabled();
                                            shoot(panel, "QuickTimeExportPanel.png");
                                            // Escape cancels the panel; the checks below then find
                                            // the stored values exactly as they were stored.
                                            QTest::keyClick(panel, Qt::Key_Escape);
                                        }}});
        ASSERT_EQ(ran, 1u);
        EXPECT_EQ(launch, c.shown);
        EXPECT_TRUE(sceneRow);
        EXPECT_TRUE(rangeFixed);
        EXPECT_EQ(storedNumber("LaunchPlayerAfterQTExport"), c.stored);
        EXPECT_EQ(storedNumber("QTExportFullMovie"), 1);
        EXPECT_FALSE(std::filesystem::exists(moviePath()));
    }
}

// Confirming the panel stores the two options at once; cancelling the
// settings then writes nothing and stores no movie settings.
TEST_F(QuickTimeExportTest, CancellingTheSettingsStoresTheOptionsAndWritesNothing)
{
    drawStroke(drawing->drawingView()->height() / 2);
    // -3 shows the box unchecked; "Other" is there to see that the export's store keeps keys it
    // does not own.
    storeOptions({{"LaunchPlayerAfterQTExport", PlistValue(int64_t(-3))}, {"Other", PlistValue("kept")}});
    ASSERT_NO_FATAL_FAILURE(focus("DrawingWindow"));
    bool preview = false;
    const size_t ran = exportWith({{"QFileDialog", [&](QWidget* panel) { confirmPanel(panel, moviePath()); }},
                                   {"MovieExportSettingsDialog", [&](QWidget* dialog) {
                                        auto* picture = dialog->findChild<QLabel*>("preview");
                                        preview = picture && !picture->pixmap().isNull();
                                        shoot(dialog, "QuickTimeExportSettings.png");
                                        click(dialog, "cancelButton");
                                    }}});
    ASSERT_EQ(ran, 2u);
    EXPECT_TRUE(preview);
    // The unchecked box is stored as 0, and the current-scene range as 0 under QTExportFullMovie.
    EXPECT_EQ(storedNumber("LaunchPlayerAfterQTExport"), 0);
    EXPECT_EQ(storedNumber("QTExportFullMovie"), 0);
    const PlistValue::Dictionary stored = storedOptions();
    // Cancelling the settings dialog stores no component settings, while the unrelated key
    // survives.
    EXPECT_FALSE(stored.contains("Component Settings MooV"));
    EXPECT_TRUE(stored.contains("Other"));
    EXPECT_FALSE(std::filesystem::exists(moviePath()));
}

// A confirmed export with the option on writes the movie with the quality
// chosen in the settings (stored for the next export) and opens it in the
// movie player.
TEST_F(QuickTimeExportTest, AConfirmedExportWritesTheMovieAndOpensItInThePlayer)
{
    drawStroke(drawing->drawingView()->height() / 2);
    storeOptions({{"LaunchPlayerAfterQTExport", PlistValue(int64_t(1))}});
    ASSERT_NO_FATAL_FAILURE(focus("DrawingWindow"));
    const size_t ran = exportWith({{"QFileDialog", [&](QWidget* panel) { confirmPanel(panel, moviePath()); }},
                                   {"MovieExportSettingsDialog", [&](QWidget* dialog) {
                                        auto* quality = dialog->findChild<QComboBox*>("qualityPopUp");
                                        ASSERT_NE(quality, nullptr);
                                        // The last entry of the quality pop-up; its value is read
                                        // back from the stored settings below.
                                        quality->setCurrentIndex(quality->count() - 1);
                                        click(dialog, "okButton");
                                    }}});
    ASSERT_EQ(ran, 2u);
    // The player opens after the export and becomes the current playback controller.
    ASSERT_TRUE(QTest::qWaitFor([] { return PlaybackController::currentPlaybackController() != nullptr; }, 10000))
        << "the player never opened";
    auto* player = dynamic_cast<QTPlaybackController*>(PlaybackController::currentPlaybackController());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->hasVideo());
    EXPECT_GT(std::filesystem::file_size(moviePath()), 0u);
    // The best quality chosen in the dialog is what the next export loads.
    QT_BlockRef stored = MMX_MovieBuilderPref_loadSettings(QT_FourCC("MooV"), nullptr);
    ASSERT_NE(stored, nullptr);
    const std::optional<QT_AtomContainer> settings = QT_ContainerFromBlock(stored);
    QT_DisposeBlock(stored);
    ASSERT_TRUE(settings.has_value());
    uint8_t spatial[14] = {};
    QT_GetVideoAtomData(*settings, QT_FourCC("sptl"), sizeof spatial, spatial);
    // Four big-endian bytes at offset 10 of the "sptl" atom data hold the chosen quality.
    EXPECT_EQ(QT_GetBE32(spatial + 10), 0x400u);
    // Closed and settled, so that no player remains open when the fixture tears down.
    player->window()->closeWindow();
    settle();
}

} // namespace

namespace {

// A movie component whose export the user stops in the progress window as
// soon as it begins (Escape there is the Cancel button).
class StoppedMovieComponent final : public MMX_ExportComponent {
public:
    // `m_stopped` refers to the test's flag; the component must not outlive it, which the test
    // ensures by restoring the previous maker right after the export.
    explicit StoppedMovieComponent(bool& stopped) : MMX_ExportComponent(QT_FourCC("MooV")), m_stopped(stopped) {}
    // A single video entry, so the export treats the movie as video only.
    std::vector<MMX_ExportMediaEntry> GetMediaList() const override { return {{QT_FourCC("vide"), 1}}; }
    std::string GetFileExtension() const override { return "mov"; }

protected:
    int32_t Begin(const std::string& path, bool, bool) override
    {
        // Leaves a partial file at the path, so the test can check that a stopped export removes
        // it.
        std::ofstream(path) << "partial";
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Only a visible progress panel is answered; Escape there stops the export, and the
            // flag records that the panel was found.
            if (window->objectName() == QStringLiteral("ProgressPanel") && window->isVisible()) {
                QTest::keyClick(window, Qt::Key_Escape);
                m_stopped = true;
            }
        }
        // Every step answers 0, so the export sees no error from the component itself: stopping is
        // the only thing that ends it.
        return 0;
    }
    int32_t WriteFrame(const MMX_ExportGetDataParams&, int32_t) override { return 0; }
    int32_t WriteSound(const int16_t*, int32_t) override { return 0; }
    int32_t End() override { return 0; }

private:
    bool& m_stopped;
};

// A movie the user stopped is no movie to play: the export answers no and
// the player stays closed, whatever the option says.
TEST_F(QuickTimeExportTest, AnExportStoppedInTheProgressWindowOpensNoPlayer)
{
    drawStroke(drawing->drawingView()->height() / 2);
    storeOptions({{"LaunchPlayerAfterQTExport", PlistValue(int64_t(1))}});
    ASSERT_NO_FATAL_FAILURE(focus("DrawingWindow"));
    bool stopped = false;
    // A player over a file that is not there would say so in an alert.
    std::vector<std::string> alerts;
    // Alerts are recorded rather than shown; the earlier presenter is kept so it can be put back.
    const MessagePanelPresenter presenter = MessagePanel_SetPresenter([&alerts](const MessagePanelRequest& request) {
        alerts.push_back(request.title);
        return 1;
    });
    // The movie component is replaced for this export only; the earlier maker is kept and restored
    // below.
    const MMX_ExportComponentMaker previous = MMX_RegisterExportComponent(
        QT_FourCC("MooV"), [&stopped] { return std::make_unique<StoppedMovieComponent>(stopped); });
    const size_t ran = exportWith({{"QFileDialog", [&](QWidget* panel) { confirmPanel(panel, moviePath()); }},
                                   {"MovieExportSettingsDialog", [&](QWidget* dialog) { click(dialog, "okButton"); }}});
    MMX_RegisterExportComponent(QT_FourCC("MooV"), previous);
    // A moment for anything the stopped export does late, such as an alert, to reach the recording
    // presenter before it is removed.
    QTest::qWait(300);
    MessagePanel_SetPresenter(presenter);
    ASSERT_EQ(ran, 2u);
    ASSERT_TRUE(stopped) << "the progress window was there to stop";
    EXPECT_EQ(PlaybackController::currentPlaybackController(), nullptr);
    EXPECT_EQ(alerts, std::vector<std::string>{});
    // The partial file written by Begin is gone after the stop.
    EXPECT_FALSE(std::filesystem::exists(moviePath()));
}

} // namespace

namespace {

// A 32-bit world of the size, erased, with one pixel set (alpha first).
std::unique_ptr<QT_GWorld> SettingsDialogWorld(int16_t width, int16_t height, int x, int y, QRgb colour)
{
    // QT_Rect takes top, left, bottom, right, so the height comes before the width.
    auto world = std::make_unique<QT_GWorld>(QT_Rect{0, 0, height, width}, 32);
    world->Erase();
    QT_PixMap pixels = world->GetPixMap();
    // Rows are reached through rowBytes, which may be wider than width × 4: with x 5, y 7 and 256
    // row bytes, the offset is 1812.
    uint8_t* pixel = pixels.baseAddr + size_t(y) * size_t(pixels.rowBytes) + size_t(x) * 4;
    // Alpha fully opaque, then red, green and blue, one byte each.
    pixel[0] = 255;
    pixel[1] = uint8_t(qRed(colour));
    pixel[2] = uint8_t(qGreen(colour));
    pixel[3] = uint8_t(qBlue(colour));
    return world;
}

// The settings dialog over the real components: each shows the choices its
// settings hold, the controls change exactly those atoms, and the component
// itself changes only when the user confirms.
TEST(MovieExportSettingsDialogTest, TheControlsChangeTheComponentsSettingsOnlyWhenConfirmed)
{
    const struct {
        uint32_t subtype;
        bool quality, standard, sound;
    } cases[] = {{QT_FourCC("MooV"), true, false, true},
                 {QT_FourCC("dvc!"), false, true, true},
                 {QT_FourCC("grex"), false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QT_AtomKey(c.subtype));
        std::unique_ptr<MMX_ExportComponent> component = MMX_OpenExportComponent(c.subtype);
        ASSERT_NE(component, nullptr);
        const QT_AtomContainer before = component->GetSettings();
        MMX_DialogMovie movie;
        // A 64 × 48 frame, white after erasing, with a single coloured pixel at (5, 7).
        movie.frame = SettingsDialogWorld(64, 48, 5, 7, qRgb(10, 20, 30));
        movie.hasSound = true;
        MovieExportSettingsDialog dialog(*component, movie);
        EXPECT_EQ(dialog.qualityPopUp() != nullptr, c.quality);
        EXPECT_EQ(dialog.standardPopUp() != nullptr, c.standard);
        EXPECT_EQ(dialog.soundCheckBox() != nullptr, c.sound);
        const QImage preview = dialog.preview()->pixmap().toImage();
        ASSERT_EQ(preview.size(), QSize(64, 48));
        // Only the low 24 bits are compared, so the preview's alpha does not matter; the pixel
        // beside it checks that the erase showed as white.
        EXPECT_EQ(preview.pixel(5, 7) & 0xffffff, qRgb(10, 20, 30) & 0xffffff);
        EXPECT_EQ(preview.pixel(6, 7) & 0xffffff, 0xffffffu);

        if (dialog.qualityPopUp())
            dialog.qualityPopUp()->setCurrentIndex(0);
        if (dialog.standardPopUp())
            dialog.standardPopUp()->setCurrentIndex(1);
        if (dialog.soundCheckBox())
            dialog.soundCheckBox()->setChecked(false);
        // The controls change the dialog's copy of the settings; the component keeps `before`
        // until the user confirms.
        EXPECT_EQ(component->GetSettings(), before) << "nothing changes before the user confirms";

        const QT_AtomContainer& chosen = dialog.settings();
        EXPECT_TRUE(QT_IsVideoEnabled(chosen));
        // With the box unchecked, sound reports off; grex has no box and reports sound on.
        EXPECT_EQ(QT_IsSoundEnabled(chosen), !c.sound);
        if (c.quality) {
            uint8_t spatial[14] = {};
            QT_GetVideoAtomData(chosen, QT_FourCC("sptl"), sizeof spatial, spatial);
            // Quality entry 0 puts 0 in the same four bytes the export test reads.
            EXPECT_EQ(QT_GetBE32(spatial + 10), 0u);
        }
        if (c.standard) {
            uint8_t standard = 0;
            QT_GetVideoAtomData(chosen, QT_FourCC("dvcv"), 1, &standard);
            EXPECT_EQ(standard, 1) << "NTSC";
        }
        if (dialog.soundCheckBox()) {
            // Checking the box again turns sound back on without turning video off.
            dialog.soundCheckBox()->setChecked(true);
            EXPECT_TRUE(QT_IsSoundEnabled(dialog.settings()));
            EXPECT_TRUE(QT_IsVideoEnabled(dialog.settings()));
        }
    }
}

// Run as the movie builder runs it: cancelled, the component keeps its
// settings and the run answers true; confirmed, it takes the dialog's.
TEST(MovieExportSettingsDialogTest, ARunGivesTheComponentTheSettingsOnlyWhenConfirmed)
{
    for (const char* button : {"cancelButton", "okButton"}) {
        SCOPED_TRACE(button);
        std::unique_ptr<MMX_ExportComponent> component = MMX_OpenExportComponent(QT_FourCC("dvc!"));
        ASSERT_NE(component, nullptr);
        const QT_AtomContainer before = component->GetSettings();
        MMX_DialogMovie movie;
        bool driven = false;
        // Queued before the run, so it fires inside the dialog's modal loop and drives the dialog
        // there.
        QTimer::singleShot(0, [&] {
            QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
            auto* dialog = qobject_cast<MovieExportSettingsDialog*>(QApplication::activeModalWidget());
            // With no dialog to drive, `driven` stays false and the assertion below fails.
            if (!dialog)
                return;
            dialog->standardPopUp()->setCurrentIndex(1);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>(button), Qt::LeftButton);
            driven = true;
        });
        // The run answers true when the dialog was cancelled.
        const bool cancelled = MovieExportSettingsDialog_run(*component, movie);
        ASSERT_TRUE(driven);
        const bool confirmed = std::string(button) == "okButton";
        EXPECT_EQ(cancelled, !confirmed);
        uint8_t standard = 0;
        QT_GetVideoAtomData(component->GetSettings(), QT_FourCC("dvcv"), 1, &standard);
        // The component starts with 0 in the dvcv byte; only a confirmed run carries the 1 chosen
        // in the pop-up.
        EXPECT_EQ(standard, confirmed ? 1 : 0);
        if (!confirmed)
            EXPECT_EQ(component->GetSettings(), before);
    }
}

} // namespace
