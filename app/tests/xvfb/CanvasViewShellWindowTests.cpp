// The shell around the canvas windows of a new project, on real windows
// (xvfb-run, xcb platform, no window manager), driven where it matters by
// real X input through xdotool: a menu closed with Escape leaves the canvas
// its keys and the items its responders answer; a window that becomes
// active has the toolbars asked again; the Window menu lists the canvas
// windows of the mode; the edited mark follows the document in the title
// of every window of it; and input queued while the program comes back to
// the front waits until Qt is done activating the window.
#include "support/NewProjectFixture.h"

#include "CanvasViews/BaseCanvasView.h"
#include "CanvasViews/DrawingViewController.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/Toolbars/ToolbarController.h"

#include "Commands/UT_Command.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Document/CCorvaneDocImp.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Project/CAnimationSetObj.h"
#include "QtCommandRouting.h"
#include "QtMainLoop.h"
#include "QtToolbar.h"
#include "View/CDrawingView.h"
#include "View/CGraphicOps.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 30000;

// An edit that changes nothing but counts in the history.
class ShellWindowNothingCommand final : public UT_Command {
public:
    std::unique_ptr<UT_Command> Execute() override { return std::make_unique<ShellWindowNothingCommand>(); }
};

class ShellWindowTest : public NewProjectFixture {
protected:
    void SetUp() override
    {
        NewProjectFixture::SetUp();
        if (setUpEndedEarly())
            return;
        // As the program runs: input and activation reach the delegate, and
        // interface updates wait until the event that asked for them is done.
        ZVApplication::shared()->setDelegate(app.get());
        MainLoop_install(&m_loop);
        NSNotificationCenterRef::defaultCenter().addObserver(
            this, [this](const NSNotification&) { ++m_toolbarUpdates; }, "ToolbarUpdateNotification",
            ZVApplication::shared());
    }

    void TearDown() override
    {
        NSNotificationCenterRef::defaultCenter().removeObserver(this);
        MainLoop_install(nullptr);
        ZVApplication::shared()->setDelegate(nullptr);
        NewProjectFixture::TearDown();
    }

