// The exposure-sheet window of the program on a new project: its life with
// the document, its drawers, its refresh timer, its scene menu and title,
// on a real X server.

#include "support/NewProjectFixture.h"

#include "CanvasViews/CStaticLightMatrix.h"
#include "CanvasViews/CStaticLightTableView.h"
#include "DopeSheet/DopeSheetViewController.h"
#include "Document/CCorvaneDocImp.h"

#include "CPelmoTable.h"
#include "DopeSheet/Dialogs/ExposureController.h"
#include "TableColumn.h"
#include "ZVMatrix.h"
#include "DopeSheetDrawer.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "QtCommandRouting.h"
#include "QtMainLoop.h"
#include "Shell/Controls/PopupButton.h"
#include "Shell/Preferences/SharedColorPanel.h"
#include "Shell/ZVApplication.h"
#include "Project/CAnimationSetObj.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Scene/CDopeSheetObj.h"
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Commands/UT_UndoRedoManager.h"
#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_SoundElement.h"
#include "Levels/AS_SoundLevel.h"
#include "TableData.h"
#include "PelmoCellData.h"
#include "Composition/AS_CompositionOrder.h"
#include "MMX_SoundEngine.h"
#include "Text/LocalizedText.h"
#include "String/UT_String.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Test double for a validated menu item: it reports itself as a menu item and keeps whatever state
// the sheet sets, so a test can check that state afterwards. setState always accepts the new
// value.
class MenuItem : public NSValidatedUserInterfaceItem {
public:
    explicit MenuItem(std::string action, int tag = 0) : m_action(std::move(action)), m_tag(tag) {}
    std::string action() const override { return m_action; }
    int tag() const override { return m_tag; }
    bool isMenuItem() const override { return true; }
    std::optional<int> state() const override { return m_state; }
    bool setState(int state) override
    {
        m_state = state;
        return true;
    }

private:
    std::string m_action;
    int m_tag;
    int m_state = NSOffState;
};

class DopeSheetWindowTest : public NewProjectFixture {
protected:
    void SetUp() override
    {
        // Registration of the controller runs before the base SetUp opens the new project.
        DopeSheetViewController_register();
        NewProjectFixture::SetUp();
        // When the base fixture has already ended the test in its SetUp, nothing below runs, so
        // sheet and set stay null.
        if (setUpEndedEarly())
            return;
        sheet = dynamic_cast<DopeSheetViewController*>(app->windowControllerWithInternalName("DopeSheetWindow"));
        ASSERT_NE(sheet, nullptr);
        // The window may start hidden. Toggling it on and waiting for exposure lets the tests
        // below send real events to it, such as the context-menu events.
        if (!sheet->isWindowVisible())
            sheet->toggleWindowState(nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet->window()));
        ASSERT_NE(sheet->impl(), nullptr);
        // Every test relies on the sheet showing the fixture's own document. For example,
        // setDocument(doc) calls only re-hand this same document.
        ASSERT_EQ(sheet->document(), doc);
        set = doc->docImp()->GetAnimationSet();
        ASSERT_NE(set, nullptr);
    }

    // The refresh timers the controller keeps running.
    int RunningTimers() const
    {
        // Counts every active QTimer child of the controller, not only refreshTimer(). A second
        // timer left behind, for example after mode switches or a repeated setDocument, shows up
        // as a count of 2.
        int running = 0;
        for (QTimer* timer : sheet->findChildren<QTimer*>())
            running += timer->isActive() ? 1 : 0;
        return running;
    }
    bool ShowsThumbnails() const { return DS_DopeSheetViewImpl_isShowingThumbnails(sheet->impl()) != 0; }
    int RowHeight() const { return sheet->pelmoGrid()->table().rowHeight(); }
    void AddScene(const char* name, int position)
    {
        // Scene ownership passes to the animation set through AddScene. Its default levels are
        // sized 500 by 375.
        auto* scene = new CDopeSheetObj;
        scene->Init(set->NewSceneId(), UT_String(name), set->GetPaletteList());
        scene->CreateDefaultLevels(500, 375);
        set->AddScene(scene, position);
    }
    void SwitchModeTwice()
    {
        // Four activations make two round trips between the two modes, and the loop settles after
        // each so that every switch is fully handled before the next.
        for (const char* mode : {"ScenePlanningMode", "DrawingMode", "ScenePlanningMode", "DrawingMode"}) {
            app->activateModeNamed(mode);
            settle();
        }
    }

    // Both pointers are filled in by SetUp and stay null when it ends early.
    DopeSheetViewController* sheet = nullptr;
    CAnimationSetObj* set = nullptr;
};

