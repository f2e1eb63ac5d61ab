// The exposure-sheet window's commands on the real sheet engine: which are
// enabled, checked and titled in each situation of the sheet, that none is
// while a modal dialog runs, and the undo steps a run of commands leaves.

#include "DopeSheetCommands.h"

#include "support/DrawingLevelTestSupport.h"
#include "support/RecordingDopeSheetWindow.h"
#include "support/SceneTestSupport.h"
#include "support/SoundWaveTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Clipboard/DC_ClipboardUtils.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "FileUtils/UT_FileUtils.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundEngine.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "ScriptedPanels.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"
#include "Text/LocalizedText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Titles are compared as std::string, so each localized key is converted once here.
std::string Localized(const char* key) { return CString_localizedString(key).str(); }

// A menu item: it takes a state and a title.
class TestItem : public NSValidatedUserInterfaceItem {
public:
    explicit TestItem(std::string action, int tag = 0)
        : m_action(std::move(action)), m_tag(tag)
    {
    }
    std::string action() const override { return m_action; }
    int tag() const override { return m_tag; }
    bool isMenuItem() const override { return true; }
    // The state starts at 7 and the title at "untitled" so a test can tell an item the commands
    // never touched.
    std::optional<int> state() const override { return m_state; }
    // Every set is accepted and recorded for the test to read.
    bool setState(int state) override
    {
        m_state = state;
        return true;
    }
    std::optional<std::string> title() const override { return m_title; }
    bool setTitle(const std::string& title) override
    {
        m_title = title;
        return true;
    }

    std::string m_action;
    int m_tag;
    int m_state = 7;
    std::string m_title = "untitled";
};

// The window as the commands see it: the grid is the recording window's,
// and the dialogs answer what the test queued (nothing: cancelled).
class FakeHost : public DopeSheetCommandHost {
public:
    DS_DopeSheetViewImpl* dopeSheetImpl() override { return impl; }
    // The modal test sets this to check that every command turns off.
    bool inModalMode() override { return modal; }
    // The grid queries read the recording window, whose selection and current cell Select keeps in
    // step with the sheet.
    int numberOfColumns() override { return window->numberOfColumns(); }
    RECT selection() override { return window->selection(); }
    POINT currentCell() override { return window->currentCell(); }
    // Window actions are only recorded as text in calls, for tests to compare.
    void editCurrentCell() override { calls.push_back("editCurrentCell"); }
    void setAllColumnWidths(double width) override { calls.push_back("setAllColumnWidths " + std::to_string(width)); }
    void sendSelectionToLightTable(NSValidatedUserInterfaceItem*) override { calls.push_back("lightTable"); }
    // Each dialog records that it ran, with its argument, and returns whatever answer the test
    // queued; an empty optional plays a cancelled dialog.
    std::optional<DopeSheetAddElementsAnswer> runAddElementsDialog(const std::string& proposed) override
    {
        calls.push_back("addElementsDialog " + proposed);
        return addElements;
    }
    std::optional<std::string> runAnnotationDialog(const std::string& annotation) override
    {
        calls.push_back("annotationDialog " + annotation);
        return annotationAnswer;
    }
    std::optional<DopeSheetCreateCellsAnswer> runCreateCellsDialog(int mode, int count, int frame,
                                                                    bool forceUnNamed) override
    {
        // The call text is mode, count, frame and forceUnNamed, with the bool written as 0 or 1.
        // For example, "createCellsDialog 0 1 0 1" is mode 0, count 1, frame 0, forced unnamed.
        calls.push_back("createCellsDialog " + std::to_string(mode) + " " + std::to_string(count) + " " +
                        std::to_string(frame) + " " + std::to_string(forceUnNamed));
        return createCells;
    }
    std::optional<DopeSheetVectorizeAnswer> runImportVectorizeDialog() override
    {
        calls.push_back("vectorizeDialog");
        return vectorize;
    }

    // Set in SetUp and deleted in TearDown.
    DS_DopeSheetViewImpl* impl = nullptr;
    RecordingDopeSheetWindow* window = nullptr;
    bool modal = false;
    std::vector<std::string> calls;
    std::optional<DopeSheetAddElementsAnswer> addElements;
    std::optional<std::string> annotationAnswer;
    std::optional<DopeSheetCreateCellsAnswer> createCells;
    std::optional<DopeSheetVectorizeAnswer> vectorize;
};

// The sound element is made at this frame rate.
constexpr double kFps = 24.0;

// Lip-sync gives every frame of a sound mouth A.
void DetectMouthA(AS_SoundElement& element, int32_t, int32_t, double)
{
    // Used as the lip-sync detector while tests run, so enabling lip-sync gives a known result:
    // mouth shape 1 on every frame from the first up to, not including, the end frame.
    element.ResetLipSync(true);
    for (int32_t f = element.GetFirstFrame(); f < element.GetEndFrame(); ++f)
        element.SetMouthShape(f, 1, false);
}

