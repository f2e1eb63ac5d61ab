// The project as a document: the single-document rule, the close and quit
// questions, the open rules, undo and redo items, and the announcements.

#include "support/ShellFixture.h"

#include "Shell/CCorvaneDoc.h"
#include "Shell/ProjectDocumentController.h"
#include "Shell/RecentDocuments.h"
#include "Shell/TerminationSignals.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Commands/UT_Command.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Files/CFileException.h"
#include "Document/CCorvaneDocImp.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Project/CAnimationSetObj.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Shell/UT_ShellHooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QThread>
#include <QWindow>

#include <csignal>
#include <sys/resource.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so a test can compare an archive before and after an action
// and tell whether it was rewritten.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Menu item for validation: validators and performAction dispatch on its action string, and
// whatever title a validator sets is kept so a test can read it back, as with "Undo Move".
class Item final : public NSValidatedUserInterfaceItem {
public:
    explicit Item(std::string action) : m_action(std::move(action)) {}
    std::string action() const override { return m_action; }
    int tag() const override { return 0; }
    // The optional is built from a plain string, so it always holds a value, an empty one until a
    // validator calls setTitle; comparing it with "Undo" therefore shows that validation set the
    // title.
    std::optional<std::string> title() const override { return m_title; }
    bool setTitle(const std::string& title) override
    {
        m_title = title;
        return true;
    }

private:
    std::string m_action;
    std::string m_title;
};

// Execute changes nothing and hands back another NothingCommand, so the history has a command to
// run on undo and redo without touching the project; only the label given to Record is seen by the
// tests.
class NothingCommand final : public UT_Command {
public:
    std::unique_ptr<UT_Command> Execute() override { return std::make_unique<NothingCommand>(); }
};

class ProjectDocuments : public ShellFixture {
protected:
    // Every persistent type group is registered before the shell fixture is set up and launched;
    // the panel presenter, save panel runner and observers installed afterwards are undone in
    // TearDown.
    void SetUp() override
    {
        Foundation_RegisterPersistentTypes();
        Bitmaps_RegisterPersistentTypes();
        Graphics_RegisterPersistentTypes();
        DragDrop_RegisterPersistentTypes();
        AnimationSet_RegisterPersistentTypes();
        ShellFixture::SetUp();
        launch();
        // Scripted answers in place of the panels.
        m_previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            // Each panel shown is logged by its message, then answered from the front of answers;
            // for the close question 1 is Save, 0 Don't Save and -1 Cancel. With the queue empty
            // the answer is 1, so an unscripted close question saves.
            alerts.push_back(request.message);
            // A real panel runs the event loop while it waits.
            for (int i = 0; loopDuringAlerts && i < 5; ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(20);
            }
            if (answers.empty())
                return 1;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The new-project dialog answers with newProjectPath; leaving it empty acts as a cancelled
        // dialog, which SingleDocumentRule relies on.
        controller()->setNewProjectDialog([this]() -> std::optional<std::string> { return newProjectPath; });
        // The save panel ignores its arguments and answers savePanelPath, so Save As writes where
        // the test chose.
        m_previousSavePanel =
            CCorvaneDoc::setSavePanelRunner([this](const std::string&, const std::string&, CCorvaneDoc&) {
                return savePanelPath;
            });
        // Born and die notifications append B and D, so announcements spells their order; one
        // project created and closed gives "BD".
        NSNotificationCenterRef::defaultCenter().addObserver(
            this, [this](const NSNotification&) { announcements += "B"; }, "DocumentDidBornNotification");
        NSNotificationCenterRef::defaultCenter().addObserver(
            this, [this](const NSNotification&) { announcements += "D"; }, "DocumentDidDieNotification");
    }