    static bool hasTool(const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

    // Runs an X utility to its end; its output.
    static std::optional<QString> run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static bool xdotool(const QStringList& arguments)
    {
        // What the program asked of the X server goes out first.
        QApplication::processEvents();
        return run(QStringLiteral("xdotool"), arguments).has_value();
    }

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWaitMs); }

    KivoWindowController* controller(const char* name) const { return app->windowControllerWithInternalName(name); }
    static QMainWindow* mainWindow(KivoWindowController* c) { return qobject_cast<QMainWindow*>(c->window()); }

    // The drawing window in front, its canvas with the keyboard.
    void focusCanvas()
    {
        QWidget* window = drawing->window();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        drawing->drawingView()->setFocus();
        settle();
    }

    QWidget* toolbarButton(const char* identifier) const
    {
        QtToolbar* toolbar = drawing->toolbarController() ? drawing->toolbarController()->toolbar() : nullptr;
        if (!toolbar)
            return nullptr;
        for (QtToolbarItem* item : toolbar->items()) {
            if (item->itemIdentifier() == identifier)
                return toolbar->widgetForAction(item);
        }
        return nullptr;
    }

    static const std::vector<const char*>& aidItems()
    {
        static const std::vector<const char*> items = {"GridItem", "OnionSkinItem", "LightTableItem"};
        return items;
    }

    bool aidButtonsEnabled() const
    {
        for (const char* identifier : aidItems()) {
            QWidget* button = toolbarButton(identifier);
            if (!button || !button->isEnabled())
                return false;
        }
        return true;
    }

    bool aidButtonsDisabled() const
    {
        for (const char* identifier : aidItems()) {
            QWidget* button = toolbarButton(identifier);
            if (!button || button->isEnabled())
                return false;
        }
        return true;
    }

    // Waits for the update cycle that follows what was just done.
    bool waitForToolbarUpdate(int before) const
    {
        return waitFor([this, before] { return m_toolbarUpdates > before; });
    }

    int32_t currentTool() const
    {
        auto* view = dynamic_cast<CDrawingView*>(reinterpret_cast<CCanvasView*>(drawing->drawingView()->attachedView()));
        DT_DrawingToolManager* tools = view ? view->GetDrawingToolManager() : nullptr;
        return tools ? tools->GetCurrentToolId() : -1;
    }

    // The item of a menu bar whose menu has the title.
    static QAction* barItem(QMenuBar* bar, const QString& title)
    {
        for (QAction* item : bar->actions()) {
            if (item->menu() && item->text() == title)
                return item;
        }
        return nullptr;
    }

    // Opens a menu of the bar with a real click; the menu that shows.
    static QMenu* clickOpen(QMenuBar* bar, QAction* item)
    {
        const QPoint at = bar->mapToGlobal(bar->actionGeometry(item).center());
        if (!xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}))
            return nullptr;
        waitFor([] { return QApplication::activePopupWidget() != nullptr; });
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static bool pressEscapeClosingMenus()
    {
        return xdotool({"key", "Escape"}) && waitFor([] { return QApplication::activePopupWidget() == nullptr; });
    }

    // The titles of the enabled items of a menu that shows.
    static std::vector<std::string> enabledTitles(const QMenu* menu)
    {
        std::vector<std::string> titles;
        for (const QAction* item : menu->actions()) {
            if (!item->isSeparator() && item->isEnabled())
                titles.push_back(item->text().toStdString());
        }
        return titles;
    }

    // The titles of the per-mode tail of a window's Window menu.
    std::vector<std::string> windowMenuTail(QMainWindow* window) const
    {
        std::vector<std::string> titles;
        QAction* item = barItem(window->menuBar(), app->applicationWindowMenu()->title());
        if (!item)
            return titles;
        const QList<QAction*> entries = item->menu()->actions();
        for (qsizetype i = app->freeWindowMenuItemIndex(); i < entries.size(); ++i) {
            if (!entries.at(i)->isSeparator())
                titles.push_back(entries.at(i)->text().toStdString());
        }
        return titles;
    }

    // The title the X server holds for the window.
    static std::string titleOnScreen(QWidget* window)
    {
        const std::optional<QString> answer = run(
            QStringLiteral("xprop"), {"-id", QString::number(window->winId()), "_NET_WM_NAME"});
        if (!answer)
            return "<no title>";
        const qsizetype open = answer->indexOf('"');
        const qsizetype close = answer->lastIndexOf('"');
        return open >= 0 && close > open ? answer->mid(open + 1, close - open - 1).toStdString() : "<no title>";
    }

    // Whether every shown window of the document carries the edited mark
    // on screen, or none does.
    bool titlesMarked(const std::vector<const char*>& windows, bool marked)
    {
        for (const char* name : windows) {
            const std::string title = titleOnScreen(controller(name)->window());
            if ((!title.empty() && title.back() == '*') != marked)
                return false;
        }
        return true;
    }

    std::string titles(const std::vector<const char*>& windows)
    {
        std::string all;
        for (const char* name : windows)
            all += "\"" + titleOnScreen(controller(name)->window()) + "\" ";
        return all;
    }

    int m_toolbarUpdates = 0;

private:
    QtMainLoop m_loop;
};

