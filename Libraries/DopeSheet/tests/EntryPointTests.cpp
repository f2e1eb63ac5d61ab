// The window's plain entries into the sheet: each one to its effect, null
// handles, and the order in which the window calls them over a document's
// life.

#include "support/DrawingLevelTestSupport.h"
#include "support/RecordingDopeSheetWindow.h"
#include "support/SceneTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Interface/MessagePanel.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"
#include "Text/LocalizedText.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Impl = DS_DopeSheetViewImpl*;

// Turns an entry's numeric answer into text so a row can join several answers into one string,
// e.g. 1 and 0 become "10".
std::string Num(int32_t value) { return std::to_string(value); }

// Seeds the output with "previous text" before running the entry, so a row can tell an entry that
// left the string alone from one that wrote an empty string.
std::string Out(const std::function<void(UT_String*)>& entry)
{
    UT_String text("previous text");
    entry(&text);
    return text.str();
}

// One scene "Main": drawing elements "Ink" (1 1 2 . 3) and "Paint" (5 5),
// made afresh for each row, its sheet made and attached through the entries.
class EntryPointTest : public ::testing::Test {
public:
    // Registers the drawing fixtures and persistent types before any scene is built. It swaps in a
    // message presenter that records each message and answers 1 instead of waiting for the user,
    // and keeps the old presenter for TearDown.
    void SetUp() override
    {
        RegisterDrawingFixtures();
        AnimationSet_RegisterPersistentTypes();
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
    }
    void TearDown() override
    {
        // Closes first, so a sheet still open is detached and freed before the presenter is put
        // back. With no open sheet the entries get a null handle, which they ignore.
        Close();
        MessagePanel_SetPresenter(previous);
    }
    void Open()
    {
        // Builds a new set holding scene "Main" with Ink and Paint. Each release hands a level to
        // the scene and the scene to the set, so ink, paint and scene stay valid until Close
        // resets the set.
        set = std::make_unique<CAnimationSetObj>();
        auto main = NewScene(set->NewSceneId(), "Main");
        ink = MakeLevel("1 1 2 . 3", "Ink", main->NewLevelId()).release();
        main->AddLevel(ink);
        paint = MakeLevel("5 5", "Paint", main->NewLevelId()).release();
        main->AddLevel(paint);
        scene = main.get();
        set->AddScene(main.release(), -1);
        set->SetCurrentScene(scene);
        // A fresh recording window for each open keeps journal entries and queued dialog answers
        // from an earlier row out of this one.
        window = RecordingDopeSheetWindow();
        alerts.clear();
        // The sheet is created for the window and the set, then attached to both grid observables;
        // an attached sheet adds one observer to each.
        impl = DS_DopeSheetViewImpl_create(&window, set.get());
        DS_DopeSheetViewImpl_setDocument(impl, &grid, &list);
    }
    void Close()
    {
        // Detach comes before delete, and the sheet is deleted before the set it was created for
        // is reset.
        DS_DopeSheetViewImpl_detach(impl, &grid, &list);
        DS_DopeSheetViewImpl_delete(impl);
        impl = nullptr;
        set.reset();
    }
    void Select(int32_t frame, int32_t column)
    {
        // The entries act on the shared current cell. Clearing the range leaves a single-cell
        // selection, which is why hasNoRange answers 1 in its row.
        AS_GetCurrentCell().SetCell(frame, column);
        AS_GetCurrentCell().ClearRange();
    }
    // The cells of both elements, the columns' order and the newest undo
    // step's name ("-" for none).
    std::string State() const
    {
        std::string columns;
        const AS_CompositionOrder* order = scene->GetDSCompositionOrder();
        for (int32_t position = 0; position < order->GetCount(); ++position)
            columns += order->GetLevelAt(position)->GetName().str() + " ";
        const UT_UndoRedoManager& history = *set->GetCommandHistory();
        const std::string undo = history.IsUndoEmpty() ? "-" : history.GetUndoTitle().str();
        // Right after Open this reads "1 1 2 . 3 | 5 5 | Ink Paint | -". Each column name carries
        // a trailing space and follows the composition order, so a reorder shows as "Paint Ink".
        return Picture(*ink) + " | " + Picture(*paint) + " | " + columns + "| " + undo;
    }