TEST_F(DopeSheetWindowTest, AfterTheProjectClosesTheGridIsEmptyAndNothingRuns)
{
    // Thumbnails on, both drawers used: all of it must go with the project.
    sheet->onDopeSheetShowBmp();
    sheet->onHideStaticLigthTable();
    ASSERT_EQ(RunningTimers(), 1);
    EXPECT_GT(sheet->pelmoGrid()->numberOfColumns(), 0);
    // Closing the document must clear the grid to its empty size and plain row height, close both
    // drawers, and destroy the timer.
    app->documentController()->closeCurrentDocument();
    settle();
    EXPECT_EQ(sheet->impl(), nullptr);
    EXPECT_EQ(sheet->pelmoGrid()->numberOfColumns(), 0);
    EXPECT_EQ(sheet->pelmoGrid()->numberOfRows(), DopeSheetViewController::kEmptyGridRows);
    EXPECT_EQ(RowHeight(), DopeSheetViewController::kPlainRowHeight);
    EXPECT_EQ(sheet->listDrawer()->state(), DopeSheetDrawer::kClosed);
    EXPECT_EQ(sheet->lightTableDrawer()->state(), DopeSheetDrawer::kClosed);
    EXPECT_EQ(sheet->refreshTimer(), nullptr);
    EXPECT_EQ(RunningTimers(), 0);
}

TEST_F(DopeSheetWindowTest, TheLightTableDrawerRunsTheTimerWhileThumbnailsAreHidden)
{
    ASSERT_FALSE(ShowsThumbnails());
    EXPECT_EQ(RunningTimers(), 0);
    // Each onHideStaticLigthTable call toggles the light-table drawer. The first call opens it and
    // creates a 1000 ms refresh timer, and the second closes it and destroys the timer, because
    // nothing else needs it while thumbnails are off.
    sheet->onHideStaticLigthTable();
    EXPECT_EQ(sheet->lightTableDrawer()->state(), DopeSheetDrawer::kOpen);
    ASSERT_NE(sheet->refreshTimer(), nullptr);
    EXPECT_EQ(sheet->refreshTimer()->interval(), 1000);
    EXPECT_EQ(RunningTimers(), 1);
    sheet->onHideStaticLigthTable();
    EXPECT_EQ(sheet->refreshTimer(), nullptr);
    // With thumbnails shown, closing the drawer leaves the timer running.
    sheet->onDopeSheetShowBmp();
    // Opening and closing the drawer with thumbnails on must not take away the timer the
    // thumbnails still need.
    sheet->onHideStaticLigthTable();
    sheet->onHideStaticLigthTable();
    EXPECT_EQ(sheet->lightTableDrawer()->state(), DopeSheetDrawer::kClosed);
    EXPECT_EQ(RunningTimers(), 1);
}