    // Observers are removed first so no notification from the shell's teardown reaches this
    // fixture; then the hooks swapped in SetUp are put back before the shell itself is torn down.
    void TearDown() override
    {
        NSNotificationCenterRef::defaultCenter().removeObserver(this);
        CCorvaneDoc::setSavePanelRunner(m_previousSavePanel);
        MessagePanel_SetPresenter(m_previousPresenter);
        ShellFixture::TearDown();
    }

    ProjectDocumentController* controller() const { return app->documentController(); }

    // A saved project in the scratch folder, closed again.
    std::string makeProject(const std::string& name, int32_t rate)
    {
        // Creating writes the project at newProjectPath at once; the settings, 500 by 375 at the
        // given rate, are then saved and the project closed, so makeProject("A", 10) returns
        // scratch/A.zvpd holding A.zvp, ready to open.
        newProjectPath = m_scratch / (name + ".zvpd");
        CCorvaneDoc* doc = controller()->newDocument();
        EXPECT_NE(doc, nullptr);
        CCorvaneDocImp_SetProjectSettings(doc->docImp(), 500, 375, rate);
        EXPECT_TRUE(doc->saveDocument());
        EXPECT_TRUE(controller()->closeCurrentDocument());
        return *newProjectPath;
    }

    // Only the rate is wanted; a null document is passed on as a null implementation, and width
    // and height are read and dropped.
    static int32_t rateOf(CCorvaneDoc* doc)
    {
        int32_t width = 0, height = 0, rate = 0;
        CCorvaneDocImp_GetProjectSettings(doc ? doc->docImp() : nullptr, &width, &height, &rate);
        return rate;
    }

    // Scripted panel answers, consumed front first, one per panel shown.
    std::deque<int> answers;
    // Message of each panel shown, in order; tests clear it before the step they check.
    std::vector<std::string> alerts;
    bool loopDuringAlerts = false;
    std::optional<std::string> newProjectPath;
    std::optional<std::string> savePanelPath;
    std::string announcements;

private:
    // Hooks that were in place before SetUp, restored by TearDown.
    MessagePanelPresenter m_previousPresenter;
    CCorvaneDoc::SavePanelRunner m_previousSavePanel;
};

// A new project is on disk before newDocument returns, as the folder with an archive of the same
// stem inside; drawing mode is only expected after events are processed, and closing returns to
// OffMode with one born and one die announced.
TEST_F(ProjectDocuments, NewProjectIsWrittenAtOnceAndEntersDrawingMode)
{
    newProjectPath = m_scratch / "Walk Cycle.zvpd";
    CCorvaneDoc* doc = controller()->newDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(fs::exists(m_scratch / "Walk Cycle.zvpd/Walk Cycle.zvp"));
    EXPECT_EQ(doc->displayName().toStdString(), "Walk Cycle.zvpd");
    EXPECT_EQ(CCorvaneApp_currentDocument(), doc);
    EXPECT_EQ(UT_Shell_currentDocument(), doc);
    QCoreApplication::processEvents();
    EXPECT_EQ(app->activeModeName(), "DrawingMode");
    EXPECT_TRUE(controller()->closeCurrentDocument());
    EXPECT_EQ(app->activeModeName(), "OffMode");
    EXPECT_EQ(CCorvaneApp_currentDocument(), nullptr);
    EXPECT_EQ(announcements, "BD");
}