    FixtureLevelServices services;
    // The presenter in place before SetUp, restored in TearDown.
    MessagePanelPresenter previous;
    // Messages the panel would have shown; cleared on each Open.
    std::vector<std::string> alerts;
    RecordingDopeSheetWindow window;
    // Both observables outlive every sheet, so their observer counts show whether a sheet is
    // attached.
    DS_PelmoGridObservable grid;
    DS_PelmoGridObservable list;
    std::unique_ptr<CAnimationSetObj> set;
    // Null until Open and again after Close; every entry accepts null.
    Impl impl = nullptr;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
    AS_VectorGraphicLevelObj* paint = nullptr;
};

// Most expected undo titles are looked up through the same localized key the command uses, so the
// rows hold in any language. A few rows compare literal English titles instead.
std::string Localized(const char* key) { return CString_localizedString(key).str(); }

// The open sheet, as each row of the table gets it.
using Fx = EntryPointTest&;

// Every row runs on a freshly opened document and sets its own current cell, so no row sees
// another row's edits or history.
TEST_F(EntryPointTest, EachEntryReachesItsOperation)
{
    // The state straight after Open, expected from entries that change no cell, column or history.
    const std::string kUntouched = "1 1 2 . 3 | 5 5 | Ink Paint | -";
    const struct Row {
        const char* entry;
        int32_t frame, column;
        // Runs the entry on the open sheet; answers what it answered.
        std::function<std::string(Fx)> call;
        std::string answer;
        std::string state; // State() afterwards
    } rows[] = {
        {"changeExposure", 0, 0, [](Fx t) { return DS_DopeSheetViewImpl_changeExposure(t.impl, 3), ""; },
         "", "1 1 1 2 . 3 | 5 5 | Ink Paint | " + Localized("DS_CHANGE_EXPOSURE")},
        {"reorderElement", 0, 0, [](Fx t) { return DS_DopeSheetViewImpl_reorderElement(t.impl, 0, 1), ""; },
         "", "1 1 2 . 3 | 5 5 | Paint Ink | " + Localized("DS_REORDER_ELEMENT")},
        {"checkLevelName, other case", 0, 0,
         [](Fx t) { return Num(DS_DopeSheetViewImpl_checkLevelName(t.impl, "pAINT")); }, "1", kUntouched},
        {"checkLevelName, free", 0, 0, [](Fx t) { return Num(DS_DopeSheetViewImpl_checkLevelName(t.impl, "Pen")); },
         "0", kUntouched},
        {"pushRefreshTimer, popRefreshTimer", 0, 0,
         [](Fx t) {
             // The journal is cleared first so only the calls made by this push and pop count. A
             // matched pair is expected to reach the window zero times.
             t.window.journal.clear();
             DS_DopeSheetViewImpl_pushRefreshTimer(t.impl);
             DS_DopeSheetViewImpl_popRefreshTimer(t.impl);
             return Num(int32_t(t.window.journal.size()));
         },
         "0", kUntouched},
        {"addElement", 0, 0,
         [](Fx t) { return DS_DopeSheetViewImpl_addElement(t.impl, 1, "Pen", 0, 10), ""; }, "",
         "1 1 2 . 3 | 5 5 | Pen Ink Paint | " + Localized("DS_ADD_ELEMENT")},
        {"makeElementName", 0, 0,
         [](Fx t) {
             // Asked for a name from "Ink", which the scene already uses, the entry is expected to
             // answer "Ink 2" without adding an element.
             return Out([&](UT_String* s) { DS_DopeSheetViewImpl_makeElementName(t.impl, "Ink", s); });
         },
         "Ink 2", kUntouched},
        {"createEmptyCells below", 1, 0,
         [](Fx t) { return DS_DopeSheetViewImpl_createEmptyCells(t.impl, 2, 0), ""; }, "",
         "1 1 . . 2 . 3 | 5 5 | Ink Paint | " + Localized("DS_ADD_EMPTY_CELL")},
        {"createNamedCells at the cell", 1, 1,
         [](Fx t) { return DS_DopeSheetViewImpl_createNamedCells(t.impl, 1, 7), ""; }, "",
         "1 1 2 . 3 | 5 6 5 | Ink Paint | " + Localized("DS_CREATE_NAMED_CELL")},
        {"addEmptyFrames", 0, 0, [](Fx t) { return DS_DopeSheetViewImpl_addEmptyFrames(t.impl, 1, 1, 0), ""; },
         "", "1 . 1 2 . 3 | 5 . 5 | Ink Paint | " + Localized("DS_ADD_EMPTY_CELL")},
        {"deleteCells closes the gap", 1, 0, [](Fx t) { return DS_DopeSheetViewImpl_deleteCells(t.impl), ""; },
         "", "1 2 . 3 | 5 5 | Ink Paint | " + Localized("DS_DELETE_CELL")},
        {"copy records nothing", 0, 0, [](Fx t) { return DS_DopeSheetViewImpl_copy(t.impl), ""; }, "",
         kUntouched},
        {"cut", 0, 0, [](Fx t) { return DS_DopeSheetViewImpl_cut(t.impl), ""; }, "",
         ". 1 2 . 3 | 5 5 | Ink Paint | " + Localized("DS_EDIT_CUT")},
        {"deleteElement", 0, 1, [](Fx t) { return DS_DopeSheetViewImpl_deleteElement(t.impl), ""; }, "",
         "1 1 2 . 3 | 5 5 | Ink | " + Localized("DS_DELETE_ELEMENT")},
        {"renameElement", 0, 0,
         [](Fx t) {
             // The queued name answers the rename dialog the recording window would show. The undo
             // title here is compared as literal text.
             t.window.dialogNames = {"Brush"};
             DS_DopeSheetViewImpl_renameElement(t.impl);
             return t.ink->GetName().str();
         },
         "Brush", "1 1 2 . 3 | 5 5 | Brush Paint | Rename Drawing Element"},
        {"toggleTimingAsBar", 0, 0,
         [](Fx t) {
             // One toggle on a fresh sheet is expected to read back 0 and to record no undo step.
             DS_DopeSheetViewImpl_toggleTimingAsBar(t.impl);
             return Num(DS_DopeSheetViewImpl_isTimingAsBar(t.impl));
         },
         "0", kUntouched},
        {"toggleLevelNameDisplay", 0, 0,
         [](Fx t) {
             // Same shape as the timing toggle: one toggle reads back 0 and leaves the history
             // empty.
             DS_DopeSheetViewImpl_toggleLevelNameDisplay(t.impl);
             return Num(DS_DopeSheetViewImpl_isDisplayingLevelName(t.impl));
         },
         "0", kUntouched},
        {"toggleToolTips", 0, 0,
         [](Fx t) {
             // Same again for tooltips: 0 after one toggle, no undo step.
             DS_DopeSheetViewImpl_toggleToolTips(t.impl);
             return Num(DS_DopeSheetViewImpl_isShowingToolTips(t.impl));
         },
         "0", kUntouched},
        {"renameDrawing", 2, 0,
         [](Fx t) {
             // Frame 2's drawing first gets vector content. The rename then writes the queued "9"
             // as that cell's drawing name, seen in the picture as "1 1 9 . 3". Without content,
             // canRenameDrawing answers 0, as a later row shows.
             t.ink->GetDrawingAt(2)->SetDrawing(new FxVectorDrawing(5));
             t.window.dialogNames = {"9"};
             return DS_DopeSheetViewImpl_renameDrawing(t.impl), "";
         },
         "", "1 1 9 . 3 | 5 5 | Ink Paint | " + Localized("DS_RENAME_DRAWING")},
        {"setElementNote, getElementNote", 0, 1,
         [](Fx t) {
             // Column 1 is Paint, so the note is set and read on that element. Notes are recorded
             // under a literal undo title.
             DS_DopeSheetViewImpl_setElementNote(t.impl, "slow");
             return Out([&](UT_String* s) { DS_DopeSheetViewImpl_getElementNote(t.impl, s); });
         },
         "slow", "1 1 2 . 3 | 5 5 | Ink Paint | Modify Element Note"},
        {"setCellNote, getCellNote", 1, 0,
         [](Fx t) {
             DS_DopeSheetViewImpl_setCellNote(t.impl, "hands");
             // The cell note is read back through explicit coordinates rather than through the
             // current cell.
             return Out([&](UT_String* s) { DS_DopeSheetViewImpl_getCellNote(t.impl, s, 0, 1); });
         },
         "hands", "1 1 2 . 3 | 5 5 | Ink Paint | Modify Cell Note"},
        {"canCloneElement, cloneElement", 0, 1,
         [](Fx t) {
             // canCloneElement is read before cloning. Undo followed by ClearRedo returns the
             // scene and history to the untouched state, so the clone shows only through its undo
             // title.
             const std::string can = Num(DS_DopeSheetViewImpl_canCloneElement(t.impl));
             DS_DopeSheetViewImpl_cloneElement(t.impl);
             const std::string title = t.set->GetCommandHistory()->GetUndoTitle().str();
             t.set->GetCommandHistory()->Undo();
             t.set->GetCommandHistory()->ClearRedo();
             return can + " " + title;
         },
         "1 Clone Element", kUntouched},
        {"setElementColor, getElementColor", 0, 0,
         [](Fx t) {
             // Colour entries write the UI settings, not the command history, so the state stays
             // untouched.
             DS_DopeSheetViewImpl_setElementColor(t.impl, 10, 20, 30);
             uint8_t r = 0, g = 0, b = 0;
             DS_DopeSheetViewImpl_getElementColor(t.impl, &r, &g, &b);
             return Num(r) + " " + Num(g) + " " + Num(b);
         },
         "10 20 30", kUntouched},
        {"resetElementColor", 0, 0,
         [](Fx t) {
             // The colour read before any set is the default. After a set and then a reset, the
             // row answers "default" only if all three bytes match that colour again.
             uint8_t r = 0, g = 0, b = 0;
             DS_DopeSheetViewImpl_getElementColor(t.impl, &r, &g, &b);
             DS_DopeSheetViewImpl_setElementColor(t.impl, 10, 20, 30);
             DS_DopeSheetViewImpl_resetElementColor(t.impl);
             uint8_t r2 = 0, g2 = 0, b2 = 0;
             DS_DopeSheetViewImpl_getElementColor(t.impl, &r2, &g2, &b2);
             return std::string(r == r2 && g == g2 && b == b2 ? "default" : "kept");
         },
         "default", kUntouched},
        {"isVectorElement, isImageElement", 0, 0,
         [](Fx t) {
             // Ink is a vector element and not an image element, giving "10".
             return Num(DS_DopeSheetViewImpl_isVectorElement(t.impl)) +
                    Num(DS_DopeSheetViewImpl_isImageElement(t.impl));
         },
         "10", kUntouched},
        {"hasDrawing on an empty cell", 3, 0, [](Fx t) { return Num(DS_DopeSheetViewImpl_hasDrawing(t.impl)); },
         "0", kUntouched},
        {"hasDrawing, hasNoRange", 2, 0,
         [](Fx t) {
             // Frame 2 holds drawing 2 and the selection is a single cell, giving "11".
             return Num(DS_DopeSheetViewImpl_hasDrawing(t.impl)) + Num(DS_DopeSheetViewImpl_hasNoRange(t.impl));
         },
         "11", kUntouched},
        {"toggleLock, getLockState", 2, 0,
         [](Fx t) {
             // Outputs are seeded with 9 to show whether the entry wrote them. "101" means the
             // state is defined, unlocked before and locked after, and the toggle is recorded as
             // "Lock Drawing".
             uint8_t before = 9, after = 9;
             const uint8_t defined = DS_DopeSheetViewImpl_getLockState(t.impl, &before);
             DS_DopeSheetViewImpl_toggleLock(t.impl);
             DS_DopeSheetViewImpl_getLockState(t.impl, &after);
             return Num(defined) + Num(before) + Num(after);
         },
         "101", "1 1 2 . 3 | 5 5 | Ink Paint | Lock Drawing"},
        {"getLockState without a drawing", 3, 0,
         [](Fx t) {
             // On the empty cell at frame 3 the entry answers 0 yet still writes 0 to its output,
             // so the answer is "00", not "09". A null handle, by contrast, leaves the output
             // alone.
             uint8_t locked = 9;
             const std::string defined = Num(DS_DopeSheetViewImpl_getLockState(t.impl, &locked));
             return defined + Num(locked);
         },
         "00", kUntouched},
        {"importIllustrator without a file", 0, 0,
         [](Fx t) {
             // With no file to import, the entry answers 0 and shows no alert.
             const std::string imported = Num(DS_DopeSheetViewImpl_importIllustrator(t.impl));
             return imported + Num(int32_t(t.alerts.size()));
         },
         "00", kUntouched},
        {"importAndVectorize without paths", 0, 0,
         [](Fx t) { return DS_DopeSheetViewImpl_importAndVectorize(t.impl, nullptr, 3, 1, 1), ""; }, "",
         kUntouched},
        {"clearCells", 2, 0, [](Fx t) { return DS_DopeSheetViewImpl_clearCells(t.impl), ""; }, "",
         "1 1 . . 3 | 5 5 | Ink Paint | " + Localized("DS_CLEAR")},
        {"clearDrawing", 2, 0, [](Fx t) { return DS_DopeSheetViewImpl_clearDrawing(t.impl), ""; }, "",
         "1 1 2 . 3 | 5 5 | Ink Paint | " + Localized("DS_CLEAR_DRAWING")},
        {"hideOtherElements", 0, 0,
         [](Fx t) {
             // Hiding every other element leaves one column but two elements, so hidden elements
             // still count. The columns list then shows only Ink.
             DS_DopeSheetViewImpl_hideOtherElements(t.impl);
             return Num(DS_DopeSheetViewImpl_getColumnCount(t.impl)) +
                    Num(DS_DopeSheetViewImpl_getElementCount(t.impl));
         },
         "12", "1 1 2 . 3 | 5 5 | Ink | " + Localized("DS_HIDE_ELEMENT")},
        {"hideCurrentElement, showAllElements", 0, 0,
         [](Fx t) {
             // There is one column while Ink is hidden and two after showing all; the newest undo
             // step is the show.
             DS_DopeSheetViewImpl_hideCurrentElement(t.impl);
             const std::string hidden = Num(DS_DopeSheetViewImpl_getColumnCount(t.impl));
             DS_DopeSheetViewImpl_showAllElements(t.impl);
             return hidden + Num(DS_DopeSheetViewImpl_getColumnCount(t.impl));
         },
         "12", "1 1 2 . 3 | 5 5 | Ink Paint | " + Localized("DS_SHOW_ELEMENT")},
        {"sendToBack", 0, 0, [](Fx t) { return DS_DopeSheetViewImpl_sendToBack(t.impl), ""; }, "",
         "1 1 2 . 3 | 5 5 | Paint Ink | " + Localized("DS_REORDER_ELEMENT")},
        {"sendToFront", 0, 1, [](Fx t) { return DS_DopeSheetViewImpl_sendToFront(t.impl), ""; }, "",
         "1 1 2 . 3 | 5 5 | Paint Ink | " + Localized("DS_REORDER_ELEMENT")},
        {"bringForward", 0, 1, [](Fx t) { return DS_DopeSheetViewImpl_bringForward(t.impl), ""; }, "",
         "1 1 2 . 3 | 5 5 | Paint Ink | " + Localized("DS_REORDER_ELEMENT")},
        {"sendBackward", 0, 0, [](Fx t) { return DS_DopeSheetViewImpl_sendBackward(t.impl), ""; }, "",
         "1 1 2 . 3 | 5 5 | Paint Ink | " + Localized("DS_REORDER_ELEMENT")},
        {"extendMedia and its check on a drawing column", 0, 0,
         [](Fx t) {
             // On a drawing column, extending media changes nothing and the check answers 0.
             DS_DopeSheetViewImpl_extendMedia(t.impl);
             return Num(DS_DopeSheetViewImpl_canExtendMedia(t.impl));
         },
         "0", kUntouched},
        {"isFirstColumn, isLastColumn on the first", 0, 0,
         [](Fx t) {
             // Column 0 is first and not last, giving "10"; the next row checks column 1.
             return Num(DS_DopeSheetViewImpl_isFirstColumn(t.impl)) + Num(DS_DopeSheetViewImpl_isLastColumn(t.impl));
         },
         "10", kUntouched},
        {"isFirstColumn, isLastColumn on the last", 0, 1,
         [](Fx t) {
             return Num(DS_DopeSheetViewImpl_isFirstColumn(t.impl)) + Num(DS_DopeSheetViewImpl_isLastColumn(t.impl));
         },
         "01", kUntouched},
        {"canRemoveSelectedCells, canEmptySelectedCells on a drawing", 2, 0,
         [](Fx t) {
             // Frame 2 of Ink holds a drawing, so both answers are 1. The next rows show that an
             // empty cell cannot be emptied and that column 4, past both columns, cannot be
             // removed.
             return Num(DS_DopeSheetViewImpl_canRemoveSelectedCells(t.impl)) +
                    Num(DS_DopeSheetViewImpl_canEmptySelectedCells(t.impl));
         },
         "11", kUntouched},
        {"canEmptySelectedCells on an empty cell", 3, 0,
         [](Fx t) { return Num(DS_DopeSheetViewImpl_canEmptySelectedCells(t.impl)); }, "0", kUntouched},
        {"canRemoveSelectedCells past the last column", 0, 4,
         [](Fx t) { return Num(DS_DopeSheetViewImpl_canRemoveSelectedCells(t.impl)); }, "0", kUntouched},
        {"scenes", 0, 0,
         [](Fx t) {
             // Selecting index 5 with only one scene leaves the current index at 0. The name for
             // index 1 comes back empty rather than as the seeded text, so "10Main/" reads as
             // count 1, index 0, "Main" and "".
             DS_DopeSheetViewImpl_selectScene(t.impl, 5);
             return Num(DS_DopeSheetViewImpl_getSceneCount(t.impl)) +
                    Num(DS_DopeSheetViewImpl_getCurrentSceneIndex(t.impl)) +
                    Out([&](UT_String* s) { DS_DopeSheetViewImpl_getSceneName(t.impl, 0, s); }) + "/" +
                    Out([&](UT_String* s) { DS_DopeSheetViewImpl_getSceneName(t.impl, 1, s); });
         },
         "10Main/", kUntouched},
        {"canRenameDrawing without content", 2, 0,
         [](Fx t) { return Num(DS_DopeSheetViewImpl_canRenameDrawing(t.impl)); }, "0", kUntouched},
        {"canRenameDrawing with content", 2, 0,
         [](Fx t) {
             // Gives frame 2's drawing content, as the renameDrawing row does, so the check now
             // answers 1.
             t.ink->GetDrawingAt(2)->SetDrawing(new FxVectorDrawing(5));
             return Num(DS_DopeSheetViewImpl_canRenameDrawing(t.impl));
         },
         "1", kUntouched},
    };
    // SCOPED_TRACE labels any failure with the row's entry. Each row opens, selects its cell,
    // checks the answer and the state, then closes.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        Open();
        Select(row.frame, row.column);
        EXPECT_EQ(row.call(*this), row.answer);
        EXPECT_EQ(State(), row.state);
        Close();
    }
}

