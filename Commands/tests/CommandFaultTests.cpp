#include "support/CommandTestSupport.h"

#include "Archive/DB_Archive.h"
#include "Cells/DD_DragSequence.h"
#include "CellCommands/DC_ChangeTimingCommand.h"
#include "CellCommands/DC_ClearCellCommand.h"
#include "Clipboard/DC_ClipboardUtils.h"
#include "DrawingCommands/DC_RenameDrawingCommand.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "CopyPaste/DC_CopyCommand.h"
#include "CopyPaste/DC_PasteCommand.h"
#include "Pasteboard/DD_GeneralPasteboard.h"
#include "Pasteboard/DD_MemoryPasteboard.h"
#include "SceneCommands/DC_DeleteScene.h"
#include "Shell/UT_ShellHooks.h"

namespace {

class CommandFaultTests : public CommandFixture {
public:
    void SetUp() override
    {
        CommandFixture::SetUp();
        previous = DD_SetGeneralPasteboard(&pasteboard);
    }
    void TearDown() override { DD_SetGeneralPasteboard(previous); }

    void RecordEarlierEdit() { History().Record(std::make_unique<DC_CopyCommand>(&set, 0, Cell(0, 0), 0, 1), "Earlier"); }

    // A payload of empty columns of the given kinds.
    static Bytes Payload(const std::vector<int32_t>& kinds, uint32_t frames)
    {
        auto archive = NewArchive();
        *archive << static_cast<uint32_t>(kinds.size()) << frames << static_cast<uint32_t>(kinds.size());
        for (int32_t kind : kinds)
            *archive << kind;
        *archive << static_cast<uint32_t>(kinds.size());
        for (size_t i = 0; i < kinds.size(); ++i)
            *archive << int32_t(9000 + int32_t(i));
        for (size_t i = 0; i < kinds.size(); ++i) {
            DD_DragSequence column;
            archive->WriteObject(&column);
        }
        return WrittenBytes(*archive);
    }

    void PutOnPasteboard(const Bytes& bytes)
    {
        DC_ClipboardUtils_declareType(DC_ClipboardUtils_dopeObjectType());
        DC_ClipboardUtils_setDataForType(bytes, DC_ClipboardUtils_dopeObjectType());
    }

    DD_MemoryPasteboard pasteboard;
    DD_Pasteboard* previous = nullptr;
};

// Emptying a cell is an edit like any other: it used to leave no undo, which
// made the history forget every earlier step.
// Renaming over a taken name shows that drawing with the former content; undo
// shows the first drawing again and the taken one holds its own content.
TEST_F(CommandFaultTests, RenamingOverATakenNameIsUndoneWithBothContents)
{
    a->GetDrawingAt(4)->SetDrawing(new FxVectorDrawing(7));
    DC_RenameDrawingCommand rename(&set, 1, Cell(2, 0), "3", 0, scene->GetSceneId());
    ASSERT_TRUE(History().Execute(rename, "Rename"));
    auto value = [&](int32_t frame) {
        return static_cast<FxVectorDrawing*>(a->GetDrawingAt(frame)->GetDrawing())->value;
    };
    EXPECT_EQ(a->GetDrawingAt(2)->GetName(), UT_String("3"));
    EXPECT_EQ(value(2), 42);
    EXPECT_EQ(value(4), 42);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(a->GetDrawingAt(2)->GetName(), UT_String("2"));
    EXPECT_EQ(value(2), 42);
    EXPECT_EQ(value(4), 7);
    // A range is refused.
    DC_RenameDrawingCommand overRange(&set, 1, Range({0, 0}, {2, 0}), "8", 0, scene->GetSceneId());
    EXPECT_EQ(overRange.Execute(), nullptr);
}

TEST_F(CommandFaultTests, EmptyingACellKeepsTheHistoryAndCanBeUndone)
{
    RecordEarlierEdit();
    const std::string picture = Picture(*a);
    DC_ClearCellCommand clear(&set, 1, Cell(0, 0), 0, scene->GetSceneId());
    ASSERT_TRUE(History().Execute(clear, "DS_EMPTY_CELL"));
    EXPECT_EQ(History().GetUndoCount(), 2u);
    EXPECT_EQ(Picture(*a).substr(0, 2), ". ");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Picture(*a), picture);
    EXPECT_EQ(a->GetCellNote(0).str(), "first");
}

// Undoing a timing change after its scene was deleted and the deletion undone
// works on the scene as it is now, not on the object deleted (which the
// sanitizers would report as used after it was freed).
TEST_F(CommandFaultTests, UndoingATimingChangeFindsTheSceneRestoredSince)
{
    const int32_t sceneId = scene->GetSceneId();
    const int32_t levelId = a->GetLevelId();
    const std::string picture = Picture(*a);
    DC_ChangeTimingCommand timing(&set, 1, 4, 1, Cell(0, 0), 0, sceneId);
    ASSERT_TRUE(History().Execute(timing, "DS_CHANGE_EXPOSURE"));
    DC_DeleteScene remove(&set, sceneId, 1, nullptr);
    ASSERT_TRUE(History().Execute(remove, "SQ_Delete_Scene"));
    ASSERT_TRUE(History().Undo());
    CDopeSheetObj* restored = set.GetSceneById(sceneId);
    ASSERT_NE(restored, nullptr);
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(restored->FindLevel(levelId));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Picture(*level), "1 1 1 1 2 . 3 3 4");

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Picture(*level), picture);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Picture(*level), "1 1 1 1 2 . 3 3 4");
}