// One scene "Main": drawing elements "Ink" (1 1 2 . 3) and "Paint" (5 5), an
// empty image element "Pics" and a sound element "Voice" with a one-second
// tone from frame 2 on, columns in that order.
class DopeSheetCommandsTest : public ::testing::Test {
public:
    // The values follow the order in which SetUp adds the elements.
    enum Column { kInk = 0, kPaint = 1, kPics = 2, kVoice = 3 };

    // Audio uses a dummy driver, and setenv's 0 keeps a value already set. The temporary folder
    // and the tone in it are made once for the whole suite.
    static void SetUpTestSuite()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        folder = new std::string(UT_AddTrailingSlash(UT_MakeTempFolder()).str());
        SoundTestMakeTone(*folder + "tone.wav");
    }
    static void TearDownTestSuite()
    {
        // Removes the folder with the tone and any files the tests wrote into it.
        std::filesystem::remove_all(*folder);
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        // Every test depends on the tone; the message names what produces it.
        ASSERT_TRUE(std::filesystem::exists(*folder + "tone.wav")) << "FFmpeg's program makes the tone";
        RegisterDrawingFixtures();
        AnimationSet_RegisterPersistentTypes();
        // Alerts are captured as text and answered with 1 instead of being shown; the previous
        // presenter is kept and restored in TearDown.
        previousAlerts = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
        // The previous detector is kept and restored in TearDown.
        previousDetector = AS_SoundLevel::SetLipSyncDetector(DetectMouthA);
        // The sound import picks the tone file through this chooser.
        MMX_SoundEngine::GetInstance().SetChooser([] { return UT_String((*folder + "tone.wav").c_str()); });
        set = std::make_unique<CAnimationSetObj>();
        auto main = NewScene(set->NewSceneId(), "Main");
        // The scene takes the released level; the raw pointer is kept so tests can picture the
        // element's cells.
        ink = MakeLevel("1 1 2 . 3", "Ink", main->NewLevelId()).release();
        main->AddLevel(ink);
        paint = MakeLevel("5 5", "Paint", main->NewLevelId()).release();
        main->AddLevel(paint);
        main->AddLevel(AS_CreateBitmapLevel("Pics", main->NewLevelId()));
        main->AddLevel(AS_CreateSoundLevel("Voice", main->NewLevelId(), kFps));
        // The pointer is taken before release hands the scene to the set.
        scene = main.get();
        set->AddScene(main.release(), -1);
        set->SetCurrentScene(scene);
        host.window = &window;
        // The view implementation works on this set, reports to the recording window and observes
        // the grid and list observables.
        host.impl = DS_DopeSheetViewImpl_create(&window, set.get());
        DS_DopeSheetViewImpl_setDocument(host.impl, &grid, &list);
        // The tone is imported on the Voice column at frame 2, so the sound cell check below must
        // hold.
        Select(2, kVoice);
        DS_DopeSheetViewImpl_importSound(host.impl, -1);
        ASSERT_TRUE(DS_DopeSheetViewImpl_isSoundCell(host.impl)) << "the tone lies from frame 2 on";
        // The undo history is cleared after the fixture is built, so only the tests' own commands
        // leave steps.
        set->GetCommandHistory()->ClearUndo();
        // No cells on the pasteboard until a row copies some.
        DC_ClipboardUtils_declareType(DC_ClipboardUtils_vectorType());
        // Each test starts on the first cell of Ink.
        Select(0, kInk);
    }
    void TearDown() override
    {
        // Sound is stopped and the implementation detached from the observables before it is
        // deleted; the set is freed before the global hooks are put back.
        MMX_SoundEngine::GetInstance().StopAll();
        DS_DopeSheetViewImpl_detach(host.impl, &grid, &list);
        DS_DopeSheetViewImpl_delete(host.impl);
        set.reset();
        MMX_SoundEngine::GetInstance().SetChooser(nullptr);
        AS_SoundLevel::SetLipSyncDetector(previousDetector);
        MessagePanel_SetPresenter(previousAlerts);
    }

    // The cells from (frame, column) to (lastFrame, lastColumn), in the
    // sheet and in the grid alike.
    void Select(int32_t frame, int32_t column, int32_t lastFrame = -1, int32_t lastColumn = -1)
    {
        // The sheet's current-cell observable and the recording window are set to the same cells,
        // so the commands and the grid agree.
        AS_CellIteratorObservable& current = AS_GetCurrentCell();
        current.SetCell(frame, column);
        // A single cell clears any earlier range and becomes both ends of the window's selection.
        if (lastFrame < 0) {
            current.ClearRange();
            lastFrame = frame;
            lastColumn = column;
        } else {
            current.SetRange({frame, column}, {lastFrame, lastColumn});
        }
        // Window coordinates are (column, frame), and the RECT ends one past the last cell. For
        // example, Select(0, kInk, 2, kInk) shows {0, 0, 1, 3}.
        window.current = POINT{column, frame};
        window.shownSelection = RECT{column, frame, lastColumn + 1, lastFrame + 1};
    }
    // Fails the test if the commands do not handle the action.
    void Run(const char* action, int tag = 0)
    {
        TestItem sender(action, tag);
        ASSERT_TRUE(commands.performAction(action, &sender)) << action;
    }
    std::string UndoTitle() const
    {
        const UT_UndoRedoManager& history = *set->GetCommandHistory();
        // "-" stands for an empty undo history.
        return history.IsUndoEmpty() ? "-" : history.GetUndoTitle().str();
    }
    size_t UndoCount() const { return set->GetCommandHistory()->GetUndoCount(); }

    static std::string* folder;
    FixtureLevelServices services;
    MessagePanelPresenter previousAlerts;
    AS_SoundLevel::LipSyncDetector previousDetector = nullptr;
    std::vector<std::string> alerts;
    RecordingDopeSheetWindow window;
    DS_PelmoGridObservable grid;
    DS_PelmoGridObservable list;
    std::unique_ptr<CAnimationSetObj> set;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
    AS_VectorGraphicLevelObj* paint = nullptr;
    FakeHost host;
    DopeSheetCommands commands{host};
};

