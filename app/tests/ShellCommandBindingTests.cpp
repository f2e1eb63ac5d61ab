/*
 * Tests, on the shell fixture, how command bindings reach the menus and the keyboard: default and
 * applied shortcuts, their stored copies and their survival across a relaunch, then the event
 * predispatcher, the target resolver chain, toolbar update batching, weak responders, full-screen
 * mode and click-through. Each CommandBinding test starts from SetUp, which makes a
 * BindingUndoCounter the responder chain's document and the app the application delegate, so any
 * undo that routing delivers is counted. TearDown undoes both in reverse order before the base
 * fixture tears the app down. Key presses go to the off-mode window's handle, so they pass through
 * the same routing as typing.
 */
#include "support/ShellFixture.h"

#include "EventPredispatcher.h"
#include "UIBinder.h"
#include "UICategory.h"
#include "UICommand.h"
#include "UIWeakResponder.h"
#include "UIlessTarget.h"

#include "MainLoop/MainLoop.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "QtCommandRouting.h"
#include "QtMainLoop.h"
#include "QtResponderChain.h"
#include "Responder/NSResponder.h"
#include "Shell/ShellAssertion.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace {

// Stands where the open document stands in the responder chain, ahead of
// the application (which forwards undo to a document it has), answers
// "undo:" and counts.
class BindingUndoCounter : public NSResponder {
public:
    // The handler ignores the validated item and only increments undos, so a test reads exactly
    // how many times routing delivered "undo:" to this object.
    BindingUndoCounter()
    {
        addAction("undo:", [this](NSValidatedUserInterfaceItem*) { ++undos; });
    }
    // Starts at zero in each test, because SetUp creates a fresh counter.
    int undos = 0;
};

class CommandBinding : public ShellFixture {
protected:
    // The base SetUp runs first so that app exists before it is made the delegate; the counter is
    // created with new and given up through release() in TearDown, not deleted.
    void SetUp() override
    {
        ShellFixture::SetUp();
        counter = new BindingUndoCounter;
        QtResponderChain_setDocument(counter);
        ZVApplication::shared()->setDelegate(app.get());
    }
    // Delegate and document are detached before the counter is released, so the chain holds no
    // pointer to it when it goes away.
    void TearDown() override
    {
        ZVApplication::shared()->setDelegate(nullptr);
        QtResponderChain_setDocument(nullptr);
        counter->release();
        ShellFixture::TearDown();
    }
    // Finds the controller by internal name, activates its window and waits until it is active,
    // since key clicks go to the active window. Tests call it again after menu bars are rebuilt or
    // the app is relaunched, to get the current window.
    QMainWindow* offModeWindow()
    {
        auto* window = qobject_cast<QMainWindow*>(app->windowControllerWithInternalName("OffModeWindow")->window());
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    // Matches the top-level title and then the item title by exact text, the ellipsis character
    // included; a top-level item without a submenu is skipped, and null comes back when nothing
    // matches.
    static QAction* barItem(QMainWindow* window, const char* menu, const char* title)
    {
        for (QAction* bar : window->menuBar()->actions()) {
            if (bar->text() != menu || !bar->menu())
                continue;
            for (QAction* item : bar->menu()->actions()) {
                if (item->text() == title)
                    return item;
            }
        }
        return nullptr;
    }

    BindingUndoCounter* counter = nullptr;
};

} // namespace

// Checks each default shortcut on the menu bar, the stored defaults written by the first apply,
// and that one Ctrl+Z raises the count by exactly one.
TEST_F(CommandBinding, TheDefaultBindingsReachTheMenusAndOneKeyPressPerformsOnce)
{
    launch();
    ASSERT_NE(app->binder(), nullptr);
    QMainWindow* window = offModeWindow();
    struct Shown {
        const char* menu;
        const char* title;
        const char* keys;
    } const shown[] = {
        {"File", "New Project…", "Ctrl+N"}, {"File", "Open Project…", "Ctrl+O"}, {"File", "Close", "Ctrl+W"},
        {"File", "Save", "Ctrl+S"},         {"File", "Save As…", "Ctrl+Shift+S"}, {"File", "Quit Quenlo", "Ctrl+Q"},
        {"Edit", "Undo", "Ctrl+Z"},         {"Edit", "Redo", "Ctrl+Shift+Z"},
    };
    for (const Shown& s : shown) {
        QAction* item = barItem(window, s.menu, s.title);
        ASSERT_NE(item, nullptr) << s.title;
        EXPECT_EQ(item->shortcut(), QKeySequence(s.keys)) << s.title;
    }
    // The first apply stored every command.
    const auto stored = NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("CommandBinding");
    ASSERT_TRUE(stored);
    // Stored shortcuts use their own text form, modifier names before the key, unlike the Qt
    // sequence shown on the menu.
    EXPECT_EQ(stored->at("saveDocumentAs"), PlistValue("shift-cmd-S"));
    EXPECT_EQ(stored->at("revertDocument"), PlistValue(""));

    // A count of two here would mean the same press was handled twice on its way to the document.
    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(counter->undos, 1);

    // Typing goes to a focused text field.
    auto* field = new QLineEdit(window->centralWidget());
    field->show();
    field->setFocus();
    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(counter->undos, 1);
    delete field;
}