TEST_F(DopeSheetWindowTest, TenTicksWhileBusyGiveOneIdleRefresh)
{
    // The program's own loop carries the idle posts.
    QtMainLoop loop;
    // The previous loop is kept so it can be put back at the end. Otherwise later tests would run
    // on this stack-local loop after it is gone.
    MainLoop* previous = MainLoop_current();
    MainLoop_install(&loop);
    int refreshes = 0;
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [&refreshes](const NSNotification&) { ++refreshes; }, DopeSheetViewController::kIdleNotification);
    // Ten ticks in a row post nothing synchronously. The idle refresh is coalesced into one post
    // that only arrives once the loop runs in settle().
    for (int tick = 0; tick < 10; ++tick)
        sheet->onTimeOut();
    EXPECT_EQ(refreshes, 0);
    settle();
    EXPECT_EQ(refreshes, 1);
    // While a modal dialog runs the ticks wait.
    ZVApplication::shared()->simulateEnteringModalMode();
    // During modal mode a tick posts no refresh, so the count stays at 1 even after settling.
    sheet->onTimeOut();
    settle();
    ZVApplication::shared()->simulateExitingModalMode();
    EXPECT_EQ(refreshes, 1);
    // The observer is removed before the lambda's captured counter goes out of scope.
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    MainLoop_install(previous);
}

TEST_F(DopeSheetWindowTest, ThumbnailsGiveTallRowsAndTheTimer)
{
    sheet->onDopeSheetShowBmp();
    EXPECT_TRUE(ShowsThumbnails());
    EXPECT_EQ(RowHeight(), DopeSheetViewController::kThumbnailRowHeight);
    EXPECT_EQ(RunningTimers(), 1);
    sheet->onDopeSheetShowBmp();
    EXPECT_FALSE(ShowsThumbnails());
    EXPECT_EQ(RowHeight(), DopeSheetViewController::kPlainRowHeight);
    EXPECT_EQ(RunningTimers(), 0);
}

// The light table's drawer holds the whole panel: the matrix in its scroll
// view, whose right click shows the panel's menu from the bundle, over the
// cells and over the empty part alike.
TEST_F(DopeSheetWindowTest, TheLightTableDrawerShowsThePanelAndItsContextMenu)
{
    sheet->onHideStaticLigthTable();
    ASSERT_EQ(sheet->lightTableDrawer()->state(), DopeSheetDrawer::kOpen);
    // The drawer's content view must be the whole CStaticLightTableView, not just the matrix. The
    // matrix and the panel share one menu object.
    auto* panel = dynamic_cast<CStaticLightTableView*>(sheet->lightTableDrawer()->contentView());
    ASSERT_NE(panel, nullptr) << "the drawer holds the panel";
    CStaticLightMatrix* matrix = sheet->staticLightMatrix();
    EXPECT_EQ(panel->staticLightMatrix(), matrix);
    QMenu* menu = matrix->contextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, panel->contextMenu());
    std::vector<std::string> selectors;
    // Separators are skipped, so the count of 10 covers only actionable items, each identified by
    // its selector string.
    for (QAction* item : menu->actions())
        if (!item->isSeparator())
            selectors.push_back(QtAction_selector(item));
    EXPECT_EQ(selectors.size(), 10u);
    EXPECT_EQ(selectors.front(), "onAddDopeSheetSelection:");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel->window()));
    // The same menu must open from both the matrix and the scroll view's viewport. The menu is
    // hidden after each try so the second check cannot pass on the first popup.
    for (QWidget* target : {static_cast<QWidget*>(matrix), panel->scrollView()->viewport()}) {
        SCOPED_TRACE(target == matrix ? "the matrix" : "the scroll view's empty part");
        const QPoint at(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        EXPECT_TRUE(menu->isVisible());
        menu->hide();
    }
}

