/*
 * Tests the dope sheet's editing commands against a one-scene project, checking the saved project
 * bytes, the Ink cell picture, the undo history and any alerts. The fixture puts the sheet on a
 * recording window and a grid observable. It also replaces the message panel presenter, so each
 * alert's text is stored in alerts and answered with alertAnswer. Each test selects cells through
 * the shared current cell and calls the sheet, or simulates the grid's notifications. TearDown
 * detaches the sheet before the sheet and the set are destroyed, then puts back the presenter that
 * SetUp replaced.
 */
#include "support/DrawingLevelTestSupport.h"
#include "support/RecordingDopeSheetWindow.h"
#include "support/SceneTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Interface/MessagePanel.h"
#include "ScriptedPanels.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Media/AS_MediaObj.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "Text/LocalizedText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A media object of fixed length 100, linked to a media-link level by the media-extension test.
class EditClip : public AS_MediaObj {
public:
    EditClip() : AS_MediaObj(UT_String("/m/walk.mov")) {}
    int32_t GetLength() const override { return 100; }
};

// One scene: drawing elements "Ink" (1 1 2 . 3) and "Paint" (5 5), with the
// sheet attached to a recording window and alerts recorded.
class DopeSheetEditTest : public ::testing::Test {
protected:
    // Drawing fixtures and persistent types are registered before any project object is built. The
    // presenter lambda captures this, so a test sets alertAnswer before the edit that raises the
    // alert.
    void SetUp() override
    {
        RegisterDrawingFixtures();
        AnimationSet_RegisterPersistentTypes();
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return alertAnswer;
        });
        set = std::make_unique<CAnimationSetObj>();
        auto main = NewScene(set->NewSceneId(), "Main");
        // The scene takes ownership through AddLevel; the fixture keeps only a non-owning pointer
        // to Ink, and scene is likewise read before main releases ownership to the set.
        ink = MakeLevel("1 1 2 . 3", "Ink", main->NewLevelId()).release();
        main->AddLevel(ink);
        main->AddLevel(MakeLevel("5 5", "Paint", main->NewLevelId()).release());
        scene = main.get();
        set->AddScene(main.release(), -1);
        // Main is made current before the sheet is attached, so the sheet lays out Main's two
        // columns, Ink at 0 and Paint at 1.
        set->SetCurrentScene(scene);
        sheet = std::make_unique<DS_DopeSheetViewImpl>(&window, set.get());
        // No element list is attached here, only the grid.
        sheet->SetDocument(&grid, nullptr);
    }
    void TearDown() override
    {
        // Detaching first lets the sheet leave the grid while the set it shows still exists.
        sheet->Detach(&grid, nullptr);
        sheet.reset();
        set.reset();
        // Restoring the previous presenter stops later code from writing into this fixture's
        // destroyed alerts vector.
        MessagePanel_SetPresenter(previous);
    }
    UT_UndoRedoManager& History() { return *set->GetCommandHistory(); }
    // Counts journal lines that start with prefix: rfind(prefix, 0) == 0 only matches at position
    // 0, so "setLock 1 0 0" counts a line "setLock 1 0 0" but not one merely containing it.
    int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& line : window.journal)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Clearing the range leaves a one-cell selection, so the edit applies only to the cell at that
    // frame and column.
    void Select(int32_t frame, int32_t column)
    {
        AS_GetCurrentCell().SetCell(frame, column);
        AS_GetCurrentCell().ClearRange();
    }

    FixtureLevelServices services;
    MessagePanelPresenter previous;
    std::vector<std::string> alerts;
    // The presenter's answer to every alert: 1 by default, set to 0 by a test that declines a
    // confirmation.
    int alertAnswer = 1;
    RecordingDopeSheetWindow window;
    DS_PelmoGridObservable grid;
    std::unique_ptr<CAnimationSetObj> set;
    std::unique_ptr<DS_DopeSheetViewImpl> sheet;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
};