TEST_F(ProjectDocuments, ThePlayCommandsPlayTheOpenProjectWithTheModesFlags)
{
    // The player records one label per play: "planned" when scene planning is set, else "scene",
    // with " movie" added for the whole movie; so in DrawingMode the movie item gives "planned
    // movie" while the scene item follows the mode.
    std::vector<std::string> played;
    CCorvaneDocImp* playedDocument = nullptr;
    const CCorvaneAppDocumentPlayer previous =
        CCorvaneApp_setDocumentPlayer([&](CCorvaneDocImp* document, bool scenePlanning, bool wholeMovie) {
            playedDocument = document;
            played.push_back(std::string(scenePlanning ? "planned" : "scene") + (wholeMovie ? " movie" : ""));
        });
    Item scene("onPlayScene:");
    Item movie("onPlayMovie:");
    // With no project both play items are disabled.
    EXPECT_FALSE(app->validateUserInterfaceItem(&scene)) << "no project";
    EXPECT_FALSE(app->validateUserInterfaceItem(&movie)) << "no project";

    newProjectPath = m_scratch / "Play.zvpd";
    CCorvaneDoc* doc = controller()->newDocument();
    ASSERT_NE(doc, nullptr);
    QCoreApplication::processEvents();
    struct Case {
        const char* mode;
        Item* item;
        const char* expected;
    };
    for (const Case& k : {Case{"DrawingMode", &scene, "scene"}, Case{"DrawingMode", &movie, "planned movie"},
                          Case{"ScenePlanningMode", &scene, "planned"},
                          Case{"ScenePlanningMode", &movie, "planned movie"}}) {
        // The mode is switched only when it differs, since the cases go DrawingMode twice, then
        // ScenePlanningMode twice.
        if (app->activeModeName() != k.mode)
            app->activateModeNamed(k.mode);
        EXPECT_TRUE(app->validateUserInterfaceItem(k.item)) << k.mode << " " << k.item->action();
        // Cleared per case so each case must cause exactly one play, of the open project's
        // implementation.
        played.clear();
        playedDocument = nullptr;
        app->performAction(k.item->action(), k.item);
        EXPECT_EQ(played, std::vector<std::string>{k.expected}) << k.mode << " " << k.item->action();
        EXPECT_EQ(playedDocument, doc->docImp());
    }
    EXPECT_TRUE(controller()->closeCurrentDocument());
    // The previous player is put back so later tests play as before.
    CCorvaneApp_setDocumentPlayer(previous);
}

TEST_F(ProjectDocuments, SingleDocumentRule)
{
    // Both projects are saved, at rates 10 and 20, and A's archive bytes are kept as the baseline
    // each case must leave or restore.
    const std::string a = makeProject("A", 10);
    const std::string b = makeProject("B", 20);
    const std::string archiveA = Bytes(a + "/A.zvp");

    struct Case {
        const char* name;
        bool edit;
        std::deque<int> answers; // the close question: 1 Save, 0 Don't Save, -1 Cancel
        bool opensB;
        bool aSaved;
    };
    // Each case opens A, edits it or not (rate 10 to 11), then opens B: only an edited A asks;
    // Cancel keeps A open with its edit, Don't Save opens B and leaves A's archive alone, and Save
    // rewrites A before B opens.
    const Case cases[] = {
        {"unchanged", false, {}, true, false},
        {"cancel", true, {-1}, false, false},
        {"don't save", true, {0}, true, false},
        {"save", true, {1}, true, true},
    };
    for (const Case& c : cases) {
        CCorvaneDoc* first = controller()->openDocument(a);
        ASSERT_NE(first, nullptr) << c.name;
        ASSERT_EQ(rateOf(first), 10) << c.name;
        if (c.edit)
            CCorvaneDocImp_SetProjectSettings(first->docImp(), 500, 375, 10 + 1);
        answers = c.answers;
        alerts.clear();
        CCorvaneDoc* result = controller()->openDocument(b);
        EXPECT_EQ(alerts.size(), c.edit ? 1u : 0u) << c.name;
        if (c.opensB) {
            EXPECT_NE(result, nullptr) << c.name;
            EXPECT_EQ(rateOf(result), 20) << c.name;
        } else {
            EXPECT_EQ(result, first) << c.name;
            EXPECT_EQ(rateOf(result), 11) << c.name;
        }
        if (c.aSaved) {
            EXPECT_NE(Bytes(a + "/A.zvp"), archiveA) << c.name;
            // Back to the project as it was, for the next case.
            controller()->openDocument(a);
            // B is current and unedited here, so A reopens without a question; saving it at rate
            // 10 lets the next case start from the original rate.
            CCorvaneDocImp_SetProjectSettings(controller()->currentDocument()->docImp(), 500, 375, 10);
            controller()->currentDocument()->saveDocument();
        } else {
            EXPECT_EQ(Bytes(a + "/A.zvp"), archiveA) << c.name;
        }
        // Don't Save is needed after the cancel case, where A is still current and edited;
        // elsewhere no question is asked and the next case replaces the answer.
        answers = {0};
        EXPECT_TRUE(controller()->closeCurrentDocument()) << c.name;
    }
    // A cancelled or refused new-project dialog changes nothing.
    CCorvaneDoc* open = controller()->openDocument(a);
    // With no path the dialog counts as cancelled, and newDocument returns the project already
    // open instead of closing it.
    newProjectPath.reset();
    EXPECT_EQ(controller()->newDocument(), open);
    EXPECT_EQ(controller()->currentDocument(), open);
}

