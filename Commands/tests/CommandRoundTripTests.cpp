/*
 * Checks that each edit restores the stored document exactly under undo and redo. Each entry of
 * kRoundTripCases builds one command from the fixture, and some change the document first so the
 * edit has something to act on. The parameterized test snapshots the saved bytes, runs the command
 * through the fixture's History, then undoes and redoes it twice. Each undo is compared with the
 * earlier snapshot, adjusted by WithLevelIdCountersOf for the level-id counters. Each redo is
 * compared with the bytes saved just after the edit. A separate fixture test covers cloning, where
 * the saved bytes cannot match, by comparing the levels themselves.
 */
#include "support/CommandTestSupport.h"

#include "CellCommands/DC_AddFramesCommand.h"
#include "CellCommands/DC_ChangeTimingCommand.h"
#include "CellCommands/DC_ClearCellCommand.h"
#include "CellCommands/DC_CreateCellsCommand.h"
#include "CellCommands/DC_ReLabelCellCommand.h"
#include "CellCommands/DC_RemoveCellsCommand.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "CopyPaste/DC_CutCommand.h"
#include "CopyPaste/DC_PasteCommand.h"
#include "Files/CMemFile.h"
#include "LevelCommands/DC_CreateLevelCommand.h"
#include "DrawingCommands/DC_ClearDrawingCommand.h"
#include "DrawingCommands/DC_LockDrawingCommand.h"
#include "DrawingCommands/DC_RemoveDrawingCommand.h"
#include "DrawingCommands/DC_RenameDrawingCommand.h"
#include "DrawingCommands/DC_ModifyCellNoteCommand.h"
#include "DrawingCommands/DC_ModifyElementNoteCommand.h"
#include "LevelCommands/DC_CloneLevelCommand.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "LevelCommands/DC_ReparentLevelCommand.h"
#include "LevelCommands/DC_RenameLevelCommand.h"
#include "LevelCommands/DC_ShowLevelCommand.h"
#include "LevelCommands/DC_SwitchLevelCommand.h"
#include "SceneCommands/DC_AddScene.h"
#include "SceneCommands/DC_DeleteScene.h"
#include "SceneCommands/DC_RenameScene.h"
#include "SceneCommands/DC_ReorderScene.h"
#include "SceneCommands/DC_ToggleSceneVisibility.h"

#include "Composition/AS_SPCompositionOrder.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using MakeCommand = std::function<std::unique_ptr<UT_Command>(CommandFixture&)>;

// One row of the table: a readable name, which becomes the test's suffix, and a factory that
// builds the command against the running fixture.
struct RoundTripCase {
    const char* name;
    // Runs inside the test body, so any document changes it makes are taken into the snapshot
    // taken before the edit.
    MakeCommand make;
};

// Lets googletest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

// Adds accessors that the table's lambdas reach by casting their fixture argument to this class.
class CommandRoundTrip : public CommandFixture, public ::testing::WithParamInterface<RoundTripCase> {
public:
    // Reached from the case table, which cannot see the protected members.
    CAnimationSetObj& Set() { return set; }
    CDopeSheetObj& Scene() { return *scene; }
    // Cell and Range return iterators over the fixture's current scene, so a case must build its
    // cells before it changes which levels the scene holds.
    AS_DopeSheetCellIterator CellAt(int32_t frame, int32_t level) const { return Cell(frame, level); }
    AS_DopeSheetCellIterator RangeOf(AS_CellPos start, AS_CellPos end) const { return Range(start, end); }
    int32_t SceneId() const { return scene->GetSceneId(); }
    // Reads the key at that position of the exposure-sheet order when it is called, so a case that
    // adds levels first sees the order as it is then.
    int32_t LevelId(int32_t position) const { return scene->GetDSCompositionOrder()->GetKeyAt(position); }
};