TEST_F(DopeSheetWindowTest, TheDrawersAreNeverBothOpen)
{
    DopeSheetDrawer* list = sheet->listDrawer();
    DopeSheetDrawer* light = sheet->lightTableDrawer();
    struct Step {
        bool listCommand;
        DopeSheetDrawer::State list;
        DopeSheetDrawer::State light;
    };
    // Each step sends one toggle and gives the expected state of both drawers. Traced: list opens;
    // the light command closes the list and opens the light; light again closes it; light reopens;
    // the list command closes the light and opens the list; list again closes it. No step leaves
    // both open.
    const Step steps[] = {
        {true, DopeSheetDrawer::kOpen, DopeSheetDrawer::kClosed},
        {false, DopeSheetDrawer::kClosed, DopeSheetDrawer::kOpen},
        {false, DopeSheetDrawer::kClosed, DopeSheetDrawer::kClosed},
        {false, DopeSheetDrawer::kClosed, DopeSheetDrawer::kOpen},
        {true, DopeSheetDrawer::kOpen, DopeSheetDrawer::kClosed},
        {true, DopeSheetDrawer::kClosed, DopeSheetDrawer::kClosed},
    };
    int index = 0;
    for (const Step& step : steps) {
        if (step.listCommand)
            sheet->onHideZVXListBox();
        else
            sheet->onHideStaticLigthTable();
        EXPECT_EQ(list->state(), step.list) << "step " << index;
        EXPECT_EQ(light->state(), step.light) << "step " << index;
        // State and visibility are checked separately, so a drawer reported closed but still shown
        // also fails.
        EXPECT_EQ(list->isVisible(), step.list == DopeSheetDrawer::kOpen) << "step " << index;
        EXPECT_EQ(light->isVisible(), step.light == DopeSheetDrawer::kOpen) << "step " << index;
        ++index;
    }
}

// The light table asked for while the list drawer is still opening.
class OpeningInterrupter : public QObject {
public:
    explicit OpeningInterrupter(DopeSheetViewController* sheet) : m_sheet(sheet) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !m_done) {
            m_done = true;
            m_stateSeen = m_sheet->listDrawer()->state();
            m_sheet->onHideStaticLigthTable();
        }
        return QObject::eventFilter(watched, event);
    }
    DopeSheetDrawer::State stateSeen() const { return m_stateSeen; }

private:
    DopeSheetViewController* m_sheet;
    bool m_done = false;
    DopeSheetDrawer::State m_stateSeen = DopeSheetDrawer::kClosed;
};

TEST_F(DopeSheetWindowTest, TheDrawersAreNeverBothOpenWhileOneIsOpening)
{
    // The filter is installed only around the one list command. The light-table request therefore
    // happens while the list drawer is mid-opening, in state kOpening.
    OpeningInterrupter interrupter(sheet);
    sheet->listDrawer()->installEventFilter(&interrupter);
    sheet->onHideZVXListBox();
    sheet->listDrawer()->removeEventFilter(&interrupter);
    EXPECT_EQ(interrupter.stateSeen(), DopeSheetDrawer::kOpening);
    // The later request wins: the light table ends open, and the list drawer that was opening ends
    // closed and hidden.
    EXPECT_EQ(sheet->lightTableDrawer()->state(), DopeSheetDrawer::kOpen);
    EXPECT_EQ(sheet->listDrawer()->state(), DopeSheetDrawer::kClosed);
    EXPECT_FALSE(sheet->listDrawer()->isVisible());
}