TEST_F(ShellWindowTest, AMenuClosedWithEscapeLeavesTheCanvasItsKeysAndItems)
{
    if (!hasTool("xdotool"))
        GTEST_SKIP() << "xdotool comes with scripts/setup";
    ASSERT_NO_FATAL_FAILURE(focusCanvas());
    QMenuBar* bar = mainWindow(drawing)->menuBar();
    QMenu* toolsMenu = app->toolsMenuForModeNamed("DrawingMode");
    ASSERT_NE(toolsMenu, nullptr);
    QAction* tools = barItem(bar, toolsMenu->title());
    ASSERT_NE(tools, nullptr);

    std::vector<std::string> all;
    for (const QAction* item : toolsMenu->actions()) {
        if (!item->isSeparator())
            all.push_back(item->text().toStdString());
    }
    ASSERT_FALSE(all.empty());

    // Opened twice from the bar and closed with Escape each time: the
    // second opening finds what the first did, and after each the drawing
    // aids of the toolbar stay on.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QMenu* shown = clickOpen(bar, tools);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(enabledTitles(shown), all);
        const int updates = m_toolbarUpdates;
        ASSERT_TRUE(pressEscapeClosingMenus());
        ASSERT_TRUE(waitForToolbarUpdate(updates));
        EXPECT_TRUE(aidButtonsEnabled());
    }

    // A tool key reaches the canvas without a click into it first.
    const int32_t before = currentTool();
    ASSERT_TRUE(xdotool({"key", "1"}));
    EXPECT_TRUE(waitFor([&] { return currentTool() != before; })) << "the key went to " <<
        (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

TEST_F(ShellWindowTest, AWindowThatBecomesActiveHasTheToolbarsAskedAgain)
{
    ASSERT_NO_FATAL_FAILURE(focusCanvas());
    NSNotificationCenterRef::defaultCenter().postNotificationName("ToolbarUpdateNotification",
                                                                  ZVApplication::shared());
    ASSERT_TRUE(aidButtonsEnabled());

    // Activation alone, without a click or a key: the aids have no
    // responder in a window without a canvas.
    QMainWindow other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(waitFor([this] { return aidButtonsDisabled(); }));

    drawing->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(drawing->window()));
    EXPECT_TRUE(waitFor([this] { return aidButtonsEnabled(); }));
}

struct WindowMenuCase {
    const char* mode;
    const char* canvasWindow;
    std::vector<std::string> entries;
    std::vector<const char*> windows;
};

TEST_F(ShellWindowTest, TheWindowMenuListsTheCanvasWindowsOfTheMode)
{
    const WindowMenuCase cases[] = {
        // The mode's tool palette last: its entry shows and hides it.
        {"DrawingMode", "DrawingWindow", {"Drawing", "Drawing Tools"}, {"DrawingWindow"}},
        {"ScenePlanningMode",
         "CameraWindow",
         {"Camera View", "Side View", "Top View", "Scene Tools"},
         {"CameraWindow", "SideWindow", "TopWindow"}},
    };
    for (const WindowMenuCase& c : cases) {
        SCOPED_TRACE(c.mode);
        app->activateModeNamed(c.mode);
        settle();
        QMainWindow* canvas = mainWindow(controller(c.canvasWindow));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas));
        for (const char* window : c.windows)
            EXPECT_EQ(windowMenuTail(mainWindow(controller(window))), c.entries) << window;

        // Each entry brings its window to the front.
        QAction* barEntry = barItem(canvas->menuBar(), app->applicationWindowMenu()->title());
        ASSERT_NE(barEntry, nullptr);
        for (std::size_t i = 0; i < c.windows.size(); ++i) {
            SCOPED_TRACE(c.windows[i]);
            // Another window in front first (the drawing mode's only canvas
            // window gives way to one of the test's own).
            QMainWindow spare;
            QWidget* other = c.windows.size() > 1 ? controller(c.windows[(i + 1) % c.windows.size()])->window()
                                                  : static_cast<QWidget*>(&spare);
            other->show();
            other->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(other));
            QAction* entry = nullptr;
            for (QAction* candidate : barEntry->menu()->actions()) {
                if (candidate->text().toStdString() == c.entries[i])
                    entry = candidate;
            }
            ASSERT_NE(entry, nullptr);
            ASSERT_TRUE(QtAction_validate(entry));
            entry->trigger();
            EXPECT_TRUE(QTest::qWaitForWindowActive(controller(c.windows[i])->window()));
        }
    }
}