// The exposure sheet's bindable commands sit in the Element menu of both
// modes, each with its default shortcut.
TEST_F(CommandBinding, TheSheetsShortcutsReachTheElementMenuOfBothModes)
{
    launch();
    ASSERT_NE(app->binder(), nullptr);
    const struct {
        const char* action;
        const char* keys;
    } bound[] = {
        {"onDopeSheetSetExposure1:", "Alt+1"}, {"onDopeSheetSetExposure2:", "Alt+2"},
        {"onDopeSheetSetExposure3:", "Alt+3"}, {"onDopeSheetAddNamedCell:", "Alt+I"},
        {"onDopeSheetDeleteCell:", "Alt+D"},   {"onLockDrawing:", "Alt+L"},
        {"onInsertCellAnnotation:", "Alt+N"},
    };
    // Both the canvas and scene variants of the Element menu must carry every command; items are
    // matched by selector, separators and submenus are skipped, and if several match the last one
    // is kept.
    for (const char* outlet : {"canvasElementMenu", "sceneElementMenu"}) {
        QMenu* menu = app->menuForOutlet(outlet);
        ASSERT_NE(menu, nullptr) << outlet;
        for (const auto& b : bound) {
            QAction* found = nullptr;
            for (QAction* item : menu->actions())
                if (!item->isSeparator() && !item->menu() && QtAction_selector(item) == b.action)
                    found = item;
            ASSERT_NE(found, nullptr) << outlet << " " << b.action;
            EXPECT_EQ(found->shortcut(), QKeySequence(b.keys)) << outlet << " " << b.action;
        }
    }
}

