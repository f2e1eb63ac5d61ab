/*
 * Drives the launched shell application through its command layer and checks four things. First,
 * how menu items validate for each mix of open project, active mode and full screen. Second, where
 * actions go: undo and redo to the current document, stop to engine responders before preferences
 * open, help and web links to the workspace openers. Third, how context-help keys are found by
 * walking outwards from a widget, and that every dialog control reaches a help page. Fourth, the
 * colour panel title, the about box credits scroll and the splash timing. Each test starts from
 * ShellFixture's setup plus launch() and a fresh CommandsDocument that TearDown detaches and
 * releases.
 */
#include "support/ShellFixture.h"

#include "Shell/AboutController.h"
#include "Shell/CreditsView.h"
#include "Shell/DocumentProperties.h"
#include "Shell/IntegerDialogController.h"
#include "Shell/NewAnimationSetDialogController.h"
#include "Shell/OffModeWindow.h"
#include "Shell/Preferences/SharedColorPanel.h"
#include "Shell/KivoHelpManager.h"
#include "Shell/Preferences/AcceleratorPrefTabView.h"
#include "Shell/Preferences/PreferencesController.h"
#include "Shell/SplashScreen.h"

#include "Bundle/NSBundleRef.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Preferences/PR_Preferences.h"
#include "QtCommandRouting.h"
#include "QtResponderChain.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWhatsThis>

namespace {

// An open project whose history can undo but not redo.
class CommandsDocument : public NamedDocument, public NSResponder {
public:
    CommandsDocument() : NamedDocument(QStringLiteral("Walk Cycle"))
    {
        // Each handler only counts its calls, so a test can tell that an action reached this
        // document rather than some other responder.
        addAction("undo:", [this](NSValidatedUserInterfaceItem*) { ++undos; });
        addAction("redo:", [this](NSValidatedUserInterfaceItem*) { ++redos; });
    }
    bool respondsToValidation() const override { return true; }
    // Only undo: validates as enabled, which is why every row with a project expects undo "on" and
    // redo "off".
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override { return item->action() == "undo:"; }
    int undos = 0;
    int redos = 0;
};

class ApplicationCommands : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        launch();
        document = new CommandsDocument;
    }
    void TearDown() override
    {
        // The app leaves full screen and drops its current document before release() runs, so
        // nothing the app holds still points at the document once it may be freed.
        app->goNormal();
        app->setCurrentDocument(nullptr);
        document->release();
        ShellFixture::TearDown();
    }
    // Validates an item of the action as the menus do: enabled, and its check
    // mark ("-" when the item shows none).
    std::string validated(const char* action)
    {
        QAction item;
        QtAction_setSelector(&item, action);
        const bool enabled = QtAction_validate(&item);
        // Result format: "on" or "off" for enabled, then "+" when checked, "_" when checkable but
        // unchecked, and nothing when the item is not checkable. For example, a disabled,
        // unchecked mode item reads "off_".
        return std::string(enabled ? "on" : "off") + (item.isCheckable() ? (item.isChecked() ? "+" : "_") : "");
    }

    CommandsDocument* document = nullptr;
};

} // namespace

TEST_F(ApplicationCommands, EnablingFollowsTheDocumentTheModeAndFullScreen)
{
    // The order of these actions is the column order of every row's expected vector below.
    const char* const actions[] = {"onDrawingMode:", "onSceneMode:", "onViewFullscreen:", "onExitFullscreen:",
                                   "undo:",          "redo:",        "orderFrontAboutPanel:", "onShowPreferences:",
                                   "showHelp:",      "activateContextHelpMode:", "onZVQSupport:", "closeCurrentDocument:"};
    // Reading the drawing-mode full-screen row: both mode items are disabled, and drawing keeps
    // its "+" mark. Enter full screen is enabled and checked, and exit full screen becomes
    // enabled. In normal screen the exit item is "off".
    struct Row {
        const char* mode;  // null: no project (and so no full screen)
        bool fullScreen;
        std::vector<std::string> expected;
    } const rows[] = {
        {nullptr, false, {"off_", "off_", "off", "off", "off", "off", "on", "on", "on", "on", "on", "off"}},
        {"DrawingMode", false, {"on+", "on_", "on_", "off", "on", "off", "on", "on", "on", "on", "on", "on"}},
        {"DrawingMode", true, {"off+", "off_", "on+", "on", "on", "off", "on", "on", "on", "on", "on", "on"}},
        // The scene windows take full screen too.
        {"ScenePlanningMode", false, {"on_", "on+", "on_", "off", "on", "off", "on", "on", "on", "on", "on", "on"}},
        {"ScenePlanningMode", true, {"off_", "off+", "on+", "on", "on", "off", "on", "on", "on", "on", "on", "on"}},
    };
    // The full-screen item's mark lives on one item across the rows.
    QAction fullScreenItem;
    QtAction_setSelector(&fullScreenItem, "onViewFullscreen:");
    for (const Row& row : rows) {
        // Each row starts from normal screen. The document is attached only for rows with a mode,
        // and the no-project row runs first, before any row has attached it.
        app->goNormal();
        if (row.mode) {
            app->setCurrentDocument(document);
            app->activateModeNamed(row.mode);
        }
        if (row.fullScreen)
            app->goFullScreen();
        std::vector<std::string> got;
        for (const char* action : actions) {
            // This action is validated on fullScreenItem instead of through validated(), which
            // would build a fresh QAction for each call.
            if (std::string(action) == "onViewFullscreen:") {
                const bool enabled = QtAction_validate(&fullScreenItem);
                got.push_back(std::string(enabled ? "on" : "off") +
                              (fullScreenItem.isCheckable() ? (fullScreenItem.isChecked() ? "+" : "_") : ""));
            } else {
                got.push_back(validated(action));
            }
        }
        // The failure message names the row, e.g. "DrawingMode full", since the vectors alone
        // don't show which row failed.
        EXPECT_EQ(got, row.expected) << (row.mode ? row.mode : "no project") << (row.fullScreen ? " full" : "");
    }
}