// Each entry with a null handle, as the window may call it before a document
// is born: nothing happens and the answer is 0, false or the string as it was.
TEST_F(EntryPointTest, ANullHandleIsIgnored)
{
    const Impl none = nullptr;
    // Sentinels that every output-taking entry must leave as they were.
    UT_String text("kept");
    uint8_t byte = 7;
    // delete, setDocument and detach receive null before anything is created, as when the window
    // has no document yet.
    DS_DopeSheetViewImpl_delete(none);
    DS_DopeSheetViewImpl_setDocument(none, &grid, &list);
    DS_DopeSheetViewImpl_detach(none, &grid, &list);
    DS_DopeSheetViewImpl_changeExposure(none, 1);
    DS_DopeSheetViewImpl_reorderElement(none, 0, 1);
    DS_DopeSheetViewImpl_pushRefreshTimer(none);
    DS_DopeSheetViewImpl_popRefreshTimer(none);
    DS_DopeSheetViewImpl_addElement(none, 1, "Pen", 0, 10);
    DS_DopeSheetViewImpl_getDefaultElementName(none, &text);
    DS_DopeSheetViewImpl_createEmptyCells(none, 1, 1);
    DS_DopeSheetViewImpl_createNamedCells(none, 1, 1);
    DS_DopeSheetViewImpl_addEmptyFrames(none, 1, 0, 0);
    DS_DopeSheetViewImpl_deleteCells(none);
    DS_DopeSheetViewImpl_copy(none);
    DS_DopeSheetViewImpl_cut(none);
    DS_DopeSheetViewImpl_deleteElement(none);
    DS_DopeSheetViewImpl_renameElement(none);
    DS_DopeSheetViewImpl_toggleTimingAsBar(none);
    DS_DopeSheetViewImpl_toggleLevelNameDisplay(none);
    DS_DopeSheetViewImpl_renameDrawing(none);
    DS_DopeSheetViewImpl_setElementNote(none, "a");
    DS_DopeSheetViewImpl_setCellNote(none, "a");
    DS_DopeSheetViewImpl_toggleToolTips(none);
    DS_DopeSheetViewImpl_cloneElement(none);
    DS_DopeSheetViewImpl_resetElementColor(none);
    DS_DopeSheetViewImpl_setElementColor(none, 1, 2, 3);
    // All three outputs point at one byte, so any write would change the 7.
    DS_DopeSheetViewImpl_getElementColor(none, &byte, &byte, &byte);
    DS_DopeSheetViewImpl_getElementNote(none, &text);
    DS_DopeSheetViewImpl_getCellNote(none, &text, 0, 0);
    DS_DopeSheetViewImpl_makeElementName(none, "Ink", &text);
    DS_DopeSheetViewImpl_toggleLock(none);
    DS_DopeSheetViewImpl_importImages(none);
    // A real path list, so only the null handle keeps the import from running.
    const char* paths[] = {"/a.bmp"};
    DS_DopeSheetViewImpl_importAndVectorize(none, paths, 1, 1, 1);
    DS_DopeSheetViewImpl_clearCells(none);
    DS_DopeSheetViewImpl_clearDrawing(none);
    DS_DopeSheetViewImpl_hideOtherElements(none);
    DS_DopeSheetViewImpl_showAllElements(none);
    DS_DopeSheetViewImpl_hideCurrentElement(none);
    DS_DopeSheetViewImpl_sendToFront(none);
    DS_DopeSheetViewImpl_sendToBack(none);
    DS_DopeSheetViewImpl_bringForward(none);
    DS_DopeSheetViewImpl_sendBackward(none);
    DS_DopeSheetViewImpl_extendMedia(none);
    DS_DopeSheetViewImpl_getSceneName(none, 0, &text);
    DS_DopeSheetViewImpl_selectScene(none, 0);
    EXPECT_EQ(text.str(), "kept");
    EXPECT_EQ(byte, 7);
    // Unlike the empty-cell case on a live sheet, a null handle leaves the output byte untouched.
    EXPECT_EQ(DS_DopeSheetViewImpl_getLockState(none, &byte), 0);
    EXPECT_EQ(byte, 7);
    // Each answer is taken while the table is built, and every one is expected to be 0.
    const std::pair<const char*, int32_t> answers[] = {
        {"checkLevelName", DS_DopeSheetViewImpl_checkLevelName(none, "Ink")},
        {"paste", DS_DopeSheetViewImpl_paste(none)},
        {"pasteLabels", DS_DopeSheetViewImpl_pasteLabels(none)},
        {"isVectorElement", DS_DopeSheetViewImpl_isVectorElement(none)},
        {"isImageElement", DS_DopeSheetViewImpl_isImageElement(none)},
        {"isTimingAsBar", DS_DopeSheetViewImpl_isTimingAsBar(none)},
        {"isShowingToolTips", DS_DopeSheetViewImpl_isShowingToolTips(none)},
        {"isDisplayingLevelName", DS_DopeSheetViewImpl_isDisplayingLevelName(none)},
        {"hasDrawing", DS_DopeSheetViewImpl_hasDrawing(none)},
        {"hasNoRange", DS_DopeSheetViewImpl_hasNoRange(none)},
        {"canCloneElement", DS_DopeSheetViewImpl_canCloneElement(none)},
        {"importIllustrator", DS_DopeSheetViewImpl_importIllustrator(none)},
        {"getColumnCount", DS_DopeSheetViewImpl_getColumnCount(none)},
        {"getElementCount", DS_DopeSheetViewImpl_getElementCount(none)},
        {"isFirstColumn", DS_DopeSheetViewImpl_isFirstColumn(none)},
        {"isLastColumn", DS_DopeSheetViewImpl_isLastColumn(none)},
        {"canRemoveSelectedCells", DS_DopeSheetViewImpl_canRemoveSelectedCells(none)},
        {"canEmptySelectedCells", DS_DopeSheetViewImpl_canEmptySelectedCells(none)},
        {"canExtendMedia", DS_DopeSheetViewImpl_canExtendMedia(none)},
        {"getSceneCount", DS_DopeSheetViewImpl_getSceneCount(none)},
        {"getCurrentSceneIndex", DS_DopeSheetViewImpl_getCurrentSceneIndex(none)},
        {"canRenameDrawing", DS_DopeSheetViewImpl_canRenameDrawing(none)},
    };
    for (const auto& [entry, answer] : answers)
        EXPECT_EQ(answer, 0) << entry;
    // setDocument with null registered nothing with the grid.
    EXPECT_EQ(grid.GetObserverCount(), 0u);
}