TEST_F(ShellWindowTest, TheEditedMarkFollowsTheDocumentInEveryWindow)
{
    if (!hasTool("xprop"))
        GTEST_SKIP() << "xprop comes with scripts/setup";
    const std::vector<const char*> drawingWindows = {"DrawingWindow"};
    const std::vector<const char*> sceneWindows = {"CameraWindow", "SideWindow", "TopWindow"};
    EXPECT_TRUE(waitFor([&] { return titlesMarked(drawingWindows, false); })) << titles(drawingWindows);

    UT_UndoRedoManager* history = doc->docImp()->GetAnimationSet()->GetCommandHistory();
    history->Record(std::make_unique<ShellWindowNothingCommand>(), "Move");
    EXPECT_TRUE(waitFor([&] { return titlesMarked(drawingWindows, true); })) << titles(drawingWindows);

    // Undone back to where it was saved: clean again.
    doc->undo();
    EXPECT_TRUE(waitFor([&] { return titlesMarked(drawingWindows, false); })) << titles(drawingWindows);

    // The windows of the other mode show what the document is.
    doc->redo();
    app->activateModeNamed("ScenePlanningMode");
    settle();
    EXPECT_TRUE(waitFor([&] { return titlesMarked(sceneWindows, true); })) << titles(sceneWindows);

    // Saved: clean everywhere.
    ASSERT_TRUE(doc->saveDocument());
    EXPECT_TRUE(waitFor([&] { return titlesMarked(sceneWindows, false); })) << titles(sceneWindows);
}

// After a mode switch the document makes the mode's first canvas window
// key, and it reaches the engine view of each canvas window by its name.
TEST_F(ShellWindowTest, TheDocumentMakesTheModesCanvasWindowKeyAndFindsTheEngineViews)
{
    const struct {
        const char* mode;
        const char* key;
        std::vector<const char*> canvases;
    } cases[] = {
        {"ScenePlanningMode", "CameraWindow", {"CameraWindow", "SideWindow", "TopWindow"}},
        {"DrawingMode", "DrawingWindow", {"DrawingWindow"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        app->activateModeNamed(c.mode);
        settle();
        QWidget* key = controller(c.key)->window();
        EXPECT_TRUE(waitFor([key] { return QApplication::activeWindow() == key; }))
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
        for (const char* name : c.canvases) {
            auto* canvas = dynamic_cast<DrawingViewController*>(controller(name));
            ASSERT_NE(canvas, nullptr) << name;
            ASSERT_NE(canvas->drawingView(), nullptr) << name;
            EXPECT_NE(doc->viewWithName(name), nullptr) << name;
            EXPECT_EQ(doc->viewWithName(name), canvas->drawingView()->attachedView()) << name;
            EXPECT_EQ(CCorvaneDoc_viewWithName(doc, name), doc->viewWithName(name)) << name;
        }
    }
    // Windows that are no canvas of the document, and names of none.
    EXPECT_EQ(doc->viewWithName("OffModeWindow"), nullptr);
    EXPECT_EQ(doc->viewWithName("NoSuchWindow"), nullptr);
    EXPECT_EQ(CCorvaneDoc_viewWithName(doc, nullptr), nullptr);
    EXPECT_EQ(CCorvaneDoc_viewWithName(nullptr, "DrawingWindow"), nullptr);
}

// A window that takes no part in full screen is put away and comes back
// with it, yet the keyboard comes back to the canvas window.
TEST_F(ShellWindowTest, LeavingFullScreenGivesTheKeyboardBackToTheCanvasWindow)
{
    const PlistValue entry = PlistValue::Dictionary{
        {"controller_name", "KivoWindowController"},
        {"internal_name", "ShellWindowTestPanel"},
        {"modes", PlistValue::Array{"DrawingMode"}},
        {"nib_name", "OffModeWindow"},
    };
    auto made = KivoWindowController::makeWindowsWithArray(PlistValue::Array{entry});
    ASSERT_EQ(made.size(), 1u);
    KivoWindowController* panel = made.front().get();
    app->registerWindowController(panel);
    panel->showWindow(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->window()));
    QWidget* canvasWindow = drawing->window();
    canvasWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(canvasWindow));

    ASSERT_TRUE(app->goFullScreen());
    EXPECT_TRUE(waitFor([&] { return !panel->window()->isVisible(); }));
    QWidget* root = drawing->drawingView()->window();
    ASSERT_NE(root, canvasWindow);
    EXPECT_TRUE(waitFor([root] { return QApplication::activeWindow() == root; }));

    ASSERT_TRUE(app->goNormal());
    EXPECT_TRUE(waitFor([&] { return panel->window()->isVisible(); }));
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == canvasWindow; }));
    // And it stays there once the panel is on screen again.
    QTest::qWait(1000);
    QWidget* active = QApplication::activeWindow();
    EXPECT_EQ(active, canvasWindow) << (active ? active->metaObject()->className() : "none") << " "
                                    << (active == panel->window() ? "the panel" : "");
    EXPECT_EQ(drawing->drawingView()->window(), canvasWindow);
    app->unregisterWindowController(panel);
}