TEST_F(ApplicationCommands, ChoosingTheActiveModePostsNothingAndUndoGoesToTheDocument)
{
    app->setCurrentDocument(document);
    app->activateModeNamed("DrawingMode");
    int posted = 0;
    const auto observer = NSNotificationCenterRef::defaultCenter().addObserver(
        nullptr, [&](const NSNotification&) { ++posted; }, "KivoModeWillSetNotification");
    // Choosing the mode that is already active posts no KivoModeWillSetNotification. Switching to
    // scene mode posts exactly one and makes ScenePlanningMode active.
    app->performAction("onDrawingMode:", nullptr);
    EXPECT_EQ(posted, 0);
    app->performAction("onSceneMode:", nullptr);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(app->activeModeName(), "ScenePlanningMode");
    NSNotificationCenterRef::defaultCenter().removeObserver(observer);

    // Both actions reach the document even though its validation disables redo:, so performAction
    // is expected to dispatch without consulting validation.
    app->performAction("undo:", nullptr);
    app->performAction("redo:", nullptr);
    EXPECT_EQ(document->undos, 1);
    EXPECT_EQ(document->redos, 1);
}

TEST_F(ApplicationCommands, HelpAndWebLinksOpenThroughTheWorkspace)
{
    // Cleared first so that only the help page opened by this test is counted.
    openedFiles.clear();
    app->performAction("showHelp:", nullptr);
    ASSERT_EQ(openedFiles.size(), 1u);
    EXPECT_EQ(openedFiles[0].filename(), "kivohelp.htm");
    EXPECT_EQ(openedFiles[0].parent_path().filename(), "Quenlo Help");
    // The path must name a real file in the bundle, not just have the expected name.
    EXPECT_TRUE(std::filesystem::is_regular_file(openedFiles[0]));
    // Each of the six web actions must add exactly one https URL to openedURLs. Only the second,
    // from onZVQHomePage:, is compared in full.
    for (const char* action : {"onZVXHomePage:", "onZVQHomePage:", "onZVQSupport:", "onZVQStore:", "onZVQTheater:",
                               "onZVQMembers:"})
        app->performAction(action, nullptr);
    ASSERT_EQ(openedURLs.size(), 6u);
    for (const std::string& url : openedURLs)
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_EQ(openedURLs[1], "https://quenlo.org/");
}

TEST_F(ApplicationCommands, ThePreferencesCommandStopsPlaybackFirstAndTheEngineCanOpenTheWindow)
{
    // Stands for an engine responder. It records whether the preferences window was already
    // visible when onStop: arrived, which shows that stopping comes before the window opens.
    struct Player : NSResponder {
        Player()
        {
            addAction("onStop:", [this](NSValidatedUserInterfaceItem*) {
                visibleWhenStopped = PreferencesController::sharedPreferencesController()->isVisible();
                ++stops;
            });
        }
        int stops = 0;
        bool visibleWhenStopped = true;
    };
    auto* player = new Player;
    // Registered in the engine part of the responder chain so that the preferences command can
    // reach its onStop:.
    QtResponderChain_addEngineResponder(player);
    app->performAction("onShowPreferences:", nullptr);
    EXPECT_EQ(player->stops, 1);
    EXPECT_FALSE(player->visibleWhenStopped);
    EXPECT_TRUE(PreferencesController::sharedPreferencesController()->isVisible());
    QtResponderChain_removeEngineResponder(player);
    player->release();
    PreferencesController::sharedPreferencesController()->hide();
    // The engine-side way in: ShowDialog returns true and shows the hidden window again.
    EXPECT_TRUE(PR_Preferences::Instance().ShowDialog());
    EXPECT_TRUE(PreferencesController::sharedPreferencesController()->isVisible());
    PreferencesController::releaseShared();
}