// Every edit, made through the history, undone, redone and undone again,
// leaves the stored document exactly as it was before or after the edit.
TEST_P(CommandRoundTrip, UndoAndRedoRestoreTheStoredDocumentExactly)
{
    // Building a command may set the document up (a clone to remove).
    std::unique_ptr<UT_Command> command = GetParam().make(*this);
    // Taken after the factory ran, so setup the case did (extra pegs, locks, content) is part of
    // the baseline rather than of the edit.
    const Bytes before = Saved();
    ASSERT_TRUE(History().Execute(*command, "Edit"));
    // Drops the case's command before any undo, so the rounds below run on what History kept, not
    // on the object that executed.
    command.reset();
    const Bytes after = Saved();
    // A case whose edit leaves the bytes unchanged would make every comparison below pass
    // trivially, so it fails here instead.
    ASSERT_NE(after, before) << "the edit changed nothing";
    // Level ids are never given twice, so a scene keeps its id counter where
    // creating levels left it; everything else is as before.
    const Bytes undone = WithLevelIdCountersOf(set, before);
    // Two rounds catch state that only the first undo or redo puts right, such as a redo that
    // leaves something a second undo cannot take away.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(History().Undo());
        // FirstDifference narrows a mismatch to the first differing byte of the two saved
        // documents.
        EXPECT_EQ(Saved(), undone) << "undo, round " << round << ", first difference at "
                                   << FirstDifference(Saved(), undone);
        // Redo is compared with the untouched after bytes: redoing an edit restores the level-id
        // counters along with everything else.
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Saved(), after) << "redo, round " << round;
    }
}

// Builds a cell removal over the given cells; going by the cases that call it, removal 0 closes
// the gap and 1 empties the cells in place.
std::unique_ptr<UT_Command> RemoveCells(CommandRoundTrip& f, const AS_DopeSheetCellIterator& cells, int32_t removal)
{
    return std::make_unique<DC_RemoveCellsCommand>(&f.Set(), 1, cells, CommandFixture::Options(1, removal), 0,
                                                   f.SceneId());
}

