/*
 * Checks the scene-list listener's entry points against a real animation set with four scenes, A
 * to D, and A current. Each test reads the project back through the listener as a State string:
 * the names joined, a slash, then one visibility flag per scene, such as "ABCD/1111". It compares
 * that string with the undo history's count and top title, the counting window's refreshes and the
 * broadcasts heard by a second observer. The parameterized cases prove that each edit is one
 * undoable step. The other tests cover moves and indices that do nothing, broadcast order, the
 * camera size of new scenes, which notifications refresh, and name checks.
 */
#include "support/DrawingLevelTestSupport.h"
#include "support/SceneTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Project/AS_Settings.h"
#include "SQ_SceneListWindow.h"
#include "SQ_SceneListener.h"
#include "Scene/AS_SceneLevelServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Refreshes are only counted, so a test can read how often the listener asked the window to read
// the scene list again, with no table behind it.
class CountingWindow : public SQ_SceneListWindow {
public:
    void refreshContent() override { ++refreshes; }
    int refreshes = 0;
};

// Scenes A, B, C, D of a new project (A current), the listener attached for
// a counting window, and a second observer that records what it hears.
class SceneListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawingFixtures();
        // Installs the real cameras before the fixture's levels join them.
        AnimationSet_RegisterPersistentTypes();
        // Built only after the types are registered, and reset last in TearDown, after the earlier
        // scene-level services are back in place.
        services.emplace();
        // The cameras record the size they are made at.
        AS_SceneLevelServices withSizes = AS_GetSceneLevelServices();
        // The wrapper records (width, height) and then calls the real factory it captured; with no
        // real factory it still records and returns null.
        withSizes.createCamera = [this, real = withSizes.createCamera](int32_t id, const UT_String& name,
                                                                        int32_t length, double width, double height) {
            cameraSizes.push_back({width, height});
            return real ? real(id, name, length, width, height) : nullptr;
        };
        // The services in effect before this point are kept so that TearDown can put them back.
        previousServices = AS_InstallSceneLevelServices(std::move(withSizes));
        set = std::make_unique<CAnimationSetObj>();
        set->InitNewSet();
        set->GetSceneAt(0)->SetName("A");
        for (const char* name : {"B", "C", "D"})
            set->AddScene(NewScene(set->NewSceneId(), name).release(), -1);
        set->SetCurrentScene(set->GetSceneAt(0));
        // Cameras made while the project was built would otherwise be counted; after this, only
        // cameras made by a test's own edits are recorded.
        cameraSizes.clear();
        listener = SQ_SceneListener_create(&window);
        SQ_SceneListener_setDocument(listener, set.get());
        // The second observer joins the notifier directly, so it hears every broadcast, including
        // those the listener triggers.
        set->GetDopeSheetNotifProxy()->AddObserver(&other);
    }
    void TearDown() override
    {
        // Torn down in the reverse order of SetUp: the observer leaves, the listener detaches as
        // it is deleted, the set goes, and only then are the services restored.
        set->GetDopeSheetNotifProxy()->RemoveObserver(&other);
        SQ_SceneListener_delete(listener);
        set.reset();
        AS_InstallSceneLevelServices(std::move(previousServices));
        services.reset();
    }

    // Each name is one letter, so the four scenes read as "ABCD"; reading through the listener
    // also tests its count and name queries.
    std::string Names() const
    {
        std::string names;
        for (int i = 0; i < SQ_SceneListener_getSceneCount(listener); ++i)
            names += SQ_SceneListener_copySceneName(listener, i);
        return names;
    }
    // One character per scene, '1' when visible; hiding scene 2 of four gives "1101".
    std::string Visibility() const
    {
        std::string flags;
        for (int i = 0; i < SQ_SceneListener_getSceneCount(listener); ++i)
            flags += SQ_SceneListener_isSceneVisible(listener, i) ? '1' : '0';
        return flags;
    }
    std::string State() const { return Names() + "/" + Visibility(); }
    UT_UndoRedoManager& History() { return *set->GetCommandHistory(); }

    std::optional<FixtureLevelServices> services;
    AS_SceneLevelServices previousServices;
    std::vector<std::pair<double, double>> cameraSizes;
    std::unique_ptr<CAnimationSetObj> set;
    CountingWindow window;
    SQ_SceneListener* listener = nullptr;
    RecordingObserver other{"other", nullptr};
};