TEST_F(DopeSheetEditTest, EachEditIsOneUndoStepThatRestoresTheProjectExactly)
{
    // undoName is either a localization key, recognised by its "DS_" prefix, or a literal history
    // title.
    const struct Case {
        const char* name;
        int32_t frame;
        int32_t column;
        std::function<void(DS_DopeSheetViewImpl&)> edit;
        const char* undoName;
        // Level ids are never given twice: undoing an addition leaves the
        // scene's level-id counter where the edit put it. An undone clone
        // keeps its share of the drawings until the project is saved, which
        // changes the stored form of its source until then: only the cells
        // are compared.
        enum { kExact, kLevelIdKept, kCellsOnly } undone = kExact;
    } cases[] = {
        {"rename cell", 2, 0, [](DS_DopeSheetViewImpl& s) { s.RenameCell("9"); }, "DS_RENAME_CELL"},
        {"name empty cell", 3, 0, [](DS_DopeSheetViewImpl& s) { s.RenameCell("4"); }, "DS_RENAME_CELL"},
        {"cell note", 1, 0, [](DS_DopeSheetViewImpl& s) { s.SetCellNote("hands"); }, "Modify Cell Note"},
        {"element note", 0, 1, [](DS_DopeSheetViewImpl& s) { s.SetElementNote("slow"); }, "Modify Element Note"},
        {"delete element", 0, 1, [](DS_DopeSheetViewImpl& s) { s.DeleteElement(); }, "DS_DELETE_ELEMENT"},
        {"change exposure", 0, 0, [](DS_DopeSheetViewImpl& s) { s.ChangeExposure(3); }, "DS_CHANGE_EXPOSURE"},
        {"delete cell", 1, 0, [](DS_DopeSheetViewImpl& s) { s.DeleteCells(false, DS_CellRange()); },
         "DS_DELETE_CELL"},
        {"hide element", 0, 0, [](DS_DopeSheetViewImpl& s) { s.HideCurrentElement(); }, "DS_HIDE_ELEMENT"},
        {"move element", 0, 0, [](DS_DopeSheetViewImpl& s) { s.MoveElement(0, 1); }, "DS_REORDER_ELEMENT"},
        {"add element", 0, 0, [](DS_DopeSheetViewImpl& s) { s.AddElement(1, "Pen", 0, 12); }, "DS_ADD_ELEMENT",
         Case::kLevelIdKept},
        {"add empty cells", 1, 0, [](DS_DopeSheetViewImpl& s) { s.CreateEmptyCells(2, true, DS_CellRange()); },
         "DS_ADD_EMPTY_CELL"},
        {"create drawings below", 1, 0,
         [](DS_DopeSheetViewImpl& s) { s.CreateNamedCells(1, false, DS_CellRange()); }, "DS_CREATE_NAMED_CELL"},
        {"add empty frames over a row", 0, 0, [](DS_DopeSheetViewImpl& s) { s.AddEmptyFrames(2, 1, 0); },
         "DS_ADD_EMPTY_CELL"},
        {"clear cells", 0, 0, [](DS_DopeSheetViewImpl& s) { s.ClearCells(); }, "DS_CLEAR"},
        {"cut", 2, 0, [](DS_DopeSheetViewImpl& s) { s.Cut(); }, "DS_EDIT_CUT"},
        {"text typed into a cell", 4, 0,
         [this](DS_DopeSheetViewImpl&) { grid.NotifyCellTextEdited(nullptr, "7"); }, "DS_RENAME_CELL"},
        {"paste past the end of an element", 0, 0,
         [this](DS_DopeSheetViewImpl& s) {
             // Copies frames 0 to 2 of Ink (1 1 2), then pastes at the top of Paint, which has
             // only two cells, so the paste runs past Paint's end.
             AS_GetCurrentCell().SetRange({0, 0}, {2, 0});
             s.Copy();
             Select(0, 1);
             s.Paste(false);
         },
         "DS_EDIT_PASTE"},
        // Last: the undone clone changes the stored form until a save, which
        // the cases after it would compare.
        {"clone element", 0, 0, [](DS_DopeSheetViewImpl& s) { s.CloneElement(); }, "Clone Element",
         Case::kCellsOnly},
    };
    // All cases share one fixture; each ends with an undo, so the next starts from the original
    // project.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.frame, c.column);
        // Snapshots taken after selecting, so only the edit itself can make them differ.
        const Bytes before = SavedBytes(*set);
        const std::string pictureBefore = Picture(*ink);
        const size_t steps = History().GetUndoCount();
        c.edit(*sheet);
        const Bytes after = SavedBytes(*set);
        const std::string picture = Picture(*ink);
        // An edit that leaves the saved bytes alone would make the undo comparisons below prove
        // nothing.
        EXPECT_NE(after, before);
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        // For example "DS_RENAME_CELL" is looked up in the localized text, while "Modify Cell
        // Note" is compared as written.
        const std::string expected =
            std::string(c.undoName).rfind("DS_", 0) == 0 ? CString_localizedString(c.undoName).str() : c.undoName;
        EXPECT_EQ(History().GetUndoTitle().str(), expected);
        // Ink's picture is checked in every mode; for kCellsOnly it is the only comparison after
        // undo.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Picture(*ink), pictureBefore);
        if (c.undone == Case::kExact)
            EXPECT_EQ(SavedBytes(*set), before);
        else if (c.undone == Case::kLevelIdKept)
            EXPECT_EQ(SavedBytes(*set), WithLevelIdCountersOf(*set, before));
        // Redo must rebuild the exact edited bytes, clone included, and the final undo hands the
        // next case the original project.
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Picture(*ink), picture);
        EXPECT_EQ(SavedBytes(*set), after);
        ASSERT_TRUE(History().Undo());
    }
    // None of these edits may raise an alert.
    EXPECT_TRUE(alerts.empty());
}