std::string* DopeSheetCommandsTest::folder = nullptr;

using Fx = DopeSheetCommandsTest&;

// The commands whose enabling depends on the sheet; the exposures 2, 3 and
// custom follow 1, and the mouths B to X follow A.
const char* const kConditional[] = {
    "onDopeSheetDeleteCell:", "clear:", "onDopeSheetClearCell:", "onDopeSheetEmptyCell:", "onDopeSheetRenameCell:",
    "onLockDrawing:", "onEditCell:", "copy:", "cut:", "paste:", "onEditPasteLabels:", "onDopeSheetSetExposure1:",
    "onMediaExtend:", "onSendSelectionToSLT:", "onDopeSheetDeleteElement:", "onDopeSheetRenameElement:",
    "onDuplicateColumn:", "onHideThisElement:", "onHideAllOtherElements:", "onShowAll:", "elementSendToFront:",
    "elementBringForward:", "elementSendToBack:", "elementSendBackward:", "onInsertCellAnnotation:",
    "onUpdateAllunSynchronizedThumbnails:", "onDopeSheetImportImages:", "onDopeSheetImportBrevik:",
    "onImportSound:", "importRecentSound:", "onEditSound:", "onRemoveSound:", "onSelectSoundXXX:",
    "onSelectSoundFromBegin:", "onSelectSoundToEnd:", "onFadInPoint:", "onFadOutPoint:", "onPlayOneSound:",
    "onStopSound:", "onChangeSoundVolume:", "onActiveLipSync:", "onRecomputeLipSync:", "onLipSyncMouthA:"};

// Enabled whatever the sheet shows.
const char* const kAlways[] = {
    "onAddVectorElement:", "onAddImageElement:", "onAddSoundElement:", "onAddPegElement:", "onAddCameraElement:",
    "onAddMediaElement:", "onDopeSheetAddElement:", "onInsertLevelAnnotation:", "onDopeSheetExposureWithText:",
    "onDopeSheetShowLevelName:",
    "onToggleAnnotation:", "onResetWidth:", "onImportIllustrator:", "onImportAndVectorize:", "onPlaySound:",
    "onStopAllSound:", "onMuteSound:", "onMoveSoundStartFrame:", "onDopeSheetAddUnNamedCell:",
    "onDopeSheetAddNamedCell:"};

// Strips the trailing colon of an action name, so "copy:" becomes "copy". The name must not be
// empty.
std::string Bare(std::string action)
{
    action.pop_back();
    return action;
}