// Each lambda's auto parameter is deduced as CommandFixture& from MakeCommand's signature, which
// is why the cases that use the accessors cast to CommandRoundTrip.
const RoundTripCase kRoundTripCases[] = {
    {"RemoveOneCellClosingTheGap", [](auto& f) { return RemoveCells(static_cast<CommandRoundTrip&>(f), static_cast<CommandRoundTrip&>(f).CellAt(2, 0), 0); }},
    {"EmptyOneCellInPlace", [](auto& f) { return RemoveCells(static_cast<CommandRoundTrip&>(f), static_cast<CommandRoundTrip&>(f).CellAt(2, 0), 1); }},
    {"RemoveTwoByThreeClosingTheGap",
     [](auto& f) { auto& t = static_cast<CommandRoundTrip&>(f); return RemoveCells(t, t.RangeOf({1, 0}, {3, 1}), 0); }},
    {"EmptyTwoByThreeInPlace",
     [](auto& f) { auto& t = static_cast<CommandRoundTrip&>(f); return RemoveCells(t, t.RangeOf({1, 0}, {3, 1}), 1); }},
    {"RemoveARangeRunningPastTheCells",
     [](auto& f) { auto& t = static_cast<CommandRoundTrip&>(f); return RemoveCells(t, t.RangeOf({4, 0}, {9, 1}), 0); }},
    {"CreateFourEmptyCells",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // Unlike CreateTwoNamedCells below, only the two numbers after the edit's flag differ: 4
         // and 0 here for empty cells, 2 and 1 there for cells given numbered drawings.
         return std::make_unique<DC_CreateCellsCommand>(&t.Set(), 1, 4, 0, t.CellAt(1, 0), DS_CellRange(), 0,
                                                        t.SceneId());
     }},
    {"CreateCellsOverTwoLevels",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // A one-frame range over two columns at frame 3, so both levels get the new cells.
         return std::make_unique<DC_CreateCellsCommand>(&t.Set(), 1, 2, 0, t.RangeOf({3, 0}, {3, 1}),
                                                        DS_CellRange(), 0, t.SceneId());
     }},
    {"AddTwoEmptyFramesToTwoLevels",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_AddFramesCommand>(&t.Set(), 1, 2, 1, t.RangeOf({1, 0}, {2, 1}), 0,
                                                      CommandFixture::Options(1, 1), 0, t.SceneId());
     }},
    // The same past the end of both levels, over a column more than the
    // scene has: only the levels there are changed, and undo trims them back.
    {"AddFramesPastTheEndOverAMissingColumn",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // Frames from 9 over columns 0 to 2: per the comment above, one column more than the
         // scene has levels, and past the end of both.
         return std::make_unique<DC_AddFramesCommand>(&t.Set(), 1, 2, 9, t.RangeOf({9, 0}, {9, 2}), 0,
                                                      CommandFixture::Options(1, 1), 0, t.SceneId());
     }},
    // Numbered drawings "5" and "6" are made, then taken back with their keys.
    {"CreateTwoNamedCells",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_CreateCellsCommand>(&t.Set(), 1, 2, 1, t.CellAt(1, 0), DS_CellRange(), 0,
                                                        t.SceneId());
     }},
    {"PasteMakingDrawingsPastTheEnd",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // The copy is written straight to a memory file, not to the pasteboard, and its bytes are
         // pasted at frame 4 of the second level.
         const std::unique_ptr<CMemFile> copied = DC_WriteCellRange(t.RangeOf({0, 0}, {2, 0}));
         return std::make_unique<DC_PasteCommand>(&t.Set(), 1, DC_MemFileBytes(*copied), t.CellAt(4, 1), 0,
                                                  CommandFixture::Options(2, 1), 0, t.SceneId());
     }},
    {"EmptyACell",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_ClearCellCommand>(&t.Set(), 1, t.CellAt(0, 0), 0, t.SceneId());
     }},
    {"EmptyARange",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_ClearCellCommand>(&t.Set(), 1, t.RangeOf({0, 0}, {8, 1}), 0, t.SceneId());
     }},
    {"RelabelACell",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // Relabels the first cell from "1" to "3", an existing name, unlike the next case, which
         // must make "9".
         return std::make_unique<DC_ReLabelCellCommand>(&t.Set(), 1, t.CellAt(0, 0), "1", "3",
                                                        CommandFixture::Options(1, 1), 0, t.SceneId());
     }},
    // "9" is made for the cell; "1" still shows in the next.
    {"RelabelACellToANewName",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_ReLabelCellCommand>(&t.Set(), 1, t.CellAt(0, 0), "1", "9",
                                                        CommandFixture::Options(1, 1), 0, t.SceneId());
     }},
    {"NameAnEmptyCell",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // The empty old label marks a cell with no drawing; frame 3 of the first level is taken
         // as empty here.
         return std::make_unique<DC_ReLabelCellCommand>(&t.Set(), 1, t.CellAt(3, 0), "", "8",
                                                        DS_CellRange::MakeCopy(), 0, t.SceneId());
     }},
    {"NameACellPastTheEnd",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // Frame 9 of the second level lies past its last cell, so naming it must grow the level
         // and undo must shrink it back.
         return std::make_unique<DC_ReLabelCellCommand>(&t.Set(), 1, t.CellAt(9, 1), "", "8",
                                                        DS_CellRange::MakeCopy(), 0, t.SceneId());
     }},
    {"HoldARunOfTwoForFour",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_ChangeTimingCommand>(&t.Set(), 1, 4, 1, t.CellAt(1, 0), 0, t.SceneId());
     }},
    {"HoldEveryRunOfARangeForThree",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // Going by the case name, a range from frame 0 to 5 of the first level, where every run
         // it holds is retimed, not just one.
         return std::make_unique<DC_ChangeTimingCommand>(&t.Set(), 1, 3, 6, t.RangeOf({0, 0}, {5, 0}), 0,
                                                         t.SceneId());
     }},
    {"CutARange",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_CutCommand>(&t.Set(), 1, t.RangeOf({1, 0}, {4, 1}), DS_CellRange(), 1, 0,
                                                t.SceneId());
     }},
    {"ClearARangeInPlace",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // Unlike CutARange, this passes a non-default range option and 0 in place of 1 for the
         // next argument; the case name calls the result an in-place clear.
         DS_CellRange clear(1, 0, 0);
         return std::make_unique<DC_CutCommand>(&t.Set(), 1, t.RangeOf({1, 0}, {4, 1}), clear, 0, 0, t.SceneId());
     }},
    {"CreateThreeVectorLevels",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_CreateLevelCommand>(&t.Set(), 1, 3, "Pencil", kAS_VectorKind, 1, 0, 0,
                                                        t.SceneId());
     }},
    {"CreateAPegAndACamera",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_CreateLevelCommand>(&t.Set(), 1, 1, "Peg", kAS_PegKind, 0, 24, 0, t.SceneId());
     }},
    {"AttachALevelToAPegAmongItsSiblings",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         std::vector<int32_t> pegs;
         // The peg is made directly, outside History, so only the reparenting is the edit under
         // test.
         DC_CreateLevels(t.Scene(), 1, "Peg", kAS_PegKind, 0, 24, pegs, &t.Set());
         // The level leaves its place between its siblings for the peg's.
         return std::make_unique<DC_ReparentLevelCommand>(&t.Set(), 1, t.LevelId(0), pegs.front(), t.SceneId());
     }},
    {"DetachALevelFromItsPeg",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         std::vector<int32_t> pegs;
         DC_CreateLevels(t.Scene(), 1, "Peg", kAS_PegKind, 0, 24, pegs, &t.Set());
         AS_SPCompositionOrder* order = t.Scene().GetSPCompositionOrder();
         // Attaches the second level to the new peg in the node order directly, giving the detach
         // command a parent to undo back to.
         order->ReparentNode(order->FindNode(t.LevelId(1)), order->FindNode(pegs.front()));
         return std::make_unique<DC_ReparentLevelCommand>(&t.Set(), 1, t.LevelId(1), -1, t.SceneId());
     }},
    {"RemoveALevel",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         return std::make_unique<DC_RemoveLevelCommand>(&t.Set(), 1, t.SceneId(), std::vector<int32_t>{t.LevelId(0)},
                                                        0);
     }},
    {"RemoveALevelAndItsCloneTogether",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         auto& t = static_cast<CommandRoundTrip&>(f);
         // The clone is made outside History; the command then removes the clone and its source in
         // one step.
         const int32_t clone = t.Scene().CloneLevel(t.LevelId(0), -1, true);
         return std::make_unique<DC_RemoveLevelCommand>(&t.Set(), 1, t.SceneId(),
                                                        std::vector<int32_t>{clone, t.LevelId(0)}, 0);
     }},
    // One of the two is hidden already: undoing shows only the other again.
    {"HideTwoLevelsOneHiddenAlready",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         AS_CompositionOrder* order = f.scene->GetDSCompositionOrder();
         // Hides the second level beforehand, so undo must show only the first level again rather
         // than both.
         order->SetNodeShown(order->FindNode(f.b->GetLevelId()), 0);
         return std::make_unique<DC_ShowLevelCommand>(&f.set, 1, std::vector<int32_t>{f.a->GetLevelId(), f.b->GetLevelId()},
                                                      0, 0, f.scene->GetSceneId());
     }},
    {"HideOneLevel",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_ShowLevelCommand>(&f.set, 1, std::vector<int32_t>{f.a->GetLevelId()}, 0, 0,
                                                      f.scene->GetSceneId());
     }},
    {"RenameALevel",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_RenameLevelCommand>(&f.set, 1, f.b->GetLevelId(), "Charcoal", 0,
                                                        f.scene->GetSceneId());
     }},
    {"MoveTheFirstLevelAfterTheSecond",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_SwitchLevelCommand>(&f.set, 1, f.Cell(0, 0), std::vector<int32_t>{f.a->GetLevelId()},
                                                        0, 1, nullptr, 0, f.scene->GetSceneId());
     }},
    // Drawing "3" is locked already: undoing unlocks only the others.
    {"LockARangeOneDrawingLockedAlready",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // Locks frame 4 of the first level beforehand; the comment above names its drawing "3".
         f.a->SetDrawingLocked(4, true);
         return std::make_unique<DC_LockDrawingCommand>(&f.set, 1, 1, f.Range({0, 0}, {5, 1}), 0,
                                                        f.scene->GetSceneId());
     }},
    {"UnlockADrawing",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // Locks the drawing at frame 0 of the second level first, so unlocking it changes the
         // saved document.
         f.b->SetDrawingLocked(0, true);
         return std::make_unique<DC_LockDrawingCommand>(&f.set, 1, 0, f.Cell(1, 1), 0, f.scene->GetSceneId());
     }},
    {"ChangeACellNote",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_ModifyCellNoteCommand>(&f.set, "blink", f.Cell(0, 0), 0, f.scene->GetSceneId());
     }},
    {"ChangeAnElementNote",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_ModifyElementNoteCommand>(&f.set, "hero", f.b->GetLevelId(), 0,
                                                              f.scene->GetSceneId());
     }},
    {"EmptyTheDrawingOfACell",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_ClearDrawingCommand>(&f.set, 1, f.Cell(2, 0), 0, f.scene->GetSceneId());
     }},
    {"EmptyTheDrawingsOfARange",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // Gives two drawings of the second level content, so the range clear has content to
         // remove and undo has content to put back.
         f.b->GetDrawingAt(0)->SetDrawing(new FxVectorDrawing(5));
         f.b->GetDrawingAt(3)->SetDrawing(new FxVectorDrawing(6));
         return std::make_unique<DC_ClearDrawingCommand>(&f.set, 1, f.Range({0, 0}, {5, 1}), 0,
                                                         f.scene->GetSceneId());
     }},
    // Drawing "1" has no content read yet and shows in two cells.
    {"EraseADrawingNotReadYet",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_RemoveDrawingCommand>(&f.set, 1, f.Cell(0, 0), 0, f.scene->GetSceneId());
     }},
    {"EraseALockedDrawingWithContent",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // Locks the drawing first, so the erase must undo both the lock state and the content.
         f.a->SetDrawingLocked(2, true);
         return std::make_unique<DC_RemoveDrawingCommand>(&f.set, 1, f.Cell(2, 0), 0, f.scene->GetSceneId());
     }},
    // "3" exists with content of its own, which undo gives back; the cell's
    // note stays through both ways.
    {"RenameADrawingToATakenName",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // Puts content on drawing "3" and a note on the renamed cell, so both must survive the
         // rename and its undo.
         f.a->GetDrawingAt(4)->SetDrawing(new FxVectorDrawing(7));
         f.a->SetCellNote(2, "keep");
         return std::make_unique<DC_RenameDrawingCommand>(&f.set, 1, f.Cell(2, 0), "3", 0, f.scene->GetSceneId());
     }},
    // The rename makes "9": undo takes it away, key counter included.
    {"RenameADrawingToANewName",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_RenameDrawingCommand>(&f.set, 1, f.Cell(2, 0), "9", 0, f.scene->GetSceneId());
     }},
    {"DeleteTheFirstScene",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_DeleteScene>(&f.set, f.scene->GetSceneId(), 1, nullptr);
     }},
    {"AddAScene",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         // The scene id comes from the set, so the added scene does not reuse an id the set has
         // given out.
         auto made = NewScene(f.set.NewSceneId(), "Three");
         made->AddLevel(MakeLevel("1 1", "Pen", made->NewLevelId()).release());
         return std::make_unique<DC_AddScene>(&f.set, 1, *made, nullptr);
     }},
    {"RenameAScene",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_RenameScene>(&f.set, f.scene->GetSceneId(), "Opening");
     }},
    {"MoveTheFirstSceneToTheEnd",
     [](auto& f) -> std::unique_ptr<UT_Command> { return std::make_unique<DC_ReorderScene>(&f.set, 0, 2, nullptr); }},
    {"MoveTheLastSceneToTheStart",
     [](auto& f) -> std::unique_ptr<UT_Command> { return std::make_unique<DC_ReorderScene>(&f.set, 1, 0, nullptr); }},
    {"HideAScene",
     [](auto& f) -> std::unique_ptr<UT_Command> {
         return std::make_unique<DC_ToggleSceneVisibility>(&f.set, f.scene->GetSceneId());
     }},
};

