// A view's camera removed, the project saved (which destroys removed levels)
// and the removal undone (which puts back a new object under the old id):
// the views never draw through the destroyed camera. Run under ASan too.

#include "support/ToolManagerScene.h"

#include "LevelCommands/DC_RemoveLevelCommand.h"

class ScenePlanningToolManagerHostileTests : public ToolManagerScene {
public:
    void RemoveLevel(int32_t levelId)
    {
        DC_RemoveLevelCommand command(&set, 1, scene->GetSceneId(), {levelId}, 1);
        ASSERT_TRUE(set.GetCommandHistory()->Execute(command, "Remove Level"));
    }
    AS_CameraLevelObj* CameraById(int32_t id) { return dynamic_cast<AS_CameraLevelObj*>(scene->FindLevel(id)); }
};

TEST_F(ScenePlanningToolManagerHostileTests, RemovedViewCameraSavedAndUndoneIsNeverDrawnWhenFreed)
{
    struct Case {
        const char* name;
        bool viewShowsTheCurrentCamera;
    };
    const Case cases[] = {
        {"another camera than the scene's: the scene's camera stands in", false},
        {"the scene's own camera: none stands in", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* second = AS_CameraLevelObj::Create("Second", scene->NewLevelId(), 10, 640, 480);
        scene->AddLevel(second);
        AS_CameraLevelObj* shown = c.viewShowsTheCurrentCamera ? camera : second;
        const int32_t shownId = shown->GetLevelId();
        const std::string shownName = shown->GetName().str();
        AS_CameraLevelObj* standIn = c.viewShowsTheCurrentCamera ? nullptr : camera;

        ToolManagerSceneView& cameraSide = CameraView();
        ToolManagerSceneView& top = TopView();
        manager->SetCameraView(&cameraSide);
        manager->SetTopView(&top);
        manager->SetCurrentView(&cameraSide);
        cameraSide.model->SetCamera(shown);
        top.model->SetCamera(shown);

        RemoveLevel(shownId);
        EXPECT_EQ(cameraSide.model->GetCamera(), standIn);
        EXPECT_EQ(top.model->GetCamera(), standIn);

        // The save destroys the removed level; the views draw afterwards.
        scene->SetLevelsSaved(1);
        manager->RefreshViews();
        EXPECT_EQ(cameraSide.drawnCamera, standIn ? standIn->GetName().str() : "");
        manager->RefreshCameraList();

        ASSERT_TRUE(set.GetCommandHistory()->Undo());
        AS_CameraLevelObj* back = CameraById(shownId);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(cameraSide.model->GetCamera(), back);
        EXPECT_EQ(top.model->GetCamera(), back);
        manager->RefreshViews();
        EXPECT_EQ(cameraSide.drawnCamera, shownName);

        // Again, through redo: the object put back goes the same way.
        ASSERT_TRUE(set.GetCommandHistory()->Redo());
        scene->SetLevelsSaved(1);
        manager->RefreshViews();
        EXPECT_EQ(top.drawnCamera, standIn ? standIn->GetName().str() : "");

        manager->SetCurrentView(nullptr);
        manager->SetCameraView(nullptr);
        manager->SetTopView(nullptr);
        if (c.viewShowsTheCurrentCamera) {
            // The scene lost its camera with the save; the other one serves
            // the next case.
            camera = second;
            scene->SetCameraLevel(camera);
        }
    }
}