TEST_F(DopeSheetCommandsTest, EachSituationEnablesChecksAndTitlesItsCommands)
{
    // The expected titles are built from the same localized keys the commands use, so the test
    // does not depend on the language.
    const std::string lock = Localized("DS_LockDrawing"), unlock = Localized("DS_UnlockDrawing");
    const std::string insertNote = Localized("DS_INSERT_CELL_ANNOT"), updateNote = Localized("DS_UPDATE_CELL_ANNOT");
    const std::string noRemove = Localized("DS_RemoveSoundNoSound"), noSelect = Localized("DS_SelectSoundNoSound");
    const std::string remove = Localized("DS_RemoveSound") + "tone.wav";
    const std::string select = Localized("DS_SelectSound") + "tone.wav";
    const std::string dot = Localized("DS_INSERT_DOT"), noDot = Localized("DS_INSERT_NODOT");
    const struct Row {
        const char* situation;
        std::function<void(Fx)> setUp;
        const char* enabled;
        // Titles of lock, cell note, remove sound, select sound, insert cells;
        // the lip-sync item's state (7: untouched).
        std::vector<std::string> titles;
        int lipSyncState;
    } rows[] = {
        {"a single drawing cell", [](Fx t) { t.Select(0, kInk); },
         "onDopeSheetDeleteCell clear onDopeSheetClearCell onDopeSheetEmptyCell onLockDrawing onEditCell copy cut onDopeSheetSetExposure1 onSendSelectionToSLT onDopeSheetDeleteElement "
         "onDopeSheetRenameElement onDuplicateColumn onHideThisElement onHideAllOtherElements elementSendToBack "
         "elementSendBackward onInsertCellAnnotation onDopeSheetImportBrevik",
         {lock, insertNote, noRemove, noSelect, dot}, 7},
        {"a range over two columns", [](Fx t) { t.Select(0, kInk, 1, kPaint); },
         "onDopeSheetDeleteCell clear onDopeSheetClearCell onDopeSheetEmptyCell onLockDrawing copy cut "
         "onDopeSheetSetExposure1 onSendSelectionToSLT onDopeSheetDeleteElement onDopeSheetRenameElement "
         "onDuplicateColumn onHideThisElement onHideAllOtherElements elementSendToBack elementSendBackward "
         "onDopeSheetImportBrevik",
         {lock, insertNote, noRemove, noSelect, noDot}, 7},
        {"a range in a single column", [](Fx t) { t.Select(0, kInk, 2, kInk); },
         "onDopeSheetDeleteCell clear onDopeSheetClearCell onDopeSheetEmptyCell onLockDrawing copy cut "
         "onDopeSheetSetExposure1 onSendSelectionToSLT onDopeSheetDeleteElement onDopeSheetRenameElement "
         "onDuplicateColumn onHideThisElement onHideAllOtherElements elementSendToBack elementSendBackward "
         "onDopeSheetImportBrevik", {lock, insertNote, noRemove, noSelect, noDot}, 7},
        {"an image column", [](Fx t) { t.Select(0, kPics); },
         "onDopeSheetDeleteCell clear onEditCell onDopeSheetDeleteElement onDopeSheetRenameElement "
         "onDuplicateColumn onHideThisElement onHideAllOtherElements elementSendToFront elementBringForward "
         "elementSendToBack elementSendBackward onDopeSheetImportImages", {lock, insertNote, noRemove, noSelect, dot}, 7},
        {"a sound column without a sound, the last element", [](Fx t) { t.Select(0, kVoice); },
         "onDopeSheetDeleteCell clear onDopeSheetDeleteElement onDopeSheetRenameElement onDuplicateColumn "
         "onHideThisElement onHideAllOtherElements elementSendToFront elementBringForward onImportSound "
         "importRecentSound onEditSound onChangeSoundVolume", {lock, insertNote, noRemove, noSelect, dot}, 0},
        {"a sound column with a sound", [](Fx t) { t.Select(3, kVoice); },
         "onDopeSheetDeleteCell clear onDopeSheetClearCell copy cut onDopeSheetDeleteElement "
         "onDopeSheetRenameElement onDuplicateColumn onHideThisElement onHideAllOtherElements elementSendToFront "
         "elementBringForward onEditSound onRemoveSound onSelectSoundXXX onSelectSoundFromBegin "
         "onSelectSoundToEnd onFadInPoint onFadOutPoint onPlayOneSound onChangeSoundVolume onActiveLipSync", {lock, insertNote, remove, select, dot}, 0},
        {"a sound with lip-sync",
         [](Fx t) {
             // Turning lip-sync on checks its item and enables the mouth commands.
             t.Select(3, kVoice);
             DS_DopeSheetViewImpl_toggleLipSync(t.host.impl);
         },
         "onDopeSheetDeleteCell clear onDopeSheetClearCell copy cut onDopeSheetDeleteElement "
         "onDopeSheetRenameElement onDuplicateColumn onHideThisElement onHideAllOtherElements elementSendToFront "
         "elementBringForward onEditSound onRemoveSound onSelectSoundXXX onSelectSoundFromBegin "
         "onSelectSoundToEnd onFadInPoint onFadOutPoint onPlayOneSound onChangeSoundVolume onActiveLipSync "
         "onLipSyncMouthA", {lock, insertNote, remove, select, dot}, 1},
        {"one shown element",
         [](Fx t) {
             t.Select(0, kInk);
             // Hiding every other element leaves Ink alone; it is selected again afterwards.
             DS_DopeSheetViewImpl_hideOtherElements(t.host.impl);
             t.Select(0, kInk);
         },
         "onDopeSheetDeleteCell clear onDopeSheetClearCell onDopeSheetEmptyCell onLockDrawing onEditCell copy cut "
         "onDopeSheetSetExposure1 onSendSelectionToSLT onDopeSheetRenameElement onDuplicateColumn onShowAll "
         "onInsertCellAnnotation onDopeSheetImportBrevik", {lock, insertNote, noRemove, noSelect, dot}, 7},
        {"a locked drawing",
         [](Fx t) {
             t.Select(0, kInk);
             // Locking changes the lock item's title to unlock.
             DS_DopeSheetViewImpl_toggleLock(t.host.impl);
         },
         "onDopeSheetDeleteCell clear onDopeSheetClearCell onLockDrawing onEditCell copy cut onDopeSheetSetExposure1 "
         "onSendSelectionToSLT onDopeSheetDeleteElement onDopeSheetRenameElement onDuplicateColumn "
         "onHideThisElement onHideAllOtherElements elementSendToBack elementSendBackward onInsertCellAnnotation "
         "onDopeSheetImportBrevik", {unlock, insertNote, noRemove, noSelect, dot}, 7},
        {"locked and unlocked drawings",
         [](Fx t) {
             t.Select(0, kInk);
             // The range then spans a locked and an unlocked drawing; the lock title stays "lock"
             // and the lock command is off.
             DS_DopeSheetViewImpl_toggleLock(t.host.impl);
             t.Select(0, kInk, 0, kPaint);
         },
         "onDopeSheetDeleteCell clear onDopeSheetClearCell copy cut onDopeSheetSetExposure1 onSendSelectionToSLT "
         "onDopeSheetDeleteElement onDopeSheetRenameElement onDuplicateColumn onHideThisElement "
         "onHideAllOtherElements elementSendToBack elementSendBackward onDopeSheetImportBrevik", {lock, insertNote, noRemove, noSelect, dot}, 7},
        {"a noted cell after a copy",
         [](Fx t) {
             t.Select(2, kInk);
             // A note on the cell turns the note title into update, and the copy enables paste and
             // paste labels.
             DS_DopeSheetViewImpl_setCellNote(t.host.impl, "check the hands");
             DS_DopeSheetViewImpl_copy(t.host.impl);
         },
         "onDopeSheetDeleteCell clear onDopeSheetClearCell onDopeSheetEmptyCell onLockDrawing onEditCell copy cut "
         "paste onEditPasteLabels onDopeSheetSetExposure1 onSendSelectionToSLT onDopeSheetDeleteElement "
         "onDopeSheetRenameElement onDuplicateColumn onHideThisElement onHideAllOtherElements elementSendToBack "
         "elementSendBackward onInsertCellAnnotation onDopeSheetImportBrevik", {lock, updateNote, noRemove, noSelect, dot}, 7},
    };
    // Each situation gets a fresh fixture, so nothing an earlier row did carries over; the
    // framework's own TearDown still runs once at the end.
    for (const Row& row : rows) {
        TearDown();
        SetUp();
        row.setUp(*this);
        std::string enabled;
        // Enabled actions are joined with spaces in kConditional order, so each expected string
        // must keep that order.
        for (const char* action : kConditional) {
            TestItem item(action);
            if (commands.validateUserInterfaceItem(&item))
                enabled += (enabled.empty() ? "" : " ") + Bare(action);
        }
        std::vector<std::string> titles;
        // An item whose title is never set still reads "untitled", which would not match an
        // expected title.
        for (const char* action : {"onLockDrawing:", "onInsertCellAnnotation:", "onRemoveSound:",
                                   "onSelectSoundXXX:", "onDopeSheetAddNamedCell:"}) {
            TestItem item(action);
            commands.validateUserInterfaceItem(&item);
            titles.push_back(item.m_title);
        }
        // 7 means the commands left the lip-sync item's state alone.
        TestItem lipSync("onActiveLipSync:");
        commands.validateUserInterfaceItem(&lipSync);
        EXPECT_EQ(enabled, row.enabled) << row.situation;
        EXPECT_EQ(titles, row.titles) << row.situation;
        EXPECT_EQ(lipSync.m_state, row.lipSyncState) << row.situation;
        // kAlways must be enabled in every situation.
        for (const char* action : kAlways) {
            TestItem item(action);
            EXPECT_TRUE(commands.validateUserInterfaceItem(&item)) << row.situation << ": " << action;
        }
        // The variants follow their first.
        for (const char* action : {"onDopeSheetSetExposure2:", "onDopeSheetSetExposure3:",
                                   "onDopeSheetSetExposureCustom:"}) {
            TestItem item(action), first("onDopeSheetSetExposure1:");
            // Each exposure variant must be enabled exactly when exposure 1 is; the loop below
            // checks the same for the mouth variants against mouth A.
            EXPECT_EQ(commands.validateUserInterfaceItem(&item), commands.validateUserInterfaceItem(&first))
                << row.situation << ": " << action;
        }
        for (const char* action : {"onLipSyncMouthB:", "onLipSyncMouthC:", "onLipSyncMouthD:", "onLipSyncMouthE:",
                                   "onLipSyncMouthF:", "onLipSyncMouthG:", "onLipSyncMouthX:"}) {
            TestItem item(action), first("onLipSyncMouthA:");
            EXPECT_EQ(commands.validateUserInterfaceItem(&item), commands.validateUserInterfaceItem(&first))
                << row.situation << ": " << action;
        }
    }
}