// A removed level keeps its share of the data until the project is saved, so
// the stored names of a clone's source differ until then; the levels are
// compared instead of the bytes.
TEST_F(CommandFixture, UndoingACloneRemovesItAndRedoingSharesTheDataAgain)
{
    // Cloning is checked without the byte comparison, for the reason given above.
    DC_CloneLevelCommand clone(&set, 1, Cell(0, 0), scene->GetSceneId(), a->GetLevelId(), 0);
    ASSERT_TRUE(History().Execute(clone, "Clone Element"));
    // One source level was selected, so exactly one copy is expected.
    ASSERT_EQ(clone.GetCopyIds().size(), 1u);
    const int32_t copyId = clone.GetCopyIds()[0];
    auto* copy = dynamic_cast<AS_DrawingLevelObj*>(scene->FindLevel(copyId));
    ASSERT_NE(copy, nullptr);
    // Sharing, not equal pictures alone, is what tells a clone from a plain copy.
    EXPECT_TRUE(copy->SharesDataWith(a));
    EXPECT_EQ(Picture(*copy), Picture(*a));
    ASSERT_TRUE(History().Undo());
    // FindNode gives -1 for a key no longer in the order, so the copy is gone from the exposure
    // sheet after undo.
    EXPECT_EQ(scene->GetDSCompositionOrder()->FindNode(copyId), -1);
    ASSERT_TRUE(History().Redo());
    // Looked up again after redo instead of trusting the earlier pointer.
    copy = dynamic_cast<AS_DrawingLevelObj*>(scene->FindLevel(copyId));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->SharesDataWith(a));
    // A non-negative position means the copy is back in the exposure-sheet order.
    EXPECT_GE(scene->GetDSCompositionOrder()->FindNode(copyId), 0);
}

// Names each instance after its case, so a failure reports the edit rather than an index.
INSTANTIATE_TEST_SUITE_P(Commands, CommandRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