// The test name, the edit to apply, the undo title it must record, and the State expected after
// it.
struct EditCase {
    const char* name;
    std::function<void(SQ_SceneListener*)> edit;
    const char* title;
    const char* after;
};

class SceneListenerEditTest : public SceneListenerTest, public ::testing::WithParamInterface<EditCase> {};

// Each edit is one step under its title; undo and redo reach the window
// through the document alone.
TEST_P(SceneListenerEditTest, IsOneUndoStepThatTheWindowFollowsThroughUndoAndRedo)
{
    const EditCase& c = GetParam();
    // Taken before the edit so that undo can be checked to restore it exactly.
    const std::string before = State();
    c.edit(listener);
    EXPECT_EQ(State(), c.after);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle(), c.title);

    // Undo and redo go straight to the history, not through the listener, so any refresh counted
    // here can only come from the document's broadcasts; at least one is required, since more may
    // come.
    window.refreshes = 0;
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    EXPECT_GE(window.refreshes, 1);

    window.refreshes = 0;
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(State(), c.after);
    EXPECT_GE(window.refreshes, 1);
    EXPECT_EQ(History().GetUndoTitle(), c.title);
}

// Examples: adding E at gap 1 gives AEBCD, and gap 4 (the scene count) appends; moving A after C
// gives BCAD; moving D before A gives DABC; hiding scene 2 gives 1101. The last argument names
// each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Edits, SceneListenerEditTest,
    ::testing::Values(
        EditCase{"Add", [](SQ_SceneListener* l) { SQ_SceneListener_addScene(l, "E", 1); }, "SQ_Add_Scene",
                 "AEBCD/11111"},
        EditCase{"AddAtTheEnd", [](SQ_SceneListener* l) { SQ_SceneListener_addScene(l, "E", 4); }, "SQ_Add_Scene",
                 "ABCDE/11111"},
        EditCase{"Delete", [](SQ_SceneListener* l) { SQ_SceneListener_removeScene(l, 1); }, "SQ_Delete_Scene",
                 "ACD/111"},
        EditCase{"Rename", [](SQ_SceneListener* l) { SQ_SceneListener_renameScene(l, "b", 1); }, "SQ_Rename_Scene",
                 "AbCD/1111"},
        EditCase{"MoveFirstAfterTheThird", [](SQ_SceneListener* l) { SQ_SceneListener_moveScene(l, 0, 2, true); },
                 "SQ_Reorder_Scenes", "BCAD/1111"},
        EditCase{"MoveLastToTheTop", [](SQ_SceneListener* l) { SQ_SceneListener_moveScene(l, 3, 0, false); },
                 "SQ_Reorder_Scenes", "DABC/1111"},
        EditCase{"Hide", [](SQ_SceneListener* l) { SQ_SceneListener_toggleSceneVisibility(l, 2); }, "SQ_Hide_Scene",
                 "ABCD/1101"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(SceneListenerTest, ShowingAHiddenSceneIsTitledShow)
{
    // Two toggles make two steps, each titled by the way it turned the flag; undo takes back only
    // the show.
    SQ_SceneListener_toggleSceneVisibility(listener, 2);
    SQ_SceneListener_toggleSceneVisibility(listener, 2);
    EXPECT_EQ(Visibility(), "1111");
    EXPECT_EQ(History().GetUndoTitle(), "SQ_Show_Scene");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Visibility(), "1101");
    EXPECT_EQ(History().GetUndoTitle(), "SQ_Hide_Scene");
}

// Moves onto either gap beside the scene, and gaps outside the order, leave
// the order and the history alone.
TEST_F(SceneListenerTest, AMoveThatWouldLeaveTheSceneInPlaceRecordsNothing)
{
    // The first three cases are gaps beside C: before C, after C, and after B, which is the same
    // gap as before C. The last three name gaps outside the four-scene order.
    const struct {
        int from;
        int to;
        bool after;
    } cases[] = {{2, 2, false}, {2, 2, true}, {2, 1, true}, {0, -2, true}, {0, 4, true}, {1, 7, false}};
    for (const auto& c : cases) {
        SQ_SceneListener_moveScene(listener, c.from, c.to, c.after);
        EXPECT_EQ(Names(), "ABCD") << c.from << " " << c.to << " " << c.after;
    }
    EXPECT_TRUE(History().IsUndoEmpty());
    // Nothing was broadcast either, so a move that does nothing is stopped before it reaches the
    // document.
    EXPECT_TRUE(other.records.empty());
}

TEST_F(SceneListenerTest, MakingASceneCurrentIsBroadcastToAllAndNotUndoable)
{
    // The rename gives the history one step, so the test can show that the switch adds none.
    SQ_SceneListener_renameScene(listener, "Opening", 0);
    window.refreshes = 0;
    other.records.clear();
    SQ_SceneListener_setCurrentScene(listener, 2);
    EXPECT_EQ(SQ_SceneListener_isCurrentScene(listener, 2), 1);
    EXPECT_EQ(SQ_SceneListener_isCurrentScene(listener, 0), 0);
    // The window's single refresh comes from the broadcast it hears as an observer, the same one
    // the other observer records.
    EXPECT_EQ(window.refreshes, 1);
    ASSERT_EQ(other.records.size(), 1u);
    EXPECT_EQ(other.records[0].reason, AS_DopeSheetUpdateData::kSceneSwitched);
    EXPECT_EQ(other.records[0].scene, set->GetSceneAt(2));
    ASSERT_EQ(History().GetUndoCount(), 1u);
    // Undo takes back the edit before it; the current scene stays.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Names(), "ABCD");
    EXPECT_EQ(SQ_SceneListener_isCurrentScene(listener, 2), 1);
}

TEST_F(SceneListenerTest, DeletingTheOnlySceneBroadcastsNothingAndKeepsTheHistory)
{
    // Removes B, C and D straight on the set, each time taking whatever scene is at index 1, which
    // leaves A alone.
    for (int i = 0; i < 3; ++i)
        set->RemoveScene(set->GetSceneAt(1)->GetSceneId(), 1);
    // The rename is the one step that must still be on top after the refused delete.
    SQ_SceneListener_renameScene(listener, "Only", 0);
    other.records.clear();
    window.refreshes = 0;
    SQ_SceneListener_removeScene(listener, 0);
    EXPECT_EQ(Names(), "Only");
    EXPECT_TRUE(other.records.empty());
    EXPECT_EQ(window.refreshes, 0);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle(), "SQ_Rename_Scene");
}