TEST_F(DopeSheetCommandsTest, WhileAModalDialogRunsEveryCommandIsDisabled)
{
    const std::vector<std::string>& actions = DopeSheetCommands::actions();
    // The registered actions must be at least as many as both tables together, and each
    // always-enabled action must be known.
    ASSERT_GE(actions.size(), std::size(kConditional) + std::size(kAlways));
    for (const char* action : kAlways)
        EXPECT_TRUE(DopeSheetCommands::respondsToAction(action)) << action;
    // While modal, every registered action is disabled, including the ones that are always enabled
    // otherwise.
    host.modal = true;
    for (const std::string& action : actions) {
        TestItem item(action);
        EXPECT_FALSE(commands.validateUserInterfaceItem(&item)) << action;
    }
    // Leaving modal mode enables commands again.
    host.modal = false;
    TestItem item("onResetWidth:");
    EXPECT_TRUE(commands.validateUserInterfaceItem(&item));
    // An action the sheet does not own is neither validated nor performed.
    TestItem stranger("onGridOnOff:");
    EXPECT_FALSE(commands.validateUserInterfaceItem(&stranger)) << "not a command of the sheet";
    EXPECT_FALSE(commands.performAction("onGridOnOff:", &stranger));
}

TEST_F(DopeSheetCommandsTest, DisplayTogglesCheckTheirItems)
{
    const char* const toggles[] = {"onDopeSheetExposureWithText:", "onDopeSheetShowLevelName:",
                                   "onToggleAnnotation:", "onMuteSound:"};
    // Reads each toggle's state after validation; the state is always set, so dereferencing it is
    // valid.
    auto states = [&] {
        std::string text;
        for (const char* action : toggles) {
            TestItem item(action);
            EXPECT_TRUE(commands.validateUserInterfaceItem(&item)) << action;
            text += std::to_string(*item.state());
        }
        return text;
    };
    // The initial state is "1110".
    EXPECT_EQ(states(), "1110") << "exposures as text, names and notes shown, never muted";
    // Running each toggle once turns its check off.
    for (const char* action : toggles)
        Run(action);
    EXPECT_EQ(states(), "0000");
    TestItem refresh("onUpdateAllunSynchronizedThumbnails:");
    // The thumbnail refresh is enabled only while thumbnails are shown.
    EXPECT_FALSE(commands.validateUserInterfaceItem(&refresh)) << "thumbnails hidden";
    DS_DopeSheetViewImpl_toggleThumbnails(host.impl);
    EXPECT_TRUE(commands.validateUserInterfaceItem(&refresh));
    Run("onResetWidth:");
    // The width reset asks the host to set every column to 100. It is the only host call recorded,
    // because none of the toggles reached the host.
    EXPECT_EQ(host.calls, std::vector<std::string>{"setAllColumnWidths 100.000000"});
}

