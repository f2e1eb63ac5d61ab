// A scene view whose camera level is removed, the project saved (which
// destroys removed levels) and the removal undone (which puts back a new
// object under the same id): the view must let go of the old camera at the
// removal and take the new one by id, never drawing through freed memory
// (this program also runs under AddressSanitizer).
#include "support/SceneViewTestScene.h"

#include "LevelCommands/DC_RemoveLevelCommand.h"
#include "Commands/UT_UndoRedoManager.h"

#include <gtest/gtest.h>

namespace {

// Everything that reads the view's camera: a frame, a picking pass and the
// projection of a point.
void SceneViewHostileTestsUse(SceneViewTestScene& scene)
{
    scene.Draw();
    scene.view->PickAt(POINT{80, 60}, 1);
    scene.view->WorldToView(POINT{10, 10});
}

} // namespace

TEST(SceneViewHostile, RemovedViewCameraSavedThenUndoneIsTakenAgainById)
{
    const struct {
        const char* name;
        bool secondCamera;
    } cases[] = {{"the scene's only camera", false}, {"a camera other than the scene's", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneViewTestScene scene(CSceneView::kCameraView);
        CDopeSheetObj* sceneObj = scene.seeded.scene;
        AS_CameraLevelObj* other = nullptr;
        if (c.secondCamera) {
            other = AS_CameraLevelObj::Create("Other", 107, 10, 640, 480);
            other->positionFB = 1800.0;
            sceneObj->AddLevel(other);
            sceneObj->SetCameraLevel(other);
            scene.view->GetView()->SetCamera(scene.seeded.camera);
        }
        ASSERT_EQ(scene.view->GetView()->GetCamera(), scene.seeded.camera);
        SceneViewHostileTestsUse(scene);

        UT_UndoRedoManager* history = scene.seeded.set.GetCommandHistory();
        DC_RemoveLevelCommand remove(&scene.seeded.set, 1, sceneObj->GetSceneId(), {101}, 1);
        ASSERT_TRUE(history->Execute(remove, "Remove"));
        EXPECT_EQ(scene.view->GetView()->GetCamera(), other);
        SceneViewHostileTestsUse(scene);

        scene.seeded.set.MarkSaved(1);
        SceneViewHostileTestsUse(scene);

        ASSERT_TRUE(history->Undo());
        AS_DopeSheetLevelObj* back = sceneObj->FindLevel(101);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(scene.view->GetView()->GetCamera(), back);
        SceneViewHostileTestsUse(scene);
    }
}