TEST_F(DopeSheetWindowTest, TheSceneMenuListsEverySceneOnceAndTheTitleFollowsIt)
{
    set->GetSceneAt(0)->SetName(UT_String("Opening"));
    AddScene("Chase", 1);
    AddScene("Ending", 2);
    // The menu is rebuilt on window update. After three scenes are added it must hold exactly
    // three items, tagged 0, 1 and 2 in scene order.
    sheet->windowDidUpdateNotification();
    const QList<QAction*> items = sheet->sceneButton()->popupMenu()->actions();
    ASSERT_EQ(items.size(), 3);
    const char* names[] = {"Opening", "Chase", "Ending"};
    int checked = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->text().toStdString(), names[i]);
        EXPECT_EQ(QtAction_tag(items[i]), i);
        EXPECT_EQ(QtAction_selector(items[i]), "onSelectScene:");
        checked += items[i]->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(items[set->GetSceneIndex()]->isChecked());

    // Chosen from the menu: current at once, the title with it, and the
    // menu rebuilt once more lists each scene once.
    MenuItem chase("onSelectScene:", 2);
    ASSERT_TRUE(sheet->performAction("onSelectScene:", &chase));
    EXPECT_EQ(set->GetSceneIndex(), 2);
    EXPECT_EQ(sheet->window()->windowTitle().toStdString(), "Exposure Sheet - Ending");
    // A second rebuild must replace the old items rather than append to them. The count stays 3,
    // and the check mark moves to index 2.
    sheet->windowDidUpdateNotification();
    const QList<QAction*> again = sheet->sceneButton()->popupMenu()->actions();
    ASSERT_EQ(again.size(), 3);
    EXPECT_TRUE(again[2]->isChecked());
    EXPECT_FALSE(again[0]->isChecked());
    // A change made elsewhere reaches the title when the sheet is told.
    sheet->updateWindowTitle(1);
    EXPECT_EQ(sheet->window()->windowTitle().toStdString(), "Exposure Sheet - Chase");
}

TEST_F(DopeSheetWindowTest, TwoModeSwitchesWithThumbnailsShownLeaveOneTimer)
{
    sheet->onDopeSheetShowBmp();
    ASSERT_EQ(RunningTimers(), 1);
    SwitchModeTwice();
    EXPECT_EQ(RunningTimers(), 1);
    // The document given again without being taken away first.
    sheet->setDocument(doc);
    sheet->setDocument(doc);
    EXPECT_EQ(RunningTimers(), 1);
}

TEST_F(DopeSheetWindowTest, APickedColourReachesTheElementAsTruncatedBytes)
{
    struct Case {
        float red, green, blue;
        uint8_t r, g, b;
    };
    // Each expected byte is the component times 255 with the fraction dropped. For example, 0.5
    // gives 127.5, which becomes 127 rather than 128; 0.999 gives 254.745, which becomes 254;
    // 0.004 gives 1.02, which becomes 1.
    const Case cases[] = {
        {1.0f, 0.5f, 0.0f, 255, 127, 0},
        {0.2f, 0.999f, 0.004f, 51, 254, 1},
    };
    sheet->onColorUIChange();
    for (const Case& c : cases) {
        sheet->changeColorUI(QColor::fromRgbF(c.red, c.green, c.blue));
        uint8_t r = 0, g = 0, b = 0;
        DS_DopeSheetViewImpl_getElementColor(sheet->impl(), &r, &g, &b);
        EXPECT_EQ(int(r), int(c.r));
        EXPECT_EQ(int(g), int(c.g));
        EXPECT_EQ(int(b), int(c.b));
    }
    // Taking the document away puts the panel away.
    sheet->setDocument(nullptr);
    EXPECT_FALSE(SharedColorPanel_dialog()->isVisible());
    // The document is handed back so the rest of the test and the fixture's teardown find the
    // sheet as SetUp left it.
    sheet->setDocument(doc);
}

TEST_F(DopeSheetWindowTest, EveryCommandIsRefusedWhileModal)
{
    MenuItem list("onHideZVXListBox:");
    // A known command is enabled normally, refused while modal, and enabled again after. An
    // unknown action is refused even outside modal mode.
    EXPECT_TRUE(sheet->validateUserInterfaceItem(&list));
    ZVApplication::shared()->simulateEnteringModalMode();
    EXPECT_FALSE(sheet->validateUserInterfaceItem(&list));
    ZVApplication::shared()->simulateExitingModalMode();
    MenuItem unknown("onNothingLikeThis:");
    EXPECT_FALSE(sheet->validateUserInterfaceItem(&unknown));
}