// Context help.

TEST_F(ApplicationCommands, ContextHelpTakesTheFirstTagBelowMinusOneOutwards)
{
    // A three-level chain, outer > inner > control, where each case sets tags on each level to
    // check how the help key is chosen.
    QWidget outer;
    auto* inner = new QWidget(&outer);
    auto* control = new QPushButton(inner);
    struct Case {
        std::optional<int> outerTag, innerTag, controlHelpTag, controlTag;
        std::optional<std::string> key;
    } const cases[] = {
        {std::nullopt, std::nullopt, -7, std::nullopt, "h-7"},
        {std::nullopt, -3, -1, std::nullopt, "h-3"},
        {-12, std::nullopt, std::nullopt, 5, "h-12"},
        {-12, -4, std::nullopt, -1, "h-4"},
        {-1, 0, -1, 7, std::nullopt},
    };
    // Case traces: in the second case the control's -1 is skipped and inner's -3 gives "h-3". In
    // the fourth, the control's tag -1 is skipped and inner's -4 wins before outer's -12. In the
    // last, no value is below -1, so there is no key.
    for (const Case& c : cases) {
        // Every property is set on every case; an empty QVariant clears a value left over from the
        // case before.
        outer.setProperty("tag", c.outerTag ? QVariant(*c.outerTag) : QVariant());
        inner->setProperty("tag", c.innerTag ? QVariant(*c.innerTag) : QVariant());
        control->setProperty("contextHelpTag", c.controlHelpTag ? QVariant(*c.controlHelpTag) : QVariant());
        control->setProperty("tag", c.controlTag ? QVariant(*c.controlTag) : QVariant());
        EXPECT_EQ(KivoHelpManager::helpKeyForObject(control), c.key);
    }
}

TEST_F(ApplicationCommands, AClickInContextHelpModeShowsTheBundlePageOfTheControl)
{
    PreferencesController* prefs = PreferencesController::sharedPreferencesController();
    prefs->showWindow();
    prefs->selectPage(PreferencesController::kShortcuts);
    QTableView* table = prefs->acceleratorTabView()->commandsList();
    std::vector<QString> shown;
    // The presenter collects the HTML instead of showing it, so the test can read the page that
    // was chosen.
    KivoHelpManager::shared().setPresenter([&](const QString& html, QPoint) { shown.push_back(html); });
    KivoHelpManager::install();
    // What the platform sends to the clicked widget in context-help mode.
    QHelpEvent click(QEvent::WhatsThis, QPoint(5, 5), table->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(table->viewport(), &click);
    ASSERT_EQ(shown.size(), 1u);
    // The page shown for the shortcuts list is expected to mention "Home and End".
    EXPECT_TRUE(shown[0].contains("Home and End")) << shown[0].toStdString();
    // The window's Help button enters the mode.
    prefs->onHelp();
    EXPECT_TRUE(KivoHelpManager::shared().inContextHelpMode());
    // Cleanup reverses the setup: leave the help mode, drop the capturing presenter, and remove
    // the shared manager from the application's event filters that install() used.
    QWhatsThis::leaveWhatsThisMode();
    KivoHelpManager::shared().setPresenter({});
    qApp->removeEventFilter(&KivoHelpManager::shared());
    PreferencesController::releaseShared();
}

// Every control of the shell's dialogs and windows leads to a help page of
// the bundle, and the controls with a page of their own show that one.
TEST_F(ApplicationCommands, EveryControlOfTheDialogsAndWindowsHasAHelpPage)
{
    NewAnimationSetDialogController newProject;
    DocumentProperties properties;
    auto integer = IntegerDialogController::newWithTitle("Frame", "Go to frame:", 1, 1, 10);
    OffModeWindow offMode;
    PreferencesController* prefs = PreferencesController::sharedPreferencesController();
    AboutController* about = AboutController::sharedAboutBox();
    const std::pair<const char*, QWidget*> windows[] = {
        {"new project", &newProject}, {"properties", &properties}, {"integer", integer.get()},
        {"off mode", &offMode},       {"preferences", prefs},      {"about", about},
    };
    for (const auto& [name, window] : windows) {
        // The window itself is prepended because findChildren returns only its descendants.
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* widget : widgets) {
            if (widget->window() != window)
                continue;  // a menu or a popup list of its own
            // On failure the message names the window, the widget's class and object name, and the
            // key found, or "none".
            EXPECT_TRUE(KivoHelpManager::contextHelpForObject(widget).has_value())
                << name << ": " << widget->metaObject()->className() << " " << widget->objectName().toStdString()
                << " key " << KivoHelpManager::helpKeyForObject(widget).value_or("none");
        }
    }
    // Two controls may share a page: the camera height field and keepAspectRatio both expect
    // "h-86".
    const std::pair<QWidget*, const char*> ownPages[] = {
        {newProject.nameField(), "h-81"},
        {newProject.findChild<QWidget*>("chooseProjectFolderButton"), "h-82"},
        {newProject.okButton(), "h-80"},
        {properties.frameRateField(), "h-85"},
        {properties.cameraHeightField(), "h-86"},
        {properties.findChild<QWidget*>("keepAspectRatio"), "h-86"},
        {properties.okButton(), "h-84"},
    };
    for (const auto& [control, key] : ownPages) {
        // findChild returns null when no child has that name, so a null control stops the test
        // before it is used.
        ASSERT_NE(control, nullptr) << key;
        EXPECT_EQ(KivoHelpManager::helpKeyForObject(control), key);
    }
    PreferencesController::releaseShared();
}