// Each command in turn on the sheet the one before left; the undo step it
// adds ("-" none, "=" the same step stays the newest).
TEST_F(DopeSheetCommandsTest, ARunOfCommandsLeavesTheseUndoSteps)
{
    // Dialog answers queued by the steps below: three unnamed cells, and two named cells in mode
    // 1.
    DopeSheetCreateCellsAnswer three;
    three.numberToCreate = 3;
    DopeSheetCreateCellsAnswer namedAfter;
    namedAfter.numberToCreate = 2;
    namedAfter.mode = 1;
    namedAfter.named = true;
    const struct Step {
        std::function<void(Fx)> before;
        const char* action;
        std::string undo;
    } steps[] = {
        {[](Fx t) { t.Select(0, kInk); }, "onDopeSheetSetExposure2:", Localized("DS_CHANGE_EXPOSURE")},
        {[](Fx t) { t.Select(0, kInk); }, "onLockDrawing:", "Lock Drawing"},
        {[](Fx t) { t.Select(0, kInk); }, "onLockDrawing:", "UnLock Drawing"},
        {[](Fx t) { t.Select(0, kPaint); }, "onDopeSheetEmptyCell:", Localized("DS_CLEAR_DRAWING")},
        {[](Fx t) { t.Select(1, kPaint); }, "onDopeSheetClearCell:", Localized("DS_CLEAR")},
        {[](Fx t) { t.Select(0, kInk); }, "onDopeSheetDeleteCell:", Localized("DS_DELETE_CELL")},
        {[](Fx t) { t.Select(0, kInk); }, "copy:", "="},
        {[](Fx t) { t.Select(0, kInk); }, "cut:", Localized("DS_EDIT_CUT")},
        {[](Fx t) { t.Select(0, kInk); }, "paste:", Localized("DS_EDIT_PASTE")},
        {[](Fx t) { t.Select(3, kVoice); }, "onRemoveSound:", Localized("DS_REMOVE_SOUND")},
        {[](Fx t) { t.Select(0, kInk, 2, kInk); }, "onDopeSheetAddNamedCell:", Localized("DS_CREATE_NAMED_CELL")},
        {[three](Fx t) {
             t.Select(0, kInk);
             t.host.createCells = three;
         },
         "onDopeSheetAddUnNamedCell:", Localized("DS_ADD_EMPTY_CELL")},
        {[namedAfter](Fx t) {
             t.Select(0, kInk);
             t.host.createCells = namedAfter;
         },
         "onDopeSheetAddNamedCell:", Localized("DS_CREATE_NAMED_CELL")},
        {[](Fx t) {
             t.Select(0, kInk);
             // No answer queued: the dialog plays cancelled and the history stays as it was.
             t.host.createCells.reset();
         },
         "onDopeSheetAddNamedCell:", "="},
        {[](Fx t) {
             t.Select(0, kInk);
             // The annotation dialog returns this text, which becomes the cell's note.
             t.host.annotationAnswer = "check the hands";
         },
         "onInsertCellAnnotation:", "Modify Cell Note"},
        {[](Fx t) { t.Select(0, kInk); }, "onInsertLevelAnnotation:", "Modify Element Note"},
        {[](Fx t) { t.Select(0, kInk); }, "onAddVectorElement:", Localized("DS_ADD_ELEMENT")},
        {[](Fx t) { t.Select(0, kInk); }, "onDuplicateColumn:", "Clone Element"},
        {[](Fx t) { t.Select(0, kInk); }, "elementSendToBack:", Localized("DS_REORDER_ELEMENT")},
        {[](Fx t) { t.Select(0, kInk); }, "onHideThisElement:", Localized("DS_HIDE_ELEMENT")},
        {[](Fx t) { t.Select(0, kInk); }, "onShowAll:", Localized("DS_SHOW_ELEMENT")},
        {[](Fx t) { t.Select(0, kInk); }, "onDopeSheetDeleteElement:", Localized("DS_DELETE_ELEMENT")},
    };
    std::vector<std::string> got, want;
    for (const Step& step : steps) {
        step.before(*this);
        // A step reads "=" only when both the undo count and the newest title are unchanged; a new
        // step with the same title as the last still shows its title.
        const size_t count = UndoCount();
        const std::string before = UndoTitle();
        Run(step.action);
        got.push_back(std::string(step.action) + " " +
                      (UndoCount() == count && UndoTitle() == before ? std::string("=") : UndoTitle()));
        want.push_back(std::string(step.action) + " " + step.undo);
    }
    EXPECT_EQ(got, want);
}

