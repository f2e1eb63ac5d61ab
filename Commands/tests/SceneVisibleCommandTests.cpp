/*
 * Tests DC_SetSceneVisibleCommand, which sets a scene-planning node's flag 4, running it through
 * CommandFixture's set, scene, History() and Saved() byte snapshots. For its lifetime, a
 * SceneVisibleRecorder subscribes to the selection manager singleton and logs the reserved and
 * kind fields of each update, so notifications can be counted. The second test deletes and
 * restores the scene between the command and its undo, to check that the undo writes to the
 * restored scene found by id.
 */
#include "support/CommandTestSupport.h"

#include "Composition/AS_SPCompositionOrder.h"
#include "SceneCommands/DC_DeleteScene.h"
#include "SceneCommands/DC_SetSceneVisibleCommand.h"
#include "Selection/SP_SelectionManager.h"

namespace {

class SceneVisibleRecorder : public SP_SelectionMgrObserverInterface {
public:
    // Registers on construction and unregisters on destruction, so the singleton never keeps a
    // pointer to a destroyed recorder.
    SceneVisibleRecorder() { SP_SelectionMgrObservable::Instance().AddObserver(this); }
    ~SceneVisibleRecorder() override { SP_SelectionMgrObservable::Instance().RemoveObserver(this); }
    void SelectionUpdate(const SP_SelectionMgrObserverData& update) override { updates.push_back({update.reserved, update.kind}); }

    std::vector<std::pair<int32_t, int32_t>> updates;
};

using SceneVisibleCommandTests = CommandFixture;

TEST_F(SceneVisibleCommandTests, HidingALevelInScenePlanningUndoesAndRedoesExactly)
{
    SceneVisibleRecorder recorder;
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    ASSERT_NE(order, nullptr);
    const int32_t node = order->FindNode(b->GetLevelId());
    ASSERT_GE(node, 0);
    // The node starts at flag 1, so hiding, which writes 0, is a visible change.
    order->SetNodeFlag4(node, 1);
    // Saved() captures the whole fixture state as bytes, so equality means an exact restore.
    const Bytes shown = Saved();
    DC_SetSceneVisibleCommand hide(&set, 1, &SP_SelectionMgrObservable::Instance(), node, 0, 1, scene->GetSceneId());
    ASSERT_TRUE(History().Execute(hide, "Hide"));
    EXPECT_EQ(order->GetNodeFlag4(node), 0);
    const Bytes hidden = Saved();
    EXPECT_NE(hidden, shown);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Saved(), shown);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Saved(), hidden);
    }
    // Every execution told the selection's observers, with {3, 0}.
    const std::vector<std::pair<int32_t, int32_t>> told(5, {3, 0});
    EXPECT_EQ(recorder.updates, told);

    // A silent command tells nobody; a node the order lacks is refused.
    DC_SetSceneVisibleCommand quiet(&set, 0, &SP_SelectionMgrObservable::Instance(), node, 1, 1, scene->GetSceneId());
    ASSERT_NE(quiet.Execute(), nullptr);
    // The count stays at 5 after the silent command.
    EXPECT_EQ(recorder.updates.size(), 5u);
    DC_SetSceneVisibleCommand beyond(&set, 1, &SP_SelectionMgrObservable::Instance(), 99, 0, 1, scene->GetSceneId());
    // Node 99 is not in the order, so Execute gives null.
    EXPECT_EQ(beyond.Execute(), nullptr);
}

// Undo after the scene was deleted and restored writes to the restored
// scene's order, never to the deleted one's.
TEST_F(SceneVisibleCommandTests, UndoFindsTheSceneRestoredAfterADeletion)
{
    CDopeSheetObj* second = set.GetSceneAt(1);
    const int32_t secondId = second->GetSceneId();
    set.SetCurrentScene(second);
    // Assumes node 0 exists in the second scene's planning order.
    const int32_t node = 0;
    second->GetSPCompositionOrder()->SetNodeFlag4(node, 1);
    DC_SetSceneVisibleCommand hide(&set, 1, &SP_SelectionMgrObservable::Instance(), node, 0, 1, secondId);
    ASSERT_TRUE(History().Execute(hide, "Hide"));
    DC_DeleteScene remove(&set, secondId, 1, nullptr);
    ASSERT_TRUE(History().Execute(remove, "SQ_Delete_Scene"));
    ASSERT_TRUE(History().Undo()); // the scene is back, as a new object
    CDopeSheetObj* restored = set.GetSceneById(secondId);
    ASSERT_NE(restored, nullptr);
    // The restored scene brings back the hidden state from the moment it was deleted.
    EXPECT_EQ(restored->GetSPCompositionOrder()->GetNodeFlag4(node), 0);
    ASSERT_TRUE(History().Undo());
    // The undo reached the new scene object by its id and wrote 1 there.
    EXPECT_EQ(restored->GetSPCompositionOrder()->GetNodeFlag4(node), 1);
}

} // namespace