// Born: the previous sheet is detached and deleted, a new one created and
// given the document with the grid's observables; it then follows the
// document until detached.
TEST_F(EntryPointTest, TheWindowsCallingOrderOverADocumentsLife)
{
    // Two rounds. In the second, detach and delete meet a sheet left attached by the first, as
    // when a new document replaces an open one.
    for (int document = 0; document < 2; ++document) {
        SCOPED_TRACE(document);
        // In the first round impl is null and both calls do nothing.
        DS_DopeSheetViewImpl_detach(impl, &grid, &list);
        DS_DopeSheetViewImpl_delete(impl);
        impl = nullptr;
        Open();
        // After Open each observable holds exactly one observer, the new sheet.
        EXPECT_EQ(grid.GetObserverCount(), 1u);
        EXPECT_EQ(list.GetObserverCount(), 1u);
        EXPECT_EQ(window.identifiers.size(), 2u);
        // Attached, it follows the document's records and the grid's reports.
        window.journal.clear();
        // A levels-changed record from the document must reach the window.
        set->GetDopeSheetNotifProxy()->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelRenamed, nullptr, 0);
        EXPECT_FALSE(window.journal.empty());
        window.journal.clear();
        // A cell tooltip report from the grid reaches the window as one journal entry.
        grid.NotifyCellToolTip(nullptr, 0, 1);
        EXPECT_EQ(window.journal, std::vector<std::string>{"setCellToolTip "});
        // Given no document, it lets go of everything.
        DS_DopeSheetViewImpl_detach(impl, &grid, &list);
        EXPECT_EQ(grid.GetObserverCount(), 0u);
        EXPECT_EQ(list.GetObserverCount(), 0u);
        window.journal.clear();
        set->GetDopeSheetNotifProxy()->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelRenamed, nullptr, 0);
        grid.NotifyCellToolTip(nullptr, 0, 1);
        EXPECT_TRUE(window.journal.empty());
        // Given it again, it follows again.
        DS_DopeSheetViewImpl_setDocument(impl, &grid, &list);
        EXPECT_EQ(grid.GetObserverCount(), 1u);
    }
    // The document dies.
    Close();
    EXPECT_EQ(grid.GetObserverCount(), 0u);
}

} // namespace