TEST_F(SceneListenerTest, DeletingTellsTheOthersFirstAndRefreshesOnceItIsGone)
{
    // D is made current so that the test also covers which scene takes over when the current scene
    // is deleted.
    SQ_SceneListener_setCurrentScene(listener, 3);
    other.records.clear();
    window.refreshes = 0;
    SQ_SceneListener_removeScene(listener, 3);
    ASSERT_EQ(other.records.size(), 2u);
    EXPECT_EQ(other.records[0].reason, AS_DopeSheetUpdateData::kSceneWillBeDeleted);
    EXPECT_EQ(other.records[1].reason, AS_DopeSheetUpdateData::kSceneDeleted);
    // Only one refresh for two broadcasts, because kSceneWillBeDeleted is not a reason to refresh
    // (see the notification table below).
    EXPECT_EQ(window.refreshes, 1);
    // The last scene was current: the new last one is.
    EXPECT_EQ(SQ_SceneListener_isCurrentScene(listener, 2), 1);
}

TEST_F(SceneListenerTest, AddingMakesANewIdAndTheProjectsCameraSize)
{
    set->GetSettings()->m_cameraWidth = 640;
    set->GetSettings()->m_cameraHeight = 480;
    // The id is read before the add so the new scene can be shown to take exactly this id.
    const int32_t next = set->GetNextSceneId();
    window.refreshes = 0;
    // The engine does not refuse a name in use.
    SQ_SceneListener_addScene(listener, "B", 4);
    EXPECT_EQ(Names(), "ABCDB");
    EXPECT_EQ(set->GetSceneAt(4)->GetSceneId(), next);
    // The two levels are the camera and the drawing element that every added scene gets.
    EXPECT_EQ(set->GetSceneAt(4)->GetLevelCount(), 2);
    EXPECT_NE(set->GetSceneAt(4)->GetCameraLevel(), nullptr);
    EXPECT_EQ(cameraSizes, (std::vector<std::pair<double, double>>{{640.0, 480.0}}));
    // The others hear of it; the window refreshes itself.
    ASSERT_EQ(other.records.size(), 1u);
    EXPECT_EQ(other.records[0].reason, AS_DopeSheetUpdateData::kSceneAdded);
    EXPECT_EQ(window.refreshes, 0);
    // An undone scene keeps its id used.
    ASSERT_TRUE(History().Undo());
    // After the undo the same gap is used again, yet the id is larger: undo does not return an id
    // to the pool.
    SQ_SceneListener_addScene(listener, "E", 4);
    EXPECT_GT(set->GetSceneAt(4)->GetSceneId(), next);
}

TEST_F(SceneListenerTest, IndicesOutsideTheOrderDoNothing)
{
    // Removing, renaming, toggling, switching and moving all take indices 0 to 3, so -1, 4 and
    // 1000 are all outside the order.
    for (int index : {-1, 4, 1000}) {
        SQ_SceneListener_removeScene(listener, index);
        SQ_SceneListener_renameScene(listener, "X", index);
        SQ_SceneListener_toggleSceneVisibility(listener, index);
        SQ_SceneListener_setCurrentScene(listener, index);
        SQ_SceneListener_moveScene(listener, index, 1, false);
        // Adding takes the gaps 0 to the scene count.
        SQ_SceneListener_addScene(listener, "X", index == 4 ? 5 : index);
        EXPECT_EQ(SQ_SceneListener_copySceneName(listener, index), "");
        EXPECT_EQ(SQ_SceneListener_isCurrentScene(listener, index), 0);
        EXPECT_EQ(SQ_SceneListener_isSceneVisible(listener, index), 0);
    }
    // A stays current, and neither the history nor the other observer has gained anything.
    EXPECT_EQ(State(), "ABCD/1111");
    EXPECT_EQ(SQ_SceneListener_isCurrentScene(listener, 0), 1);
    EXPECT_TRUE(History().IsUndoEmpty());
    EXPECT_TRUE(other.records.empty());
}

TEST_F(SceneListenerTest, NullAndDetachedListenersAnswerZeroAndEditNothing)
{
    // Created for the same window but never given a document.
    SQ_SceneListener* detached = SQ_SceneListener_create(&window);
    const int32_t next = set->GetNextSceneId();
    for (SQ_SceneListener* l : {static_cast<SQ_SceneListener*>(nullptr), detached}) {
        EXPECT_EQ(SQ_SceneListener_getSceneCount(l), 0);
        EXPECT_EQ(SQ_SceneListener_copySceneName(l, 0), "");
        EXPECT_EQ(SQ_SceneListener_isSceneNameFree(l, "Z"), 0);
        EXPECT_EQ(SQ_SceneListener_isCurrentScene(l, 0), 0);
        EXPECT_EQ(SQ_SceneListener_isSceneVisible(l, 0), 0);
        SQ_SceneListener_addScene(l, "Z", 0);
        SQ_SceneListener_removeScene(l, 0);
        SQ_SceneListener_renameScene(l, "Z", 0);
        SQ_SceneListener_moveScene(l, 0, 2, true);
        SQ_SceneListener_toggleSceneVisibility(l, 0);
        SQ_SceneListener_setCurrentScene(l, 1);
        SQ_SceneListener_setDocument(l, nullptr);
    }
    SQ_SceneListener_delete(detached);
    SQ_SceneListener_delete(nullptr);
    // The next scene id is unchanged, which shows that the refused add did not even take an id.
    EXPECT_EQ(set->GetNextSceneId(), next);
    EXPECT_EQ(State(), "ABCD/1111");
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(SceneListenerTest, AttachingTwiceRegistersOnceAndDeletingLeavesTheNotifier)
{
    // The listener is attached again to the set it already follows; one notification must then
    // give one refresh, not two.
    SQ_SceneListener_setDocument(listener, set.get());
    window.refreshes = 0;
    set->GetDopeSheetNotifProxy()->NotifySceneChanged(nullptr, AS_DopeSheetUpdateData::kSceneRenamed, nullptr);
    EXPECT_EQ(window.refreshes, 1);

    // After detaching, notifications no longer reach the window and the count reads 0.
    SQ_SceneListener_setDocument(listener, nullptr);
    set->GetDopeSheetNotifProxy()->NotifySceneChanged(nullptr, AS_DopeSheetUpdateData::kSceneRenamed, nullptr);
    EXPECT_EQ(window.refreshes, 1);
    EXPECT_EQ(SQ_SceneListener_getSceneCount(listener), 0);

    SQ_SceneListener* attached = SQ_SceneListener_create(&window);
    SQ_SceneListener_setDocument(attached, set.get());
    // Counted while the second listener is attached, so deleting it must remove exactly one
    // observer.
    const size_t observers = set->GetDopeSheetNotifProxy()->GetObservers().size();
    SQ_SceneListener_delete(attached);
    EXPECT_EQ(set->GetDopeSheetNotifProxy()->GetObservers().size(), observers - 1);
}

TEST_F(SceneListenerTest, RefreshesOnSceneListChangesAndElementDisplayOnly)
{
    // Kind kScene refreshes only for reasons that change the list or its flags. kLevelDisplay
    // refreshes whatever the reason. Other kinds never refresh, even with a scene reason such as
    // kSceneRenamed.
    const struct {
        int32_t kind;
        int32_t reason;
        int refreshes;
    } cases[] = {
        {AS_DopeSheetUpdateData::kScene, AS_DopeSheetUpdateData::kSceneAdded, 1},
        {AS_DopeSheetUpdateData::kScene, AS_DopeSheetUpdateData::kSceneWillBeDeleted, 0},
        {AS_DopeSheetUpdateData::kScene, AS_DopeSheetUpdateData::kSceneDeleted, 1},
        {AS_DopeSheetUpdateData::kScene, AS_DopeSheetUpdateData::kSceneRenamed, 1},
        {AS_DopeSheetUpdateData::kScene, AS_DopeSheetUpdateData::kSceneMoved, 1},
        {AS_DopeSheetUpdateData::kScene, AS_DopeSheetUpdateData::kSceneSwitched, 1},
        {AS_DopeSheetUpdateData::kScene, AS_DopeSheetUpdateData::kSceneVisibilityToggled, 1},
        {AS_DopeSheetUpdateData::kScene, AS_DopeSheetUpdateData::kLevelAdded, 0},
        {AS_DopeSheetUpdateData::kLevelDisplay, AS_DopeSheetUpdateData::kNoReason, 1},
        {AS_DopeSheetUpdateData::kLevels, AS_DopeSheetUpdateData::kSceneRenamed, 0},
        {AS_DopeSheetUpdateData::kCurrentCell, AS_DopeSheetUpdateData::kNoReason, 0},
    };
    for (const auto& c : cases) {
        window.refreshes = 0;
        AS_DopeSheetUpdateData data;
        data.kind = c.kind;
        data.reason = c.reason;
        set->GetDopeSheetNotifProxy()->Notify(data, nullptr);
        EXPECT_EQ(window.refreshes, c.refreshes) << c.kind << " " << c.reason;
    }
}

TEST_F(SceneListenerTest, NameFreedomIsCaseSensitiveAndWhole)
{
    EXPECT_EQ(SQ_SceneListener_isSceneNameFree(listener, "B"), 0);
    // A lower-case b is free because case counts, BB because only whole names match, and the empty
    // name because no scene has it.
    EXPECT_EQ(SQ_SceneListener_isSceneNameFree(listener, "b"), 1);
    EXPECT_EQ(SQ_SceneListener_isSceneNameFree(listener, "BB"), 1);
    EXPECT_EQ(SQ_SceneListener_isSceneNameFree(listener, ""), 1);
}

} // namespace