// Answers the next modal dialog: OK with `text` in its first field, or
// Cancel when there is none.
void AnswerNextDialog(std::optional<QString> text)
{
    // Polls every 50 ms until a dialog is up. It first checks the active modal widget, then any
    // visible top-level DialogController, and reschedules itself while none is found. It must be
    // armed before the blocking ask call that shows the dialog.
    QTimer::singleShot(50, [text] {
        auto* dialog = qobject_cast<DialogController*>(QApplication::activeModalWidget());
        if (!dialog) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<DialogController*>(w); d && d->isVisible())
                    dialog = d;
        }
        if (!dialog) {
            AnswerNextDialog(text);
            return;
        }
        if (!text) {
            dialog->onCancel();
            return;
        }
        // selectAll followed by insert replaces the field's existing text with the answer instead
        // of appending to it.
        if (auto* field = dialog->findChild<QLineEdit*>()) {
            field->selectAll();
            field->insert(*text);
        }
        dialog->onOK();
    });
}

TEST_F(DopeSheetWindowTest, TheExposureQuestionLeavesZeroOnCancel)
{
    int exposure = 7;
    AnswerNextDialog(std::nullopt);
    // Cancel returns false and overwrites the caller's value, which was 7, with 0. OK with "3"
    // returns true and stores 3.
    EXPECT_FALSE(sheet->askForExposure(exposure, 2));
    EXPECT_EQ(exposure, 0);
    AnswerNextDialog(QStringLiteral("3"));
    EXPECT_TRUE(sheet->askForExposure(exposure, 2));
    EXPECT_EQ(exposure, 3);
}

TEST_F(DopeSheetWindowTest, TheRenameQuestionsLeaveTheTypedTextEvenOnCancel)
{
    UT_String answer("unchanged");
    AnswerNextDialog(std::nullopt);
    // On Cancel the answer becomes the default passed in ("Old"), not the caller's prior
    // "unchanged". The same variable is reused below for OK.
    EXPECT_FALSE(sheet->askForNewLevelName(answer, UT_String("Rename"), UT_String("Old")));
    EXPECT_EQ(answer.str(), "Old");
    AnswerNextDialog(QStringLiteral("Walk"));
    EXPECT_TRUE(sheet->askForNewLevelName(answer, UT_String("Rename"), UT_String("Old")));
    EXPECT_EQ(answer.str(), "Walk");
    AnswerNextDialog(QStringLiteral("b2"));
    EXPECT_TRUE(sheet->askForNewCellName(answer, UT_String("b1")));
    EXPECT_EQ(answer.str(), "b2");
}

TEST_F(DopeSheetWindowTest, ElementNamesAreCheckedWithoutRegardToCase)
{
    // The name of column 0 is an element that surely exists. Its upper- and lower-case forms must
    // match it too, while an unknown name must not.
    const std::string existing = sheet->pelmoGrid()->table().tableColumn(0).identifier().toStdString();
    ASSERT_FALSE(existing.empty());
    EXPECT_TRUE(sheet->checkLevelName(QString::fromStdString(existing)));
    EXPECT_TRUE(sheet->checkLevelName(QString::fromStdString(existing).toUpper()));
    EXPECT_TRUE(sheet->checkLevelName(QString::fromStdString(existing).toLower()));
    EXPECT_FALSE(sheet->checkLevelName(QStringLiteral("NoElementIsCalledThis")));
}