TEST_F(DopeSheetEditTest, RefusedEditsChangeNothing)
{
    // Every refused case is measured against this one snapshot and undo count, so a refusal that
    // changed anything would also break the cases after it.
    const Bytes before = SavedBytes(*set);
    const size_t steps = History().GetUndoCount();
    // 260 bytes, past the 255-byte file name limit the case name refers to.
    const std::string tooLong(260, 'x');
    // In the last case, shrinking window.identifiers to one makes the window report a single
    // column, and deleting it is refused without an alert.
    const struct {
        const char* name;
        std::function<void()> edit;
        int alerts;
    } cases[] = {
        {"slash", [&] { Select(2, 0), sheet->RenameCell("a/b"); }, 1},
        {"file name past 255 bytes", [&] { Select(3, 0), sheet->RenameCell(tooLong.c_str()); }, 1},
        {"empty text over a drawing", [&] { Select(2, 0), sheet->RenameCell(""); }, 0},
        {"the last column", [&] { Select(0, 0), window.identifiers.resize(1), sheet->DeleteElement(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the count checked is that case's alerts alone.
        alerts.clear();
        c.edit();
        EXPECT_EQ(SavedBytes(*set), before);
        EXPECT_EQ(History().GetUndoCount(), steps);
        ASSERT_EQ(int(alerts.size()), c.alerts);
        // Both the slash and the overlong name are reported with the same invalid-character alert.
        if (c.alerts)
            EXPECT_EQ(alerts[0], CString_localizedString("DS_InvalidCharacterAlert").str());
    }
    // After all refusals, Ink still shows its original cells.
    EXPECT_EQ(Picture(*ink), "1 1 2 . 3");
}

TEST_F(DopeSheetEditTest, ElementRenameAsksAgainUntilTheNameIsFree)
{
    Select(0, 0);
    // "paint" matches the existing "Paint" only when case is ignored, yet it is refused with an
    // alert and the question is asked again; "Brush" is then taken.
    window.dialogNames = {"paint", "Brush"};
    sheet->RenameElement();
    EXPECT_EQ(ink->GetName().str(), "Brush");
    EXPECT_EQ(Count("askForNewLevelName"), 2);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], CString_localizedString("DS_RENAME_ELEMENT_ERROR").str());
    // Two questions and one refusal still leave a single undo step.
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Rename Drawing Element");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(ink->GetName().str(), "Ink");

    // The same name in other letters, or a cancelled question: nothing.
    window.dialogNames = {"INK"};
    // "INK" differs from "Ink" only in case and is not applied; the second call is cancelled
    // through dialogOk.
    sheet->RenameElement();
    window.dialogOk = false;
    sheet->RenameElement();
    EXPECT_EQ(ink->GetName().str(), "Ink");
    // The count is 0 because the earlier rename was undone and neither call added a step.
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

TEST_F(DopeSheetEditTest, DrawingRenameOntoATakenNameGoesAheadOnlyWhenConfirmed)
{
    ink->GetDrawingAt(2)->SetDrawing(new FxVectorDrawing(5));
    // Frame 2 shows Ink's drawing "2"; the answer "1" names a drawing that already exists.
    Select(2, 0);
    const struct {
        const char* name;
        const char* answer;
        int alertAnswer;
        std::string alert;
        bool renamed;
    } cases[] = {
        {"taken, declined", "1", 0, "“1”", false},
        {"slash", "a/b", 1, CString_localizedString("DS_InvalidCharacterAlert").str(), false},
        {"taken, confirmed", "1", 1, "“1”", true},
    };
    // The cases run in order on one fixture, so the count stays 0 until the confirmed case makes
    // it 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        // The presenter returns this to the confirmation: 0 declines, 1 goes ahead.
        alertAnswer = c.alertAnswer;
        window.dialogNames = {c.answer};
        sheet->RenameDrawing();
        ASSERT_EQ(alerts.size(), 1u);
        // The taken-name alert only has to contain the quoted name, not match a whole text.
        EXPECT_NE(alerts[0].find(c.alert), std::string::npos) << alerts[0];
        EXPECT_EQ(History().GetUndoCount(), c.renamed ? 1u : 0u);
    }
    EXPECT_EQ(History().GetUndoTitle().str(), CString_localizedString("DS_RENAME_DRAWING").str());
}

TEST_F(DopeSheetEditTest, APegOrCameraAddedIsFollowedByTheAlertThatItHasNoColumn)
{
    // Each of these two kinds is added, and each addition must bring exactly one alert.
    for (int32_t kind : {3, 4}) {
        alerts.clear();
        sheet->AddElement(1, "Rig", kind, 10);
        ASSERT_EQ(alerts.size(), 1u) << kind;
        EXPECT_EQ(alerts[0], CString_localizedString("DS_ELEMENT_NOT_VISIBLE").str());
    }
    // Both additions are undo steps even though each was followed by an alert.
    EXPECT_EQ(History().GetUndoCount(), 2u);
    alerts.clear();
    // A kind 0 element raises no alert, even under the name "Ink", which is already taken.
    sheet->AddElement(1, "Ink", 0, 10);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(DopeSheetEditTest, ImportsThatCannotRunTellTheUserOrDoNothing)
{
    const Bytes before = SavedBytes(*set);
    // Resetting the script leaves no setting from another test; a refused confirmation then
    // cancels every panel.
    ScriptedPanels_script() = ScriptedPanelScript();
    ScriptedPanels_script().confirm = false;
    sheet->ImportImages();
    // The image import's panel must allow several files at once even though it is cancelled.
    EXPECT_TRUE(ScriptedPanels_lastRun().allowsMultipleSelection);
    EXPECT_FALSE(sheet->ImportIllustrator());
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(SavedBytes(*set), before);
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

TEST_F(DopeSheetEditTest, PasteIsOneStepAndALabelsPasteElsewhereIsExplained)
{
    AS_CellIteratorObservable& cell = AS_GetCurrentCell();
    cell.SetCell(0, 0);
    cell.SetRange({0, 0}, {2, 0});
    sheet->Copy();
    // Copy leaves the history untouched, so the steps counted below come from the pastes alone.
    EXPECT_EQ(History().GetUndoCount(), 0u) << "copying is no edit";

    Select(0, 1);
    // A labels paste into a different column is refused and explained with one alert.
    EXPECT_FALSE(sheet->Paste(true));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], CString_localizedString("DS_CANT_PASTE_LABELS").str());
    EXPECT_EQ(History().GetUndoCount(), 0u);

    // Paint is found by its position 1 in the composition order.
    auto* paint = static_cast<AS_DrawingLevelObj*>(scene->GetDSCompositionOrder()->GetLevelAt(1));
    // The plain paste writes the three copied cells over Paint's two, giving "1 1 2".
    EXPECT_TRUE(sheet->Paste(false));
    EXPECT_EQ(Picture(*paint), "1 1 2");
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

TEST_F(DopeSheetEditTest, LockTogglesTheShownDrawingsAndTheirMarks)
{
    Select(0, 0);
    // Starting from true shows that GetLockState really writes false.
    bool locked = true;
    ASSERT_TRUE(sheet->GetLockState(locked));
    EXPECT_FALSE(locked);
    // Cleared so Count sees only the marks the toggle sends.
    window.journal.clear();
    sheet->ToggleLock();
    EXPECT_TRUE(ink->GetDrawingAt(1)->IsLocked()) << "the drawing, in every cell that shows it";
    EXPECT_EQ(History().GetUndoTitle().str(), "Lock Drawing");
    EXPECT_EQ(Count("setLock 1 0 0"), 1) << "the cell shows its lock";

    // A range over locked and unlocked drawings has no common state.
    AS_GetCurrentCell().SetRange({0, 0}, {2, 0});
    // The range covers frames 0 to 2, now mixing locked and unlocked drawings, so there is no
    // common state to report.
    EXPECT_FALSE(sheet->GetLockState(locked));
    Select(3, 0);
    EXPECT_FALSE(sheet->GetLockState(locked)) << "an empty cell";

    Select(1, 0);
    // The same toggle now unlocks and records a differently titled step, which undo reverses.
    sheet->ToggleLock();
    EXPECT_FALSE(ink->GetDrawingAt(0)->IsLocked());
    EXPECT_EQ(History().GetUndoTitle().str(), "UnLock Drawing");
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(ink->GetDrawingAt(0)->IsLocked());
}

TEST_F(DopeSheetEditTest, MediaExtensionAndItsCheckCoverEverySelectedRow)
{
    AS_MediaLinkLevelObj* clip = AS_CreateMediaLinkLevel("Clip", scene->NewLevelId());
    scene->AddLevel(clip);
    // A run of media in rows 14 to 23 only.
    ASSERT_EQ(clip->LinkMediaObject(new EditClip, 14, 24), 10);
    const int32_t column = scene->GetDSCompositionOrder()->FindPosition(clip->GetLevelId());
    AS_CellIteratorObservable& cell = AS_GetCurrentCell();

    cell.SetCell(13, column);
    cell.SetRange({13, column}, {14, column});
    // The range 13 to 14 ends on the run's first row, so it can be extended; 10 to 13 ends before
    // the run.
    EXPECT_TRUE(sheet->CanExtendMedia()) << "the run lies in the selection's last row";
    cell.SetRange({10, column}, {13, column});
    EXPECT_FALSE(sheet->CanExtendMedia());

    cell.SetRange({13, column}, {14, column});
    const size_t steps = History().GetUndoCount();
    // The extension is one undo step, titled "Reset Media".
    sheet->ExtendMedia();
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoTitle().str(), "Reset Media");
}

} // namespace