// The insert commands: several rows selected need no dialog; otherwise the
// dialog's entire-row choice, mode and count decide.
TEST_F(DopeSheetCommandsTest, InsertCommandsFollowTheSelectedRowsAndTheDialog)
{
    // Builds a dialog answer in the order count, mode, entire row, named.
    const auto answer = [](int count, int mode, bool entireRow, bool named) {
        return std::optional<DopeSheetCreateCellsAnswer>(DopeSheetCreateCellsAnswer{count, mode, entireRow, named});
    };
    const struct Row {
        const char* what;
        std::function<void(Fx)> select;
        const char* action;
        std::optional<DopeSheetCreateCellsAnswer> dialog;
        std::string dialogCall; // "" none
        std::string sheet;      // Ink | Paint, then the newest undo step
    } rows[] = {
        {"three rows of a drawing element, empty cells", [](Fx t) { t.Select(0, kInk, 2, kInk); },
         "onDopeSheetAddUnNamedCell:", std::nullopt, "", "1 1 2 . 3 | 5 5 | -"},
        {"three rows of an image element, empty cells", [](Fx t) { t.Select(0, kPics, 2, kPics); },
         "onDopeSheetAddUnNamedCell:", std::nullopt, "", "1 1 2 . 3 | 5 5 | " + Localized("DS_ADD_EMPTY_CELL")},
        {"two rows over two columns, named cells", [](Fx t) { t.Select(1, kInk, 2, kPaint); },
         "onDopeSheetAddNamedCell:", std::nullopt, "",
         "1 4 5 1 2 . 3 | 5 6 7 5 | " + Localized("DS_CREATE_NAMED_CELL")},
        {"one cell, two empty cells at it", [](Fx t) { t.Select(1, kInk); }, "onDopeSheetAddUnNamedCell:",
         answer(2, 0, false, false), "createCellsDialog 0 1 0 1",
         "1 . . 1 2 . 3 | 5 5 | " + Localized("DS_ADD_EMPTY_CELL")},
        {"one cell, two empty cells after it", [](Fx t) { t.Select(1, kInk); }, "onDopeSheetAddUnNamedCell:",
         answer(2, 1, false, false), "createCellsDialog 0 1 0 1",
         "1 1 . . 2 . 3 | 5 5 | " + Localized("DS_ADD_EMPTY_CELL")},
        {"one cell, two named cells after it", [](Fx t) { t.Select(1, kInk); }, "onDopeSheetAddNamedCell:",
         answer(2, 1, false, true), "createCellsDialog 0 1 0 0",
         "1 1 4 5 2 . 3 | 5 5 | " + Localized("DS_CREATE_NAMED_CELL")},
        {"one cell, two entire rows at it", [](Fx t) { t.Select(1, kInk); }, "onDopeSheetAddNamedCell:",
         answer(2, 0, true, true), "createCellsDialog 0 1 0 0",
         "1 . . 1 2 . 3 | 5 . . 5 | " + Localized("DS_ADD_EMPTY_CELL")},
        {"one row over two columns, an entire row after it", [](Fx t) { t.Select(1, kInk, 1, kPaint); },
         "onDopeSheetAddUnNamedCell:", answer(1, 1, true, false), "createCellsDialog 0 1 0 1",
         "1 1 . 2 . 3 | 5 5 . | " + Localized("DS_ADD_EMPTY_CELL")},
        {"a cancelled dialog", [](Fx t) { t.Select(1, kInk); }, "onDopeSheetAddNamedCell:", std::nullopt,
         "createCellsDialog 0 1 0 0", "1 1 2 . 3 | 5 5 | -"},
    };
    // Each case starts from a fresh fixture. host.calls is cleared by hand because the host keeps
    // its calls across SetUp, and the answer is queued before the selection is made.
    for (const Row& row : rows) {
        TearDown();
        SetUp();
        host.calls.clear();
        host.createCells = row.dialog;
        row.select(*this);
        Run(row.action);
        EXPECT_EQ(host.calls, row.dialogCall.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{row.dialogCall})
            << row.what;
        // Each case compares the Ink and Paint exposures and the newest undo step. For example,
        // two empty cells "at" frame 1 (mode 0) give "1 . . 1 2 . 3", and "after" it (mode 1) give
        // "1 1 . . 2 . 3". An entire-row insert also opens rows in Paint.
        EXPECT_EQ(Picture(*ink) + " | " + Picture(*paint) + " | " + UndoTitle(), row.sheet) << row.what;
    }
}