// The colour panel carries the program's title, not the toolkit's.
TEST_F(ApplicationCommands, TheColourPanelIsTitledFromTheStringTable)
{
    EXPECT_EQ(SharedColorPanel_dialog()->windowTitle().toStdString(), NSBundle_localizedString("ColorPicker"));
    // Rules out a pass where the title and the lookup are both just the key itself.
    EXPECT_NE(NSBundle_localizedString("ColorPicker"), "ColorPicker");
}

// The about box and the splash.

TEST_F(ApplicationCommands, TheAboutBoxShowsTheVersionAndItsCreditsRiseOnlyOnTheirTab)
{
    app->performAction("orderFrontAboutPanel:", nullptr);
    AboutController* about = AboutController::sharedAboutBox();
    ASSERT_TRUE(about->isVisible());
    EXPECT_EQ(about->versionField()->text(), "Version:0.1.0");
    EXPECT_EQ(about->productNameField()->text(), "Quenlo");
    // The credits timer is expected to run only while the box is visible and its first tab is
    // current.
    EXPECT_TRUE(about->credits()->timerRuns());
    about->tabControl()->setCurrentIndex(1);
    EXPECT_FALSE(about->credits()->timerRuns());
    about->tabControl()->setCurrentIndex(0);
    EXPECT_TRUE(about->credits()->timerRuns());
    about->hide();
    EXPECT_FALSE(about->credits()->timerRuns());

    CreditsView* credits = about->credits();
    // The image is 300 pixels tall, which sets the scroll range below.
    credits->setImage(QImage(40, 300, QImage::Format_ARGB32));
    credits->resetPosition();
    std::vector<float> positions{credits->position()};
    for (int tick = 0; tick < 301; ++tick) {
        credits->onTimer();
        positions.push_back(credits->position());
    }
    for (int i = 0; i <= 300; ++i)
        EXPECT_EQ(positions[static_cast<std::size_t>(i)], 300.0f - static_cast<float>(i));
    EXPECT_EQ(positions.back(), 300.0f);
    delete about;
}

TEST_F(ApplicationCommands, TheSplashHasTheImagesSizeIsCentredAndGoesHalfASecondAfterLaunching)
{
    // The QPointer becomes null once the splash is destroyed, which is how the test sees it go.
    QPointer<SplashScreen> splash = new SplashScreen;
    splash->showSplashImage(QImage(120, 80, QImage::Format_ARGB32));
    ASSERT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(120, 80));
    EXPECT_EQ(splash->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::qWait(700);
    // Waiting 700 ms shows that the splash is not removed by time alone while launching is
    // unfinished.
    ASSERT_FALSE(splash.isNull());  // launching has not finished
    QElapsedTimer clock;
    clock.start();
    NSNotificationCenterRef::defaultCenter().postNotificationName("NSApplicationDidFinishLaunchingNotification");
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 3000);
    // The launch notification starts the removal, which must take at least 480 ms, a little under
    // half a second.
    EXPECT_GE(clock.elapsed(), 480);
}
