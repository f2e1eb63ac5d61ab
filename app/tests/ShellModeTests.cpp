/*
 * Tests switching the application between its modes. It covers the notifications sent around a
 * switch, the per-mode window states saved on leaving a mode and restored on entering one, the
 * ordered steps of quitting, and the checks on numeric mode requests. DocumentWindowFixture
 * launches the shell, finds the ProjectWindow controller and attaches a named document before each
 * test, then detaches it before the base fixture tears down. Stored settings are dictionaries
 * keyed by mode name and then by window internal name, each holding a "frame" string that
 * StoredFrame reads out.
 */
#include "support/ShellFixture.h"

#include "Shell/ProjectWindow.h"
#include "Shell/ShellAssertion.h"
#include "Shell/WindowStates.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

namespace {

// A frame in its stored text form, four numbers with six decimals each; the tests compare frames
// as this exact text.
const char* const kFrame = "100.000000:200.000000:300.000000:400.000000";

// Returns the frame string stored for the named window in one mode's settings. It returns an empty
// string when the window or its frame is missing, or the frame is not a string.
std::string StoredFrame(const PlistValue::Dictionary& modeSettings, const std::string& name)
{
    const auto found = modeSettings.find(name);
    if (found == modeSettings.end())
        return {};
    const PlistValue* frame = found->second.Find("frame");
    return frame && frame->AsString() ? *frame->AsString() : std::string();
}

// A document window that remembers the frames it was given.
class DocumentWindowFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        launch();
        // Every test here depends on this controller, so a missing one stops the test at once.
        project = app->windowControllerWithInternalName("ProjectWindow");
        ASSERT_NE(project, nullptr);
        app->setCurrentDocument(&document);
    }

    void TearDown() override
    {
        // Detached while the fixture's document still exists, before the base tear-down runs.
        app->setCurrentDocument(nullptr);
        ShellFixture::TearDown();
    }

    NamedDocument document{"Walk Cycle"};
    KivoWindowController* project = nullptr;
};

} // namespace

using Modes = DocumentWindowFixture;

// What observers of the two notifications and the controllers see, in order.
TEST_F(Modes, WillSetSeesTheOldModeDidSetSeesTheNewOneWithStatesRestored)
{
    // A stored drawing-mode frame to restore.
    app->setSettingsForModeNamed({{"ProjectWindow", PlistValue(PlistValue::Dictionary{{"frame", kFrame}, {"visible", "YES"}})}},
                                 "DrawingMode");
    std::vector<std::string> seen;
    NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
    const auto will = center.addObserver(nullptr, [&](const NSNotification& n) {
        // Reading activeModeName inside each handler shows whether the switch had already happened
        // when that notification was sent.
        seen.push_back("will " + *n.userInfo.at("KivoModeKey").AsString() + " in " + app->activeModeName());
    }, "KivoModeWillSetNotification");
    const auto did = center.addObserver(nullptr, [&](const NSNotification& n) {
        // The stored frame is the window's frame, title bar and borders
        // included.
        const QRect frame = project->window()->frameGeometry();
        seen.push_back("did " + *n.userInfo.at("KivoModeKey").AsString() + " in " + app->activeModeName() +
                       (project->document() == &document ? " attached" : " detached") + " width " +
                       std::to_string(frame.width()));
    }, "KivoModeDidSetNotification");

    // Going from OffMode to drawing restores the stored frame, and going on to scene planning
    // keeps the window attached at the same width.
    app->activateModeNamed("DrawingMode");
    app->activateModeNamed("ScenePlanningMode");
    center.removeObserver(will);
    center.removeObserver(did);

    EXPECT_EQ(seen, (std::vector<std::string>{
                        "will DrawingMode in OffMode",
                        "did DrawingMode in DrawingMode attached width 300",
                        "will ScenePlanningMode in DrawingMode",
                        "did ScenePlanningMode in ScenePlanningMode attached width 300",
                    }));
    // The numeric mode for scene planning is 3, the same number the engine requests use below.
    EXPECT_EQ(CCorvaneApp_currentMode(), 3);
    EXPECT_TRUE(project->window()->isVisible());
    EXPECT_EQ(qobject_cast<ProjectWindow*>(project->window())->projectName(), "Walk Cycle");
    // Exactly one main window holds the document after both switches.
    EXPECT_EQ(KivoWindowController::attachedMainWindowCount(), 1);
}