TEST_F(DopeSheetWindowTest, RequestsReachTheCellAndTheListItemTheyName)
{
    CPelmoGrid* grid = sheet->pelmoGrid();
    sheet->setNumberOfColumns(8);
    const UT_String text("x7");
    // The POINT is column 3, row 7. The mirrored lookup at column 7, row 3 checks that the two
    // coordinates were not swapped.
    sheet->setTextImageForCell(&text, nullptr, POINT{3, 7});
    CPelmoTable& table = grid->pelmoTable();
    const TableData* value = grid->objectValueForTableColumn(table, table.tableColumn(3), 7);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text().toStdString(), "x7");
    const TableData* mirrored = grid->objectValueForTableColumn(table, table.tableColumn(7), 3);
    EXPECT_TRUE(mirrored == nullptr || mirrored->text() != QStringLiteral("x7"));
    // A null text leaves the cell's text.
    sheet->setTextImageForCell(nullptr, nullptr, POINT{3, 7});
    value = grid->objectValueForTableColumn(table, table.tableColumn(3), 7);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text().toStdString(), "x7");

    // The list is emptied first so the indices below refer only to A, B, C and D. Clearing
    // visibility at index 2 unchecks only C.
    sheet->listResetContent();
    for (const char* name : {"A", "B", "C", "D"})
        sheet->listAddLevelVisible(UT_String(name), true);
    sheet->listResetLevelVisible(2, false);
    ZVMatrix* list = sheet->elementList();
    ASSERT_EQ(list->count(), 4);
    EXPECT_TRUE(list->cellOfIndex(1)->isChecked());
    EXPECT_FALSE(list->cellOfIndex(2)->isChecked());
    EXPECT_TRUE(list->cellOfIndex(3)->isChecked());
}

// The exposure sheet's Edit Sound opens the sound-level editor's window;
// OK there makes the edit one step of the history.
TEST_F(DopeSheetWindowTest, EditSoundOpensTheSoundLevelEditor)
{
    // A one-second 440 Hz tone is written with the ffmpeg program. The sound engine's chooser is
    // made to return it, so importing the sound asks for no file.
    const std::string folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
    const std::string tone = folder + "tone.wav";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                           "'aevalsrc=0.5*sin(2*PI*440*t):s=44100:d=1' -c:a pcm_s16le '" + tone + "'").c_str()),
              0);
    MMX_SoundEngine::GetInstance().SetChooser([tone] { return UT_String(tone.c_str()); });
    CDopeSheetObj* scene = set->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    AS_SoundLevel* voice = AS_CreateSoundLevel("Voice", scene->NewLevelId(), 24);
    scene->AddLevel(voice);
    scene->GetDSCompositionOrder()->AddNode(voice->GetLevelId(), 1);
    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    current.ClearRange();
    // Steps along row 2 across the columns until the current level is the new sound level, which
    // is the column the import and edit act on.
    for (int32_t column = 0; column < scene->GetLevelCount() && current.GetLevel() != voice; ++column)
        current.SetCell(2, column);
    ASSERT_EQ(current.GetLevel(), voice);
    DS_DopeSheetViewImpl_importSound(sheet->impl(), -1);
    ASSERT_TRUE(DS_DopeSheetViewImpl_isSoundCell(sheet->impl()));
    // The undo history is cleared so that, after the editor's OK, the undo title can only come
    // from the sound edit.
    set->GetCommandHistory()->ClearUndo();

    bool shown = false;
    // Polls every 50 ms for the visible editor window by object name and clicks its "ok" button.
    // The lambda captures itself by reference to reschedule. It is armed before editSoundLevels,
    // since shown is checked right after that call returns.
    std::function<void()> answer = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("SE_SndElementEditor") && w->isVisible()) {
                shown = true;
                if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("ok")))
                    ok->click();
                return;
            }
        QTimer::singleShot(50, answer);
    };
    QTimer::singleShot(50, answer);
    DS_DopeSheetViewImpl_editSoundLevels(sheet->impl());
    EXPECT_TRUE(shown) << "the program's editor window came up";
    EXPECT_EQ(set->GetCommandHistory()->GetUndoTitle().str(), CString_localizedString("DS_EDIT_SOUND").str());
    // The chooser is reset so later tests get the engine's own file choice again.
    MMX_SoundEngine::GetInstance().SetChooser(nullptr);
    std::filesystem::remove_all(folder);
}