TEST_F(ProjectDocuments, QuitReviewsTheOpenProject)
{
    const std::string a = makeProject("A", 10);
    const std::string archive = Bytes(a + "/A.zvp");
    CCorvaneDoc* doc = controller()->openDocument(a);
    ASSERT_NE(doc, nullptr);
    // The edit to 640 by 480 at 24 marks the project edited, which enables the Save item.
    CCorvaneDocImp_SetProjectSettings(doc->docImp(), 640, 480, 24);
    Item save("saveDocument:");
    EXPECT_TRUE(doc->validateUserInterfaceItem(&save));

    // Cancel stops the quit and keeps the project, with nothing written to disk.
    answers = {-1};
    EXPECT_FALSE(controller()->reviewBeforeQuit());
    EXPECT_EQ(controller()->currentDocument(), doc);
    EXPECT_EQ(Bytes(a + "/A.zvp"), archive);

    // Don't Save lets the quit go on and closes the project without writing.
    answers = {0};
    EXPECT_TRUE(controller()->reviewBeforeQuit());
    EXPECT_EQ(controller()->currentDocument(), nullptr);
    EXPECT_EQ(Bytes(a + "/A.zvp"), archive);

    doc = controller()->openDocument(a);
    CCorvaneDocImp_SetProjectSettings(doc->docImp(), 640, 480, 24);
    // Save writes the edit before closing, so reopening reads rate 24.
    answers = {1};
    EXPECT_TRUE(controller()->reviewBeforeQuit());
    EXPECT_EQ(rateOf(controller()->openDocument(a)), 24);
}

// SIGTERM asks as File > Quit does; Cancel keeps the program and the
// project, and a signal that comes while a dialog runs waits for it.
TEST_F(ProjectDocuments, TerminationSignalAsksAndCancelKeepsTheProject)
{
    const std::string a = makeProject("A", 10);
    CCorvaneDoc* doc = controller()->openDocument(a);
    ASSERT_NE(doc, nullptr);
    CCorvaneDocImp_SetProjectSettings(doc->docImp(), 640, 480, 24);
    // From here SIGTERM is handled through the shell instead of ending the process, which the
    // raise below depends on.
    TerminationSignals termination;

    // While a modal loop is simulated the signal's question must wait: twenty rounds of events
    // show no alert.
    ZVApplication::shared()->simulateEnteringModalMode();
    answers = {-1};
    alerts.clear();
    ::raise(SIGTERM);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.empty());
    ZVApplication::shared()->simulateExitingModalMode();
    // After the modal loop ends, events are pumped for up to 40 rounds of roughly 30 ms until the
    // question appears; it is answered Cancel, so the project stays current and edited.
    for (int i = 0; i < 40 && alerts.empty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(controller()->currentDocument(), doc);
    EXPECT_TRUE(doc->isDocumentEdited());
}