// Coming back to the front, the program raises its windows from inside the
// window system's activation of one of them. Input that waits meanwhile (a
// Quit, which deletes every window) is handled after that activation, never
// inside it: Qt still uses the activated window once the program's answer
// returns. Each round sends the program to the background (the X focus on
// the root window) and brings the drawing window back.
TEST_F(ShellWindowTest, InputQueuedAsTheProgramComesBackWaitsForTheActivationToEnd)
{
    ASSERT_NO_FATAL_FAILURE(focusCanvas());
    const std::optional<QString> root = run(QStringLiteral("xdotool"), {"search", "--maxdepth", "0", ""});
    ASSERT_TRUE(root && !root->trimmed().isEmpty());
    QWidget* window = drawing->window();
    QPointer<QWindow> handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);

    // The activation begins with the program's change of state, where work
    // is queued as input would be; it ends once the window has heard of it.
    struct ActivationWatch : QObject {
        bool activating = false;
        int handled = 0;
        int handledInside = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::ApplicationStateChange
                || static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
                return false;
            activating = true;
            QTimer::singleShot(0, this, [this] {
                ++handled;
                handledInside += activating ? 1 : 0;
            });
            return false;
        }
    } watch;
    QObject::connect(handle, &QWindow::activeChanged, &watch, [&watch] { watch.activating = false; });
    qApp->installEventFilter(&watch);
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", root->trimmed()})) << "round " << round;
        ASSERT_TRUE(waitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }))
            << "round " << round;
        // As a click would: the program's own request carries the time of
        // its last event, older than the focus change above.
        ASSERT_TRUE(xdotool({"windowfocus", QString::number(window->winId())})) << "round " << round;
        ASSERT_TRUE(waitFor([&watch, round] { return watch.handled == round + 1; })) << "round " << round;
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << "round " << round;
    }
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.handledInside, 0) << "of " << kRounds;
}

} // namespace

// Playback and export frame the drawing as the drawing window shows it: in
// drawing mode the document's transform takes the drawing view's centre to
// the origin at its zoom; in scene planning it frames nothing.
TEST_F(ShellWindowTest, TheDrawingViewTransformFollowsTheDrawingWindowInDrawingModeOnly)
{
    app->activateModeNamed("DrawingMode");
    settle();
    auto* engineView = dynamic_cast<CDrawingView*>(reinterpret_cast<CCanvasView*>(doc->viewWithName("DrawingWindow")));
    ASSERT_NE(engineView, nullptr);
    engineView->GetGraphicOps()->SetCenter(30.0, -12.0);
    engineView->SetZoom(2.0);
    engineView->SetRotation(0.0);
    const UT_Matrix4 framed = doc->docImp()->GetDrawingViewTransform();
    const UT_Vector3 centre = framed.TransformPoint(UT_Vector3(30.0, -12.0, 0.0));
    const UT_Vector3 right = framed.TransformPoint(UT_Vector3(31.0, -12.0, 0.0));
    EXPECT_NEAR(centre.x, 0.0, 1e-4);
    EXPECT_NEAR(centre.y, 0.0, 1e-4);
    EXPECT_NEAR(right.x, 2.0, 1e-4);
    EXPECT_NEAR(right.y, 0.0, 1e-4);

    app->activateModeNamed("ScenePlanningMode");
    settle();
    const UT_Vector3 unframed = doc->docImp()->GetDrawingViewTransform().TransformPoint(UT_Vector3(31.0, -12.0, 0.0));
    EXPECT_NEAR(unframed.x, 31.0, 1e-4);
    EXPECT_NEAR(unframed.y, -12.0, 1e-4);
}