// Until the speech recogniser lands, a stand-in gives each frame of the
// sound the mouth of its frame number (0 to 8, 0 being no mouth).
void DopeSheetWindow_fakeRecogniser(AS_SoundElement& element, int32_t, int32_t, double)
{
    // Frame k of the sound, counted from its first frame, gets mouth k % 9. So the tenth frame
    // wraps back to 0.
    for (int32_t frame = element.GetFirstFrame(); frame < element.GetEndFrame(); ++frame)
        element.SetMouthShape(frame, (frame - element.GetFirstFrame()) % 9, false);
}

// Lip-sync of a speech file through the window: the sheet's grid shows a
// mouth letter in each cell of the sound, and a mouth chosen for one frame
// changes that cell only.
TEST_F(DopeSheetWindowTest, LipSyncOfSpeechShowsMouthLettersInTheGrid)
{
    const std::string folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
    const std::string speech = folder + "speech.wav";
    // The speech file is written with the espeak-ng program. The previous detector is kept so it
    // can be restored at the end.
    ASSERT_EQ(std::system(("espeak-ng -w '" + speech + "' 'Every frame shows its mouth.'").c_str()), 0);
    MMX_SoundEngine::GetInstance().SetChooser([speech] { return UT_String(speech.c_str()); });
    const AS_SoundLevel::LipSyncDetector previous = AS_SoundLevel::SetLipSyncDetector(DopeSheetWindow_fakeRecogniser);
    CDopeSheetObj* scene = set->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    // A sound element added as the Element menu adds it.
    DS_DopeSheetViewImpl_addElement(sheet->impl(), 1, "Voice", 2, 0);
    settle();
    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    current.ClearRange();
    int32_t column = 0;
    // Walks row 0 to find the column of the sound level that addElement made, since its column is
    // not returned.
    for (; column < scene->GetLevelCount(); ++column) {
        current.SetCell(0, column);
        if (dynamic_cast<AS_SoundLevel*>(current.GetLevel()))
            break;
    }
    ASSERT_NE(dynamic_cast<AS_SoundLevel*>(current.GetLevel()), nullptr);
    DS_DopeSheetViewImpl_importSound(sheet->impl(), -1);
    ASSERT_TRUE(DS_DopeSheetViewImpl_isSoundCell(sheet->impl()));
    // The sound was imported at row 0. The current cell is then moved to row 3, the cell whose
    // mouth setMouthShape changes later.
    current.SetCell(3, column);
    DS_DopeSheetViewImpl_toggleLipSync(sheet->impl());
    settle();
    ASSERT_TRUE(DS_DopeSheetViewImpl_isLipSyncActive(sheet->impl()));

    CPelmoGrid* grid = sheet->pelmoGrid();
    ExtendedTableView& table = grid->pelmoTable();
    ASSERT_LT(column, table.numberOfColumns());
    // Builds one character per row for rows 0 to 9, taken from the mouth in each cell's sound
    // data. Rows without sound data show '-'.
    auto mouths = [&] {
        std::string shown;
        for (int row = 0; row < 10; ++row) {
            const TableData* value = grid->objectValueForTableColumn(table, table.tableColumn(column), row);
            const _SoundCellData* sound = value && value->userData() ? value->userData()->soundData() : nullptr;
            shown += sound ? sound->lipSync.mouth : '-';
        }
        return shown;
    };
    // Mouth 0 (none) shows as X, as mouth 8 does.
    EXPECT_EQ(mouths(), "XABCDEFGXX");
    DS_DopeSheetViewImpl_setMouthShape(sheet->impl(), 2);
    settle();
    // Only row 3, the current cell, changes: mouth 3 (C) becomes mouth 2 (B).
    EXPECT_EQ(mouths(), "XABBDEFGXX");

    // The global detector and chooser are put back so later tests do not inherit the fake
    // recogniser or this temp file.
    AS_SoundLevel::SetLipSyncDetector(previous);
    MMX_SoundEngine::GetInstance().SetChooser(nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace
