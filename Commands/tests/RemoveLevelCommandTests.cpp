/*
 * Tests DC_RemoveLevelCommand on a fixture scene with four drawing levels, whose exposure-sheet
 * and scene-planning composition orders are set up so that they differ from plain entry order.
 * Each test runs the command, takes a SceneState snapshot of the live levels and both orders, and
 * then runs the returned inverse commands to check that undo and redo give back exactly the same
 * state. A SceneObserver on the set's notification proxy keeps every dope-sheet update, along with
 * whether the named level was still in the exposure sheet at that moment. Further tests cover
 * cloned levels that share one data object, the undo history, memory costs, and mode and scene
 * activation through installed UT_ShellHooks.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"

#include "Commands/UT_UndoRedoManager.h"
#include "LevelCommands/DC_AddLevelCommand.h"
#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "Shell/UT_ShellHooks.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using Node = std::tuple<int32_t, int32_t, int32_t, int32_t>; // level id, shown, depth, flag 4

// Keeps the nodes in GetNodes order, so two orders compare equal only when every position matches
// in level id, shown, depth and flag 4.
std::vector<Node> NodesOf(const AS_CompositionOrder& order)
{
    std::vector<Node> nodes;
    for (const AS_CompositionNode& node : order.GetNodes())
        nodes.emplace_back(node.levelId, node.shown, node.depth, node.flag4);
    return nodes;
}

// Live levels in entry order: id and display name.
std::vector<std::pair<int32_t, std::string>> LiveLevels(const CDopeSheetObj& scene)
{
    std::vector<std::pair<int32_t, std::string>> levels;
    // Walks every entry, removed ones included: a removed level stays in the scene, marked as
    // removed, until a save lets it go.
    for (int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        if (!scene.IsLevelRemoved(i))
            levels.emplace_back(scene.GetLevelAtEntry(i)->GetLevelId(), scene.GetLevelAtEntry(i)->GetDisplayName().str());
    }
    return levels;
}

// The defaulted == compares vectors element by element, so an undo passes only if level order and
// node order come back exactly, not just the same sets.
struct SceneState {
    std::vector<std::pair<int32_t, std::string>> levels;
    std::vector<Node> sheet;
    std::vector<Node> planning;
    bool operator==(const SceneState&) const = default;
};

SceneState StateOf(const CDopeSheetObj& scene)
{
    return {LiveLevels(scene), NodesOf(*scene.GetDSCompositionOrder()), NodesOf(*scene.GetSPCompositionOrder())};
}

FxDrawingLevel* Drawing(CDopeSheetObj& scene, int32_t id)
{
    // Gives null when no level has the id or the level is not an FxDrawingLevel, which the clone
    // test's ASSERT_TRUE(a && b) relies on.
    return dynamic_cast<FxDrawingLevel*>(scene.FindLevel(id));
}

// Notes, at each change record, whether the level it names is still in the
// exposure sheet.
class SceneObserver : public RecordingObserver {
public:
    SceneObserver() : RecordingObserver("view", nullptr) {}
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override
    {
        // The closing removal record carries a null object, and it is recorded as false.
        const auto* level = static_cast<const AS_DopeSheetLevelObj*>(data.object);
        // FindNode gives -1 for a level the order lacks, as the tests compare against, so >= 0
        // means the level is still in the exposure sheet.
        stillShown.push_back(level && scene->GetDSCompositionOrder()->FindNode(level->GetLevelId()) >= 0);
        // Forwarding after the push keeps records and stillShown in step, index for index.
        RecordingObserver::OnDopeSheetUpdate(data);
    }
    const CDopeSheetObj* scene = nullptr;
    std::vector<bool> stillShown;
};

class RemoveLevelCommandTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ownership passes to the set through release, while scene keeps a plain pointer to it.
        auto owned = NewScene(set.NewSceneId(), "One");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        // ids[0..3] are Tree, House, Sky and Cloud, in entry order.
        for (const char* name : {"Tree", "House", "Sky", "Cloud"}) {
            const int32_t id = scene->NewLevelId();
            scene->AddLevel(NewDrawing(id, name));
            ids.push_back(id);
        }
        // A tree and a hidden node, so that appending the levels back would
        // not give the same orders.
        AS_SPCompositionOrder* planning = scene->GetSPCompositionOrder();
        // House becomes a child of Tree in scene planning, so its depth there differs from a plain
        // append.
        planning->ReparentNode(planning->FindNode(ids[1]), planning->FindNode(ids[0]));
        planning->SetNodeFlag4(planning->FindNode(ids[3]), 1);
        // Cloud moves to the front of the exposure sheet.
        scene->GetDSCompositionOrder()->MoveNode(scene->GetDSCompositionOrder()->FindNode(ids[3]), 0, true);
        // Sky stays in the sheet but is marked not shown.
        scene->GetDSCompositionOrder()->SetNodeShown(scene->GetDSCompositionOrder()->FindNode(ids[2]), 0);
        set.SetCurrentScene(scene);
        // The observer's callback dereferences scene, so it has to be set before the observer is
        // registered.
        observer.scene = scene;
        set.GetDopeSheetNotifProxy()->AddObserver(&observer);
    }
    // observer is declared after set, so it is destroyed first; unregistering here stops the proxy
    // from keeping a pointer to it.
    void TearDown() override { set.GetDopeSheetNotifProxy()->RemoveObserver(&observer); }

    // Saving is when the scene lets its removed levels go.
    void PurgedBySave()
    {
        auto archive = NewArchive();
        // The archive is thrown away, because only the purge that comes with saving is wanted.
        scene->Save(*archive);
    }

    // Gives the command's inverse, or null when nothing was removed; the command itself is a
    // local, and its result outlives it.
    std::unique_ptr<UT_Command> Remove(std::vector<int32_t> levelIds, int32_t notify = 1)
    {
        // The final 0 marks the edit as made in the exposure sheet's order, as the mode test
        // further down shows.
        DC_RemoveLevelCommand command(&set, notify, scene->GetSceneId(), std::move(levelIds), 0);
        return command.Execute();
    }

    FixtureLevelServices services;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    std::vector<int32_t> ids;
    SceneObserver observer;
};

// Each record is expected to carry flag; notify is passed through to the command.
struct BroadcastCase {
    std::vector<int> removed; // indices into ids
    int32_t notify;
    int32_t flag;
};

class RemoveLevelBroadcastTests : public RemoveLevelCommandTests,
                                  public ::testing::WithParamInterface<BroadcastCase> {};

TEST_P(RemoveLevelBroadcastTests, RemovesTheLevelsAndTellsObserversOnce)
{
    const BroadcastCase& c = GetParam();
    std::vector<int32_t> removed;
    for (int index : c.removed)
        removed.push_back(ids[index]);

    // The inverse is dropped at once; only the effects and the records are checked.
    ASSERT_NE(Remove(removed, c.notify), nullptr);

    for (int32_t id : removed) {
        EXPECT_EQ(scene->GetDSCompositionOrder()->FindNode(id), -1);
        EXPECT_EQ(scene->GetSPCompositionOrder()->FindNode(id), -1);
    }
    // For example, case {3, 0, 1} leaves one of the four levels live.
    EXPECT_EQ(LiveLevels(*scene).size(), ids.size() - removed.size());

    // One about-to-go record per level while it is still shown, then the one
    // record of the removal when asked to notify.
    const size_t expected = removed.size() + (c.notify ? 1 : 0);
    // For example, {0, 2} with notify gives 3 records, and {2} without notify gives 1.
    ASSERT_EQ(observer.records.size(), expected);
    // Records follow the order the ids were passed in, not entry or sheet order: case {3, 0, 1}
    // expects Cloud, Tree, House.
    for (size_t i = 0; i < removed.size(); ++i) {
        const AS_DopeSheetUpdateData& record = observer.records[i];
        EXPECT_EQ(record.kind, AS_DopeSheetUpdateData::kLevels);
        EXPECT_EQ(record.reason, AS_DopeSheetUpdateData::kLevelWillBeRemoved);
        EXPECT_EQ(static_cast<AS_DopeSheetLevelObj*>(record.object)->GetLevelId(), removed[i]);
        EXPECT_EQ(record.flag, c.flag);
        // This shows each about-to-go record fires before its level leaves the sheet order.
        EXPECT_TRUE(observer.stillShown[i]);
    }
    if (c.notify) {
        const AS_DopeSheetUpdateData& record = observer.records.back();
        EXPECT_EQ(record.kind, AS_DopeSheetUpdateData::kLevels);
        EXPECT_EQ(record.reason, AS_DopeSheetUpdateData::kLevelsRemoved);
        EXPECT_EQ(record.object, nullptr);
        EXPECT_EQ(record.flag, c.flag);
    }
}

// The cases cover removing one, two and three levels, and a removal with no closing record.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveLevelBroadcastTests,
                         ::testing::Values(BroadcastCase{{1}, 1, 1}, BroadcastCase{{0, 2}, 1, 0},
                                           BroadcastCase{{3, 0, 1}, 1, 0}, BroadcastCase{{2}, 0, 1}));

TEST_F(RemoveLevelCommandTests, TheInversePutsTheLevelsBackAndItsInverseRemovesThemAgain)
{
    const SceneState before = StateOf(*scene);
    std::unique_ptr<UT_Command> undo = Remove({ids[0], ids[2]});
    ASSERT_NE(undo, nullptr);
    const SceneState removed = StateOf(*scene);
    // Makes sure the removal changed something, so the later equality checks mean something.
    ASSERT_NE(removed, before);

    // Cleared so that only the inverse's notifications are counted.
    observer.records.clear();
    std::unique_ptr<UT_Command> redo = undo->Execute();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(StateOf(*scene), before);
    // Putting back two levels yields a single kLevelAdded record, not one per level.
    ASSERT_EQ(observer.records.size(), 1u);
    EXPECT_EQ(observer.records[0].reason, AS_DopeSheetUpdateData::kLevelAdded);

    // The inverse of the inverse is a removal again, and the chain can go on as long as needed.
    std::unique_ptr<UT_Command> undoAgain = redo->Execute();
    ASSERT_NE(undoAgain, nullptr);
    EXPECT_EQ(StateOf(*scene), removed);
    ASSERT_NE(undoAgain->Execute(), nullptr);
    EXPECT_EQ(StateOf(*scene), before);
}

TEST_F(RemoveLevelCommandTests, LevelsAlreadyGoneOrUnknownAreSkipped)
{
    // An unknown id removes nothing, so there is no inverse.
    EXPECT_EQ(Remove({9999}), nullptr);
    ASSERT_NE(Remove({ids[1]}), nullptr);
    observer.records.clear();
    // A level that is already removed gives null, with not even an about-to-go record.
    EXPECT_EQ(Remove({ids[1]}), nullptr);
    EXPECT_TRUE(observer.records.empty());

    // A twice-named level comes back once.
    const SceneState before = StateOf(*scene);
    // The unknown id and the repeated Tree are skipped, while Tree is still removed; the undo then
    // restores exactly the prior state, with Tree only once.
    std::unique_ptr<UT_Command> undo = Remove({ids[0], 9999, ids[0]});
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(undo->Execute(), nullptr);
    EXPECT_EQ(StateOf(*scene), before);

    // With scene id 77, which the test expects to match no scene in the set, Execute gives null.
    DC_RemoveLevelCommand noScene(&set, 1, 77, {ids[0]}, 0);
    EXPECT_EQ(noScene.Execute(), nullptr);
}

struct CloneCase {
    const char* name;
    bool removeOriginal;
    bool removeClone;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const CloneCase& c, std::ostream* os) { *os << c.name; }

class RemoveClonedLevelTests : public RemoveLevelCommandTests, public ::testing::WithParamInterface<CloneCase> {};

TEST_P(RemoveClonedLevelTests, UndoingKeepsTheClonesOnOneSharedObject)
{
    const int32_t original = ids[0];
    const int32_t clone = scene->CloneLevel(original, -1, true);
    // Precondition: the clone starts out sharing the original's data.
    ASSERT_TRUE(Drawing(*scene, clone)->SharesDataWith(Drawing(*scene, original)));
    const SceneState before = StateOf(*scene);

    std::vector<int32_t> removed;
    if (GetParam().removeOriginal)
        removed.push_back(original);
    if (GetParam().removeClone)
        removed.push_back(clone);
    std::unique_ptr<UT_Command> undo = Remove(removed);
    ASSERT_NE(undo, nullptr);
    std::unique_ptr<UT_Command> redo = undo->Execute();
    ASSERT_NE(redo, nullptr);

    FxDrawingLevel* a = Drawing(*scene, original);
    FxDrawingLevel* b = Drawing(*scene, clone);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->SharesDataWith(b));
    // A share count of 2 shows the restored levels were joined back to the one data object, not
    // given copies.
    EXPECT_EQ(a->GetSharedData()->GetShareCount(), 2);
    EXPECT_EQ(StateOf(*scene), before); // names still "Tree(0)" and "Tree(1)"

    // Renaming one renames both: the data is really one object.
    scene->RenameLevel(clone, "Oak");
    // Renaming through the clone shows up on the original, so the data really is shared.
    EXPECT_EQ(a->GetName().str(), "Oak");

    // Once more round, then save: the removed objects go without taking the
    // shared data with them.
    ASSERT_NE(redo->Execute(), nullptr);
    PurgedBySave();
    // For example, "both" leaves 4 + 1 - 2 = 3 live levels.
    EXPECT_EQ(LiveLevels(*scene).size(), ids.size() + 1 - removed.size());
}

// The lambda names each instance after its case, such as
// Cases/RemoveClonedLevelTests.UndoingKeepsTheClonesOnOneSharedObject/both.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveClonedLevelTests,
                         ::testing::Values(CloneCase{"clone", false, true}, CloneCase{"original", true, false},
                                           CloneCase{"both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoveLevelCommandTests, TheHistoryUndoesAndRedoesARemovalOfAClone)
{
    const int32_t clone = scene->CloneLevel(ids[1], -1, true);
    const SceneState before = StateOf(*scene);
    UT_UndoRedoManager history;
    {
        // The command goes out of scope at the end of the block, and the later Undo and Redo calls
        // show the history no longer needs it.
        DC_RemoveLevelCommand command(&set, 1, scene->GetSceneId(), {clone, ids[3]}, 0);
        ASSERT_TRUE(history.Execute(command, "DS_DELETE_ELEMENT"));
    }
    const SceneState removed = StateOf(*scene);

    // Two rounds show that undo and redo can be repeated, and that each undo rejoins the clone to
    // shared data.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(StateOf(*scene), before);
        EXPECT_TRUE(Drawing(*scene, clone)->SharesDataWith(Drawing(*scene, ids[1])));
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(StateOf(*scene), removed);
    }
    ASSERT_TRUE(history.Undo());
    // After the last undo, the data is again shared by exactly two levels.
    EXPECT_EQ(Drawing(*scene, ids[1])->GetSharedData()->GetShareCount(), 2);
}

TEST_F(RemoveLevelCommandTests, MemoryCosts)
{
    DC_RemoveLevelCommand command(&set, 1, scene->GetSceneId(), {ids[2]}, 0);
    // The forward command reports a fixed cost of 500.
    EXPECT_EQ(command.GetMemoryCost(), 500u);

    // The inverse keeps a marker, the tagged level, then both orders, each
    // after a presence byte; the snapshot grows in steps of 150 bytes.
    auto archive = NewArchive();
    archive->WriteObject(scene->FindLevel(ids[2]));
    scene->GetDSCompositionOrder()->Save(*archive);
    scene->GetSPCompositionOrder()->Save(*archive);
    // This rebuilds the size of the inverse's snapshot from an archive written the same way.
    const size_t stored = 2 + WrittenBytes(*archive).size() + 2;

    std::unique_ptr<UT_Command> undo = command.Execute();
    // The inverse of a removal is an add command.
    ASSERT_NE(dynamic_cast<DC_AddLevelCommand*>(undo.get()), nullptr);
    // Together with the next check, the cost must lie in [stored + 44, stored + 194): a fixed 44
    // plus up to one 150-byte growth step.
    EXPECT_GE(undo->GetMemoryCost(), stored + 44);
    EXPECT_LT(undo->GetMemoryCost(), stored + 44 + 150);
}

// What the history does before it runs a recorded command.
TEST_F(RemoveLevelCommandTests, ActivatingRestoresTheModeAndTheScene)
{
    auto other = NewScene(set.NewSceneId(), "Two");
    CDopeSheetObj* second = other.get();
    set.AddScene(other.release(), -1);
    // The second scene is made current, so activation has to switch back to the first.
    set.SetCurrentScene(second);

    std::vector<int> modes;
    UT_ShellHooks hooks;
    // The shell reports drawing mode, and activateMode only records what it is asked for.
    hooks.currentMode = [] { return int(kUT_DrawingMode); };
    hooks.activateMode = [&](int mode) { modes.push_back(mode); };
    // The previous hooks are kept so they can be put back at the end.
    UT_ShellHooks previous = UT_InstallShellHooks(hooks);
    CAnimationSetObj::SetCurrent(&set);

    // Final argument 1, unlike the 0 elsewhere, leads activation to ask for scene planning mode.
    DC_RemoveLevelCommand command(&set, 1, scene->GetSceneId(), {ids[0]}, 1);
    command.ActivateContext();
    EXPECT_NE(command.Execute(), nullptr);

    // Globals are restored before any ASSERT, so an early return cannot leave the hooks or the
    // current set installed.
    CAnimationSetObj::SetCurrent(nullptr);
    UT_InstallShellHooks(previous);
    EXPECT_EQ(modes, std::vector<int>{kUT_ScenePlanningMode});
    EXPECT_EQ(set.GetCurrentScene(), scene);
    ASSERT_FALSE(observer.records.empty());
    // The scene switch is reported before any level record.
    EXPECT_EQ(observer.records[0].kind, AS_DopeSheetUpdateData::kScene);
    EXPECT_EQ(observer.records[0].reason, AS_DopeSheetUpdateData::kSceneSwitched);
}

// The exposure sheet's edits read its own order in either mode; one made in
// scene planning is undone there, one made in drawing mode brings drawing
// mode back.
TEST_F(RemoveLevelCommandTests, ASheetEditIsUndoneInTheModeItWasMadeIn)
{
    // madeIn is the mode during Execute, undoneIn the mode when the undo is activated, and
    // switched the mode requests expected at undo.
    struct Case {
        const char* what;
        int madeIn;
        int undoneIn;
        std::vector<int> switched;
    };
    const Case cases[] = {
        {"made and undone in scene planning", kUT_ScenePlanningMode, kUT_ScenePlanningMode, {}},
        {"made in scene planning, undone in drawing", kUT_ScenePlanningMode, kUT_DrawingMode, {kUT_ScenePlanningMode}},
        {"made in drawing, undone in scene planning", kUT_DrawingMode, kUT_ScenePlanningMode, {kUT_DrawingMode}},
        {"made and undone in drawing", kUT_DrawingMode, kUT_DrawingMode, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Shared with both hooks, so activateMode changes what currentMode reports.
        int mode = c.madeIn;
        std::vector<int> switched;
        UT_ShellHooks hooks;
        hooks.currentMode = [&mode] { return mode; };
        hooks.activateMode = [&](int wanted) {
            switched.push_back(wanted);
            mode = wanted;
        };
        UT_ShellHooks previous = UT_InstallShellHooks(hooks);
        CAnimationSetObj::SetCurrent(&set);
        // An edit in the sheet's order (flag 0), and the way back it records.
        DC_RemoveLevelCommand command(&set, 1, scene->GetSceneId(), {ids[0]}, 0);
        std::unique_ptr<UT_Command> undo = command.Execute();
        ASSERT_NE(undo, nullptr);
        // The shell is moved to the undo's mode before the undo is activated.
        mode = c.undoneIn;
        undo->ActivateContext();
        std::unique_ptr<UT_Command> redo = undo->Execute();
        // For example, made in scene planning and undone in drawing gives one request for scene
        // planning.
        EXPECT_EQ(switched, c.switched);
        // The redo keeps the mode the edit was made in.
        switched.clear();
        // The shell is put in the opposite mode, so the redo's activation has to switch.
        mode = c.madeIn == kUT_ScenePlanningMode ? kUT_DrawingMode : kUT_ScenePlanningMode;
        ASSERT_NE(redo, nullptr);
        redo->ActivateContext();
        EXPECT_EQ(switched, std::vector<int>{c.madeIn});
        // The level comes back for the next case.
        if (std::unique_ptr<UT_Command> back = redo->Execute())
            back->Execute();
        CAnimationSetObj::SetCurrent(nullptr);
        UT_InstallShellHooks(previous);
    }
}

} // namespace