// The vectorize panel offers every image type the image import reads, and
// the chosen files reach the sheet only after the dialog's OK.
TEST_F(DopeSheetCommandsTest, ImportAndVectorizeOffersTheImageTypesThenAsks)
{
    std::vector<std::string> files;
    // Five files in the shared folder whose content is not a picture.
    for (const char* name : {"a.png", "b.bmp", "c.pict", "d.ai", "e.jpg"}) {
        files.push_back(*folder + name);
        std::ofstream(files.back()) << "not a picture";
    }
    ScriptedPanelScript& script = ScriptedPanels_script();
    script = ScriptedPanelScript();
    script.candidates = files;
    // The scripted panel offers the candidates and returns a.png and c.pict when confirmed.
    script.chosen = {files[0], files[2]};
    script.directory = *folder;

    // A panel closed without a choice skips the vectorize dialog.
    script.confirm = false;
    Run("onImportAndVectorize:");
    EXPECT_TRUE(host.calls.empty()) << "no file chosen: no dialog";

    script.confirm = true;
    Run("onImportAndVectorize:");
    // The panel lists the PNG, BMP, PICT and JPEG files and leaves the AI file out.
    EXPECT_EQ(ScriptedPanels_lastRun().shown,
              (std::vector<std::string>{files[0], files[1], files[2], files[4]}));
    EXPECT_TRUE(ScriptedPanels_lastRun().allowsMultipleSelection);
    // With no answer queued, the vectorize dialog plays cancelled, so nothing is imported and no
    // alert is raised.
    EXPECT_EQ(host.calls, std::vector<std::string>{"vectorizeDialog"}) << "cancelled";
    EXPECT_TRUE(alerts.empty());

    // An answer is queued this time, so both chosen files go on to the sheet.
    host.vectorize = DopeSheetVectorizeAnswer{127, 2};
    Run("onImportAndVectorize:");
    // Neither file holds a picture: the PNG cannot be read and the PICT is
    // skipped, so the sheet was given both.
    ASSERT_EQ(alerts.size(), 2u) << ::testing::PrintToString(alerts);
    // One of the two alerts names the PICT file.
    EXPECT_NE((alerts[0] + alerts[1]).find("c.pict"), std::string::npos) << ::testing::PrintToString(alerts);
    // The panel script is global, so it is reset and later tests do not inherit these files.
    script = ScriptedPanelScript();
}

} // namespace