TEST_F(ProjectDocuments, ClosingTheLastMainWindowAsksFirst)
{
    const std::string a = makeProject("A", 10);
    CCorvaneDoc* doc = controller()->openDocument(a);
    ASSERT_NE(doc, nullptr);
    CCorvaneDocImp_SetProjectSettings(doc->docImp(), 640, 480, 24);
    // The first visible main window found is kept and every other main window hidden, so closing
    // it is closing the last window.
    QMainWindow* last = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible())
            last = last ? last : window;
    }
    ASSERT_NE(last, nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != last && qobject_cast<QMainWindow*>(widget))
            widget->hide();
    }
    // The window system's close request, as the application hands it to
    // its delegate first.
    answers = {-1};
    // Cancel answers the close question.
    alerts.clear();
    // A new QCloseEvent starts accepted, so finding it not accepted shows the application's
    // preprocessing refused the close; true from preprocessEvent means the application handled the
    // event itself.
    QCloseEvent close;
    EXPECT_TRUE(app->preprocessEvent(last->windowHandle(), &close));
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(controller()->currentDocument(), doc);
}

TEST_F(ProjectDocuments, RevertReopensTheSavedProjectWithoutAsking)
{
    const std::string a = makeProject("A", 10);
    CCorvaneDoc* doc = controller()->openDocument(a);
    ASSERT_NE(doc, nullptr);
    CCorvaneDocImp_SetProjectSettings(doc->docImp(), 640, 480, 24);
    // Revert reads the saved project back without a question, even though the project is edited.
    EXPECT_TRUE(doc->revertToSaved());
    EXPECT_FALSE(doc->isDocumentEdited());
    alerts.clear();
    // Events are processed so any queued question would have shown before alerts is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.empty());
    ASSERT_NE(controller()->currentDocument(), nullptr);
    EXPECT_EQ(rateOf(controller()->currentDocument()), 10);
}

TEST_F(ProjectDocuments, OpenRules)
{
    const std::string a = makeProject("Walk", 10);
    // A drawing file inside a scene folder of the project; its content does not matter, it only
    // has to exist.
    fs::create_directories(a + "/Scene-1/Drawing");
    const std::string drawing = a + "/Scene-1/Drawing/Ink.zvd";
    std::ofstream(drawing) << "x";
    struct Case {
        std::string path;
        bool opens;
    };
    // The folder, the folder with a trailing slash, its archive or a drawing inside all open the
    // same project, whose fileName is the folder; the extension is matched by case, so .ZVP is
    // refused, as is a missing folder.
    const Case cases[] = {
        {a, true},
        {a + "/", true},
        {a + "/Walk.zvp", true},
        {a + "/Walk.ZVP", false},
        {drawing, true},
        {m_scratch / "missing.zvpd", false},
    };
    for (const Case& c : cases) {
        CCorvaneDoc* doc = controller()->openDocument(c.path);
        EXPECT_EQ(doc != nullptr, c.opens) << c.path;
        if (doc) {
            EXPECT_EQ(doc->fileName().toStdString(), a) << c.path;
            EXPECT_TRUE(controller()->closeCurrentDocument());
        } else {
            // A failed open leaves no project and does not enter drawing mode.
            QCoreApplication::processEvents();
            EXPECT_EQ(app->activeModeName(), "OffMode") << c.path;
            EXPECT_EQ(gCurrentAnimationSet, nullptr) << c.path;
        }
    }
}