TEST_F(Modes, FrameRoundTripsThroughAModeSwitch)
{
    app->activateModeNamed("DrawingMode");
    // Gives the window a frame in stored form; leaving DrawingMode must write it back unchanged.
    project->adoptNamedState({{"frame", kFrame}});
    app->activateModeNamed("ScenePlanningMode");
    EXPECT_EQ(StoredFrame(app->settingsForModeNamed("DrawingMode"), "ProjectWindow"), kFrame);

    // The window is moved while in scene planning, so the switch back must restore the
    // drawing-mode frame, not keep this one.
    project->window()->setGeometry(10, 10, 500, 500);
    app->activateModeNamed("DrawingMode");
    int width = 0;
    int height = 0;
    MainDisplaySize(width, height);
    // The stored y counts up from the bottom of the display: 200 up plus 400 tall puts the top
    // edge at height - 600, for example 1080 - 600 = 480 on a display 1080 pixels high.
    EXPECT_EQ(project->window()->frameGeometry(), QRect(100, height - 600, 300, 400));
    // [*] is Qt's placeholder for the modified marker in a window title.
    EXPECT_EQ(project->window()->windowTitle(), "Walk Cycle[*]");
}

TEST_F(Modes, TheLaunchSwitchStoresNothingButRestores)
{
    // Start-up ran in the fixture: nothing was written for OffMode (the
    // settings hold only the layouts shipped with the program).
    EXPECT_EQ(app->settings().count("OffMode"), 0u);
    EXPECT_TRUE(app->windowControllerWithInternalName("OffModeWindow")->window()->isVisible());
    // Quitting stores the states of the mode left.
    std::vector<std::string> steps;
    // Records each named step of quitting, in the order it runs.
    app->setStepObserver([&](std::string_view step) { steps.emplace_back(step); });
    app->applicationWillTerminate();
    EXPECT_EQ(steps, (std::vector<std::string>{"activate OffMode", "stop movies", "close document", "unload windows",
                                               "remove observers"}));
    // OffMode's states are written on the way out, so quitting stores the mode being left.
    EXPECT_FALSE(StoredFrame(app->settingsForModeNamed("OffMode"), "OffModeWindow").empty());
    EXPECT_TRUE(app->windowControllers().empty());
    EXPECT_EQ(app->currentDocument(), nullptr);
}

TEST_F(Modes, QuittingInDrawingModeStoresItsStatesBeforeTheDocumentCloses)
{
    app->activateModeNamed("DrawingMode");
    project->adoptNamedState({{"frame", kFrame}});
    std::string frameWhenClosed;
    app->setStepObserver([&](std::string_view step) {
        // Read at the moment the document closes, which proves the drawing-mode frame was saved
        // before closing.
        if (step == "close document")
            frameWhenClosed = StoredFrame(app->settingsForModeNamed("DrawingMode"), "ProjectWindow");
    });
    app->applicationWillTerminate();
    EXPECT_EQ(frameWhenClosed, kFrame);
}

TEST_F(Modes, EngineRequestsAreCheckedAndOffIsRefused)
{
    std::vector<std::string> log;
    // Captures log lines so that refused requests can be counted.
    ShellLog_setSink([&](const std::string& line) { log.push_back(line); });
    struct Case {
        int mode;
        bool withDocument;
        const char* expectedMode; // after the request
        const char* error;        // empty: none
    };
    // Without a document, drawing (1) and scene (3) raise a ShellAssertion and the application
    // stays off. With a document, 0 is refused with a log line, 2 and 7 change nothing without an
    // error, and 1 and 3 switch.
    const Case cases[] = {
        {1, false, "OffMode", "switching to the DRAW mode while there's no document"},
        {3, false, "OffMode", "switching to the SCENE mode while there's no document"},
        {0, true, "OffMode", ""},
        {2, true, "OffMode", ""},
        {7, true, "OffMode", ""},
        {1, true, "DrawingMode", ""},
        {3, true, "ScenePlanningMode", ""},
        {0, true, "ScenePlanningMode", ""},
    };
    for (const Case& c : cases) {
        app->setCurrentDocument(c.withDocument ? &document : nullptr);
        std::string error;
        try {
            // Errors surface as ShellAssertion exceptions, and their message is compared exactly.
            UT_Shell_activateMode(c.mode);
        } catch (const ShellAssertion& failure) {
            error = failure.what();
        }
        EXPECT_EQ(error, c.error) << c.mode;
        EXPECT_EQ(app->activeModeName(), c.expectedMode) << c.mode;
    }
    // Clearing the sink before log goes out of scope keeps the capturing lambda from writing to a
    // dead local.
    ShellLog_setSink({});
    // Only the two requests for the off mode were logged.
    EXPECT_EQ(log, (std::vector<std::string>(2, "mode switch to the OFF mode is not permitted")));
    EXPECT_EQ(UT_Shell_currentMode(), 3);
}

TEST_F(Modes, AnUnknownModeChangesNothing)
{
    // An unknown name throws before any state changes, and the window-controller lookup throws the
    // same way.
    EXPECT_THROW(app->activateModeNamed("PaintMode"), ShellAssertion);
    EXPECT_EQ(app->activeModeName(), "OffMode");
    EXPECT_THROW(app->windowControllersForModeNamed("PaintMode"), ShellAssertion);
}