// A paste that fails once it has made levels takes them away again and
// leaves the history as it was, instead of cancelling its group with the
// levels still there and the history emptied.
TEST_F(CommandFaultTests, APasteThatFailsAfterMakingLevelsUndoesThem)
{
    RecordEarlierEdit();
    const Bytes before = Saved();
    // A peg column cannot go into the exposure sheet, whose order shows no
    // pegs; it is met only after a vector level was made for the column
    // before it.
    // The exposure sheet refuses it up front; timeline or drop callers run
    // the command as it is.
    const Bytes payload = Payload({kAS_VectorKind, kAS_VectorKind, kAS_PegKind}, 2);
    PutOnPasteboard(payload);
    EXPECT_EQ(DC_PasteCellsFromPasteboard(&set, Cell(0, 1), 0, 0), DC_PasteResult::kRefused);
    DC_PasteCommand paste(&set, 1, payload, Cell(0, 1), 0, Options(2, 1), 0, scene->GetSceneId());
    History().BeginGroup();
    EXPECT_EQ(paste.Execute(), nullptr);
    History().CancelGroup();
    EXPECT_EQ(Saved(), WithLevelIdCountersOf(set, before));
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Earlier");
}

TEST_F(CommandFaultTests, APasteMakingALevelIsOneUndoStep)
{
    // Two columns of "1 1 2" from the first level, pasted on the second
    // (the last) level: a new vector level takes the second column.
    ASSERT_TRUE(DC_CopyCommand::CopyToPasteboard(Range({0, 0}, {2, 1})));
    const Bytes before = Saved();
    EXPECT_EQ(DC_PasteCellsFromPasteboard(&set, Cell(1, 1), 0, 0), DC_PasteResult::kPasted);
    const Bytes after = Saved();
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Paste");
    ASSERT_EQ(scene->GetDSCompositionOrder()->GetCount(), 3);
    auto* made = dynamic_cast<AS_DrawingLevelObj*>(scene->GetDSCompositionOrder()->GetLevelAt(2));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Picture(*b), "5 1 1 2 . 7");
    EXPECT_EQ(Picture(*made), ". 5 5 5");

    // The drawings the paste made go with the undo; only the scene's
    // level-id counter stays where making the level left it.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Saved(), WithLevelIdCountersOf(set, before));
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Saved(), after);
}

TEST_F(CommandFaultTests, APasteOntoALevelOfAnotherKindIsRefused)
{
    PutOnPasteboard(Payload({kAS_SoundKind}, 1));
    const Bytes before = Saved();
    EXPECT_EQ(DC_PasteCellsFromPasteboard(&set, Cell(0, 0), 0, 0), DC_PasteResult::kRefused);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(DC_CanPaste(Cell(0, 0), {kAS_VectorKind}, {a->GetLevelId()}, 1, 1), 1);
    EXPECT_EQ(DC_CanPaste(Cell(0, 1), {kAS_VectorKind}, {a->GetLevelId()}, 1, 1), 0) << "labels go back only";
}

// Undo and redo first put back the scene and the mode the edit was made in.
TEST_F(CommandFaultTests, UndoingInAnotherSceneMakesTheEditsSceneCurrentAgain)
{
    std::vector<int> modes;
    UT_ShellHooks hooks;
    int mode = kUT_DrawingMode;
    hooks.currentMode = [&] { return mode; };
    hooks.activateMode = [&](int m) { modes.push_back(m), mode = m; };
    UT_ShellHooks previousHooks = UT_InstallShellHooks(hooks);
    CAnimationSetObj::SetCurrent(&set);
    RecordingObserver observer("view", nullptr);
    set.GetDopeSheetNotifProxy()->AddObserver(&observer);

    DC_ClearCellCommand clear(&set, 1, Cell(0, 0), 1, scene->GetSceneId());
    ASSERT_TRUE(History().Execute(clear, "DS_EMPTY_CELL"));
    set.SetCurrentScene(set.GetSceneAt(1));
    observer.records.clear();
    ASSERT_TRUE(History().Undo());

    set.GetDopeSheetNotifProxy()->RemoveObserver(&observer);
    CAnimationSetObj::SetCurrent(nullptr);
    UT_InstallShellHooks(previousHooks);
    EXPECT_EQ(set.GetCurrentScene(), scene);
    EXPECT_EQ(modes, std::vector<int>{kUT_ScenePlanningMode});
    ASSERT_FALSE(observer.records.empty());
    EXPECT_EQ(observer.records[0].reason, AS_DopeSheetUpdateData::kSceneSwitched);
    EXPECT_EQ(a->GetCellNote(0).str(), "first");
}

} // namespace