// A damaged archive is refused with one plain alert that names the project,
// and the folder keeps every byte it had.
TEST_F(ProjectDocuments, DamagedArchiveIsRefusedWithAnAlertAndLeftAsItWas)
{
    const std::string folder = makeProject("Broken", 12);
    const std::string archive = folder + "/Broken.zvp";
    const std::string whole = Bytes(archive);
    // The cuts below need an archive longer than their pieces: half of it, and its first 16 bytes.
    ASSERT_GT(whole.size(), 64u);
    // The drawing-mode request of the document being opened must wait
    // through the alert's event loop.
    loopDuringAlerts = true;
    // Three damages: cut to half, every byte 0xff at the same length, and the first 16 bytes kept
    // with 200 bytes of 0x7f after them.
    const std::string damages[] = {whole.substr(0, whole.size() / 2), std::string(whole.size(), '\xff'),
                                   whole.substr(0, 16) + std::string(200, '\x7f')};
    for (const std::string& damaged : damages) {
        std::ofstream(archive, std::ios::binary | std::ios::trunc) << damaged;
        alerts.clear();
        // Each open fails with exactly one alert naming the folder, the damaged bytes are not
        // rewritten, and after events are processed no drawing mode or animation set is left
        // behind.
        EXPECT_EQ(controller()->openDocument(folder), nullptr);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_NE(alerts[0].find(folder), std::string::npos) << alerts[0];
        EXPECT_EQ(Bytes(archive), damaged);
        QCoreApplication::processEvents();
        EXPECT_EQ(app->activeModeName(), "OffMode");
        EXPECT_EQ(gCurrentAnimationSet, nullptr);
    }
    // Put back, it opens again.
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << whole;
    // With the original bytes back the project opens, so the refusals came from the archive alone.
    EXPECT_NE(controller()->openDocument(folder), nullptr);
}

// Opened, created and saved-as projects are remembered newest first, once
// each, for the open panel; vanished ones are not offered.
TEST_F(ProjectDocuments, RecentProjectsNewestFirst)
{
    const std::string a = makeProject("A", 10);
    const std::string b = makeProject("B", 10);
    // Creating A, then B, lists B first.
    EXPECT_EQ(RecentDocuments_paths(), (std::vector<std::string>{b, a}));
    // Opening A through its archive records the folder and moves A ahead of B; Save As to C, with
    // .zvpd added to the panel's path, puts C first, giving c, a, b.
    ASSERT_NE(controller()->openDocument(a + "/A.zvp"), nullptr);
    savePanelPath = m_scratch / "C";
    ASSERT_TRUE(controller()->currentDocument()->saveDocumentAs());
    const std::string c = m_scratch / "C.zvpd";
    EXPECT_EQ(RecentDocuments_paths(), (std::vector<std::string>{c, a, b}));
    EXPECT_TRUE(controller()->closeCurrentDocument());
    // Once B's folder is gone it is no longer offered.
    fs::remove_all(b);
    EXPECT_EQ(RecentDocuments_paths(), (std::vector<std::string>{c, a}));
    // Twelve more projects, fourteen existing in all, leave the list at ten.
    for (int i = 0; i < 12; ++i)
        makeProject("P" + std::to_string(i), 10);
    EXPECT_EQ(RecentDocuments_paths().size(), 10u);
}

TEST_F(ProjectDocuments, UndoRedoItemsAndAnnouncements)
{
    newProjectPath = m_scratch / "U.zvpd";
    CCorvaneDoc* doc = controller()->newDocument();
    ASSERT_NE(doc, nullptr);
    Item undo("undo:");
    Item redo("redo:");
    // With an empty history Undo is disabled and titled just "Undo".
    EXPECT_FALSE(doc->validateUserInterfaceItem(&undo));
    EXPECT_EQ(undo.title(), "Undo");
    UT_UndoRedoManager* history = doc->docImp()->GetAnimationSet()->GetCommandHistory();
    // Recording under the label Move enables Undo and names it; Redo stays off until the undo.
    history->Record(std::make_unique<NothingCommand>(), "Move");
    EXPECT_TRUE(doc->validateUserInterfaceItem(&undo));
    EXPECT_EQ(undo.title(), "Undo Move");
    EXPECT_FALSE(doc->validateUserInterfaceItem(&redo));
    doc->undo();
    EXPECT_TRUE(doc->validateUserInterfaceItem(&redo));
    EXPECT_EQ(redo.title(), "Redo Move");
    // While a modal loop runs nothing is enabled.
    ZVApplication::shared()->simulateEnteringModalMode();
    EXPECT_FALSE(doc->validateUserInterfaceItem(&redo));
    ZVApplication::shared()->simulateExitingModalMode();

    // Born and die alternate; a die with none outstanding posts nothing.
    EXPECT_EQ(announcements, "B");
    doc->postDieNotification();
    doc->postDieNotification();
    EXPECT_EQ(announcements, "BD");
    // After the die is posted, bornState reads 0.
    EXPECT_EQ(doc->bornState(), 0);
}