// Rebinds undo and Save, checks the rebuilt bar and the keys, then relaunches the app over the
// same defaults file and checks that the binding is read back.
TEST_F(CommandBinding, AnAppliedShortcutShowsOnTheMenuBarAndSurvivesARestart)
{
    launch();
    QMainWindow* window = offModeWindow();
    UICommand* undo = app->binder()->categoryWithName("Edit")->commandWithName("undo");
    ASSERT_NE(undo, nullptr);
    // The key is given in lower case with Command and Alternate; the menu later shows Ctrl+Alt+U,
    // so the Command mask maps to Ctrl here.
    undo->setShortcut("u", UIBinder::kCommandKeyMask | UIBinder::kAlternateKeyMask);
    // Save gets Command, Shift and Alternate; Save As is left alone and is checked below to keep
    // its default.
    app->binder()->categoryWithName("File")->commandWithName("saveDocument")->setShortcut(
        "S", UIBinder::kCommandKeyMask | UIBinder::kShiftKeyMask | UIBinder::kAlternateKeyMask);
    app->binder()->apply();
    // The menu bars are rebuilt on the next pass of the event loop.
    QPointer<QMenuBar> before = window->menuBar();
    QCoreApplication::processEvents();
    // Fetched and activated again, since the rebuild happened while the loop turned.
    window = offModeWindow();
    // A new bar (the old one is deleted later).
    EXPECT_NE(window->menuBar(), before.data());
    EXPECT_EQ(barItem(window, "File", "Save")->shortcut(), QKeySequence("Ctrl+Alt+Shift+S"));
    EXPECT_EQ(barItem(window, "File", "Save As…")->shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(barItem(window, "Edit", "Undo")->shortcut(), QKeySequence("Ctrl+Alt+U"));
    // Ctrl+Z no longer reaches undo once undo is rebound; only the new Ctrl+Alt+U does.
    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(counter->undos, 0);
    QTest::keyClick(window->windowHandle(), Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(counter->undos, 1);

    // Termination clears the shared binder; the app is then destroyed and rebuilt over the same
    // defaults file, so the relaunch reads what apply stored.
    app->applicationWillTerminate();
    EXPECT_EQ(UIBinder::sharedBinder(), nullptr);
    app.reset();
    NSUserDefaultsRef::setStandardUserDefaultsFile(defaultsFile());
    makeApp();
    ZVApplication::shared()->setDelegate(app.get());
    launch();
    // The stored key keeps its lower case across the restart.
    EXPECT_EQ(app->binder()->categoryWithName("Edit")->commandWithName("undo")->shortcut(), "u");
    EXPECT_EQ(barItem(offModeWindow(), "Edit", "Undo")->shortcut(), QKeySequence("Ctrl+Alt+U"));
}

namespace {

// Counts key presses it is offered and returns consume; when consume is true the press goes no
// further, as the second click in the test shows by leaving the undo count unchanged.
class BindingPredispatcher : public EventPredispatcherProtocol {
public:
    bool preprocessEvent(QObject*, QEvent* event) override
    {
        seen += event->type() == QEvent::KeyPress;
        return consume;
    }
    int seen = 0;
    bool consume = false;
};

} // namespace

// While one predispatcher is installed, installing another leaves the first in place; removing the
// one that is not installed changes nothing, and removing the installed one leaves none.
TEST_F(CommandBinding, ThePredispatcherSeesKeysFirstAndOnlyOneIsInstalled)
{
    launch();
    QMainWindow* window = offModeWindow();
    BindingPredispatcher first, second;
    EventPredispatcher_install(&first);
    EventPredispatcher_install(&second);
    EXPECT_EQ(app->predispatcher(), &first);
    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    // GE rather than EQ allows the same press to be offered more than once.
    EXPECT_GE(first.seen, 1);
    EXPECT_EQ(counter->undos, 1);
    first.consume = true;
    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(counter->undos, 1);
    EventPredispatcher_remove(&second);
    EXPECT_EQ(app->predispatcher(), &first);
    EventPredispatcher_remove(&first);
    EXPECT_EQ(app->predispatcher(), nullptr);
}

// Each target description inserts a new target right after the head, so the newest comes first.
// Both actions read back as "terminate:", with or without a colon in the description;
// "application" resolves to the app and an unknown name to null; worksInFullScreenMode is set only
// for the description that carries a fullscreen key.
TEST_F(CommandBinding, TheResolverChainsNewestFirstAndReadsItsKeys)
{
    UIlessTarget* head = app->firstServer();
    const std::shared_ptr<UIlessTarget> first = app->serverForTargetDescription(
        {{"action", "terminate"}, {"target", "application"}, {"fullscreen", false}});
    const std::shared_ptr<UIlessTarget> second =
        app->serverForTargetDescription({{"action", "terminate:"}, {"target", "somebody"}});
    EXPECT_EQ(head->next(), second.get());
    EXPECT_EQ(second->next(), first.get());
    EXPECT_EQ(first->action(), "terminate:");
    EXPECT_EQ(second->action(), "terminate:");
    EXPECT_EQ(first->target(), app.get());
    EXPECT_EQ(second->target(), nullptr);
    EXPECT_TRUE(first->worksInFullScreenMode());
    EXPECT_FALSE(second->worksInFullScreenMode());
}

// Three update requests in one cycle post nothing at once and clear needsUpdate; the installed
// main loop posts a single notification later. The loop is turned twice before counting.
TEST_F(CommandBinding, UpdateRequestsOfOneCyclePostOneToolbarUpdate)
{
    QtMainLoop loop;
    MainLoop_install(&loop);
    int posted = 0;
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [&](const NSNotification&) { ++posted; }, "ToolbarUpdateNotification");
    for (int i = 0; i < 3; ++i) {
        app->setNeedsUpdate(true);
        app->applicationDidUpdateNotification();
    }
    EXPECT_EQ(posted, 0);
    EXPECT_FALSE(app->needsUpdate());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(posted, 1);

    // While modal, requests are dropped and items aimed at the application
    // are off.
    // Entering modal mode asks for one last update, which is posted at once.
    ZVApplication::shared()->enterModalMode();
    ASSERT_TRUE(app->needsUpdate());
    app->applicationDidUpdateNotification();
    EXPECT_EQ(posted, 2);
    app->setNeedsUpdate(true);
    EXPECT_FALSE(app->needsUpdate());
    // A minimal validated item with the selector "terminate:" and tag 0, used to ask whether an
    // action aimed at the application is enabled.
    struct Item : NSValidatedUserInterfaceItem {
        std::string action() const override { return "terminate:"; }
        int tag() const override { return 0; }
    } item;
    EXPECT_FALSE(app->validateUserInterfaceItem(&item));
    ZVApplication::shared()->exitModalMode();
    EXPECT_TRUE(app->validateUserInterfaceItem(&item));
    // The observer's lambda captures the local posted by reference, so it is removed before the
    // test returns, and the main loop is uninstalled so later tests do not use this stack object.
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    MainLoop_install(nullptr);
}

namespace {

// An empty subclass: only its identity in the chain is checked.
class BindingWeakResponder : public NSResponder {};

} // namespace

// Announced weak responders sit directly behind the app, newest first; willDie drops one from
// later builds of the chain.
TEST_F(CommandBinding, WeakRespondersStandDirectlyBehindTheApplicationNewestFirst)
{
    launch();
    auto* older = new BindingWeakResponder;
    auto* newer = new BindingWeakResponder;
    UIWeakResponder_didBorn(older);
    UIWeakResponder_didBorn(newer);
    std::vector<NSResponder*> chain = QtResponderChain_build();
    auto at = std::find(chain.begin(), chain.end(), static_cast<NSResponder*>(app.get()));
    ASSERT_NE(at, chain.end());
    // At least three entries from the app to the end must exist before at[1] and at[2] are read.
    ASSERT_GE(chain.end() - at, 3);
    EXPECT_EQ(at[1], newer);
    EXPECT_EQ(at[2], older);
    UIWeakResponder_willDie(newer);
    chain = QtResponderChain_build();
    at = std::find(chain.begin(), chain.end(), static_cast<NSResponder*>(app.get()));
    EXPECT_EQ(at[1], older);
    EXPECT_EQ(std::count(chain.begin(), chain.end(), newer), 0);
    UIWeakResponder_willDie(older);
    // An object that was never announced as a responder is refused.
    int notAResponder = 0;
    EXPECT_THROW(NSNotificationCenterRef::defaultCenter().postNotificationName("WeakResponderDidBornNotification",
                                                                               &notAResponder),
                 ShellAssertion);
    // Both are released only after willDie, so neither is still in the chain when it is released.
    older->release();
    newer->release();
}

namespace {

// A registered stand-in controller over the off-mode window class.
KivoWindowController* BindingStandIn(CCorvaneApp& app, const char* name, bool fullScreen, bool rootWindow)
{
    // Describes one controller on the off-mode window's nib, valid in DrawingMode only;
    // full_screen_mode and want_root_window are added as "YES" only when asked for. Null comes
    // back if no controller is made; otherwise the app adopts it and registers it, so the returned
    // raw pointer stays usable while the app lives.
    PlistValue::Dictionary description{{"controller_name", "KivoWindowController"},
                                       {"internal_name", name},
                                       {"nib_name", "OffModeWindow"},
                                       {"modes", PlistValue::Array{PlistValue("DrawingMode")}}};
    if (fullScreen)
        description["full_screen_mode"] = "YES";
    if (rootWindow)
        description["want_root_window"] = "YES";
    auto controllers = KivoWindowController::makeWindowsWithArray(PlistValue::Array{PlistValue(description)});
    if (controllers.empty())
        return nullptr;
    KivoWindowController* controller = controllers.front().get();
    app.adoptItem(std::move(controllers.front()));
    app.registerWindowController(controller);
    return controller;
}

} // namespace

TEST_F(CommandBinding, FullScreenMovesContentHidesTheRestAndPutsEverythingBack)
{
    // No registered controller: nothing changes.
    EXPECT_TRUE(app->goFullScreen());
    EXPECT_FALSE(app->inFullScreen());

    // Rooted asks for a root window, Staying is full-screen without one, Hidden is not
    // full-screen, and Shut is never put front.
    KivoWindowController* rooted = BindingStandIn(*app, "Rooted", true, true);
    KivoWindowController* staying = BindingStandIn(*app, "Staying", true, false);
    KivoWindowController* hidden = BindingStandIn(*app, "Hidden", false, false);
    KivoWindowController* shut = BindingStandIn(*app, "Shut", false, false);
    ASSERT_TRUE(rooted && staying && hidden && shut);
    // Shut is left out, so its window is never shown.
    for (KivoWindowController* controller : {rooted, staying, hidden})
        controller->putWindowFront(app.get(), true);
    auto* rootedWindow = qobject_cast<QMainWindow*>(rooted->window());
    ASSERT_NE(rootedWindow, nullptr);
    app->installMenuBar(rootedWindow);
    auto* field = new QLineEdit(rootedWindow->centralWidget());
    field->show();
    QWidget* content = rootedWindow->centralWidget();
    // Staying is set to stay on top before entering; goNormal must bring the flag back even though
    // it is cleared below.
    staying->window()->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    staying->window()->show();
    rootedWindow->activateWindow();
    QApplication::setActiveWindow(rootedWindow);
    field->setFocus();

    ASSERT_TRUE(app->goFullScreen());
    EXPECT_TRUE(app->inFullScreen());
    EXPECT_TRUE(CCorvaneApp_inFullScreen());
    // The content moved into a borderless window that covers the screen.
    QWidget* root = content->window();
    EXPECT_NE(root, rootedWindow);
    EXPECT_TRUE(root->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(root->geometry(), rootedWindow->screen()->geometry());
    EXPECT_FALSE(rootedWindow->isVisible());
    EXPECT_EQ(root->focusWidget(), field);
    EXPECT_TRUE(staying->window()->isVisible());
    EXPECT_FALSE(hidden->window()->isVisible());
    // The rooted window's menu bar is hidden while in full screen.
    EXPECT_FALSE(rootedWindow->menuWidget()->isVisibleTo(rootedWindow));
    // Entering again changes nothing.
    EXPECT_TRUE(app->goFullScreen());

    // Cleared before leaving; the check below finds it set again after goNormal.
    staying->window()->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    ASSERT_TRUE(app->goNormal());
    EXPECT_FALSE(app->inFullScreen());
    EXPECT_EQ(content->window(), rootedWindow);
    EXPECT_EQ(rootedWindow->centralWidget(), content);
    EXPECT_TRUE(rootedWindow->isVisible());
    EXPECT_EQ(rootedWindow->focusWidget(), field);
    // A menu bar installed meanwhile shows once the event loop turns.
    QCoreApplication::processEvents();
    ASSERT_NE(rootedWindow->menuWidget(), nullptr);
    EXPECT_TRUE(rootedWindow->menuWidget()->isVisibleTo(rootedWindow));
    EXPECT_TRUE(hidden->window()->isVisible());
    // Shut was never put front, so its window is either not loaded or still hidden.
    EXPECT_FALSE(shut->isWindowLoaded() && shut->window()->isVisible());
    EXPECT_TRUE(staying->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(app->goNormal());
}

// In scene planning the drawing window is put away: full screen takes the
// windows that show, and leaves a window of the other mode where it is.
TEST_F(CommandBinding, FullScreenGivesNoRootWindowToAWindowThatIsNotShown)
{
    KivoWindowController* shown = BindingStandIn(*app, "Shown", true, false);
    KivoWindowController* otherMode = BindingStandIn(*app, "OtherMode", true, true);
    ASSERT_TRUE(shown && otherMode);
    shown->putWindowFront(app.get(), true);
    auto* otherWindow = qobject_cast<QMainWindow*>(otherMode->window());
    ASSERT_NE(otherWindow, nullptr);
    QWidget* content = otherWindow->centralWidget();
    ASSERT_FALSE(otherWindow->isVisible());

    ASSERT_TRUE(app->goFullScreen());
    EXPECT_EQ(content->window(), otherWindow) << "its content stays in its own window";
    EXPECT_FALSE(content->isVisible());
    // Any visible top-level widget named "MyWindow" would count as a root window shown.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->objectName() == "MyWindow") << "no root window shows";
    EXPECT_TRUE(shown->window()->isVisible());

    ASSERT_TRUE(app->goNormal());
    EXPECT_EQ(otherWindow->centralWidget(), content);
    EXPECT_FALSE(otherWindow->isVisible());
    EXPECT_TRUE(shown->window()->isVisible());
}

TEST_F(CommandBinding, AfterTheProgramLeftTheFrontTheFirstClickOnlyActivates)
{
    launch();
    // Before the app has been deactivated, a click passes through.
    EXPECT_TRUE(app->wantsClickThrough());
    NSNotificationCenterRef::defaultCenter().postNotificationName("NSApplicationWillResignActiveNotification",
                                                                  ZVApplication::shared());
    // The first query after resigning active answers false and the next answers true, so only one
    // click is spent on activation.
    EXPECT_FALSE(app->wantsClickThrough());
    EXPECT_TRUE(app->wantsClickThrough());
}