// A save that fails is told, reached through the File menu's own actions:
// on Save the project folder was moved away and a file put in its place, on
// Save As the disk is full. The project stays open and edited, the target
// is not made, and no staging folder is left.
TEST_F(ProjectDocuments, FailedSavesThroughTheFileMenuAreTold)
{
    const std::string a = makeProject("A", 10);
    const std::string archive = Bytes(a + "/A.zvp");
    CCorvaneDoc* doc = controller()->openDocument(a);
    ASSERT_NE(doc, nullptr);
    // The edit gives both saves something to write and keeps the project edited when they fail.
    CCorvaneDocImp_SetProjectSettings(doc->docImp(), 500, 375, 24);

    // With the folder renamed away and a plain file at its path, Save meets a path that is not a
    // directory; the alert must name the path and the ENOTDIR text, and the folder is put back
    // afterwards.
    fs::rename(a, a + "-moved");
    std::ofstream(a) << "not a folder";
    alerts.clear();
    Item save("saveDocument:");
    EXPECT_TRUE(ZVApplication::shared()->sendAction("saveDocument:", doc, &save));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(a), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find(CFileException::ErrorText(ENOTDIR)), std::string::npos) << alerts[0];
    EXPECT_TRUE(doc->isDocumentEdited());
    fs::remove(a);
    fs::rename(a + "-moved", a);

    // The panel path has no extension; the target checked is Copy.zvpd.
    savePanelPath = m_scratch / "Copy";
    alerts.clear();
    {
        // Files past a few bytes fail as on a full disk.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Going past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; ignoring it
        // makes the write fail with EFBIG instead. The limit is 16 bytes only around the Save As,
        // and limit and handler are restored in reverse order.
        struct rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
        Item saveAs("saveDocumentAs:");
        ZVApplication::shared()->sendAction("saveDocumentAs:", doc, &saveAs);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previousHandler);
    }
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find(m_scratch / "Copy.zvpd"), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find(CFileException::ErrorText(EFBIG)), std::string::npos) << alerts[0];
    EXPECT_FALSE(fs::exists(m_scratch / "Copy.zvpd"));
    // No entry left in the scratch folder may carry ".saving-" in its name.
    for (const auto& entry : fs::directory_iterator(m_scratch.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
    EXPECT_TRUE(doc->isDocumentEdited());
    // The original archive keeps its bytes, and Don't Save closes without writing.
    EXPECT_EQ(Bytes(a + "/A.zvp"), archive);
    answers = {0};
    EXPECT_TRUE(controller()->closeCurrentDocument());
}

// A dangling link or a link loop among a project's files is no reason to
// refuse the project: it opens, without a word about permissions.
TEST_F(ProjectDocuments, LinksThatLeadNowhereDoNotRefuseTheProject)
{
    const std::string a = makeProject("A", 10);
    fs::create_directories(a + "/Scene-001/Drawing");
    // One link points at a file that does not exist and the other at itself, so following either
    // one fails.
    fs::create_symlink(a + "/Scene-001/Drawing/Gone-1.zvd", a + "/Scene-001/Drawing/Dangling-1.zvd");
    fs::create_symlink(a + "/Scene-001/Drawing/Loop-1.zvd", a + "/Scene-001/Drawing/Loop-1.zvd");
    alerts.clear();
    CCorvaneDoc* doc = controller()->openDocument(a);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(rateOf(doc), 10);
    // The project opens with its saved rate and no alert at all.
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    EXPECT_TRUE(controller()->closeCurrentDocument());
}

} // namespace
