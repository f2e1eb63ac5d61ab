// The engine document: new, load, save and close with their announcements,
// the current animation set, the project settings and the modes.

#include "support/DocumentTestSupport.h"

#include "Controls/DS_StaticLightTableControl.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Project/AS_Settings.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "ScratchFolder.h"
#include "Selection/SP_SelectionManager.h"
#include "Shell/UT_ShellHooks.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class EngineDocument : public ::testing::Test {
protected:
    void SetUp() override { RegisterDocumentTypes(); }

    RecordingAlertPanel alerts;
    RecordingOwner owner;
    ScratchFolder scratch;
};

TEST_F(EngineDocument, NewAttachesAndAnnounces)
{
    CCorvaneDocImp doc(&owner);
    EXPECT_EQ(gCurrentAnimationSet, nullptr);
    ASSERT_TRUE(doc.New());
    EXPECT_EQ(gCurrentAnimationSet, doc.GetAnimationSet());
    EXPECT_NE(doc.GetSettingsMgr(), nullptr);
    EXPECT_NE(doc.GetPlaybackControl(), nullptr);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 1);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"born"}));
    doc.Close();
    EXPECT_EQ(gCurrentAnimationSet, nullptr);
    EXPECT_EQ(doc.GetSettingsMgr(), nullptr);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 0);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"born", "die"}));
}

TEST_F(EngineDocument, SaveAndLoadKeepTheSettings)
{
    const std::string folder = scratch / "Walk Cycle.zvpd";
    {
        CCorvaneDocImp doc(&owner);
        ASSERT_TRUE(doc.New());
        EXPECT_TRUE(doc.SetProjectSettings(640, 480, 24));
        ASSERT_TRUE(fs::create_directory(folder));
        ASSERT_TRUE(doc.Save(UT_String(folder), true));
        EXPECT_TRUE(fs::exists(folder + "/Walk Cycle.zvp"));
        EXPECT_FALSE(doc.IsModified());
    }
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.Load(UT_String(folder)));
    int32_t width = 0, height = 0, rate = 0;
    doc.GetProjectSettings(&width, &height, &rate);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(rate, 24);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetAnimationSet()->GetName().str(), "Walk Cycle");
}

TEST_F(EngineDocument, ChangedSettingsMarkTheProjectModified)
{
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    doc.GetAnimationSet()->MarkSaved(1);
    int32_t width = 0, height = 0, rate = 0;
    doc.GetProjectSettings(&width, &height, &rate);
    // The same three values change nothing.
    EXPECT_FALSE(doc.SetProjectSettings(width, height, rate));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.SetProjectSettings(width, height, rate + 1));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(EngineDocument, FailedLoadLeavesNothingAttached)
{
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    const std::string damaged = scratch / "Damaged.zvpd";
    fs::create_directory(damaged);
    scratch.WriteFile("Damaged.zvpd/Damaged.zvp", "not an archive");
    EXPECT_FALSE(doc.Load(UT_String(damaged)));
    EXPECT_EQ(doc.GetAnimationSet(), nullptr);
    EXPECT_EQ(gCurrentAnimationSet, nullptr);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 0);
    // The old project died; no new one was announced.
    EXPECT_EQ(owner.events, (std::vector<std::string>{"born", "die"}));
    EXPECT_FALSE(doc.Load(UT_String(scratch / "missing.zvpd")));
    EXPECT_EQ(gCurrentAnimationSet, nullptr);
}

TEST_F(EngineDocument, LoadOverAnOpenProjectAnnouncesDieFirst)
{
    const std::string folder = scratch / "A.zvpd";
    {
        RecordingOwner other;
        CCorvaneDocImp writer(&other);
        ASSERT_TRUE(writer.New());
        ASSERT_TRUE(writer.Save(UT_String(folder), true));
    }
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    ASSERT_TRUE(doc.Load(UT_String(folder)));
    EXPECT_EQ(owner.events, (std::vector<std::string>{"born", "die", "born"}));
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 1);
}

class CountingObserver final : public SP_SelectionMgrObserverInterface {
public:
    std::vector<SP_SelectionMgrObserverData> updates;
    void SelectionUpdate(const SP_SelectionMgrObserverData& update) override { updates.push_back(update); }
};

TEST_F(EngineDocument, SceneModeClearsTheSelection)
{
    CCorvaneDocImp doc(&owner);
    CountingObserver observer;
    ASSERT_TRUE(doc.New());
    CAnimationSetObj* set = doc.GetAnimationSet();
    CDopeSheetObj* scene = set->GetCurrentScene();
    AS_CameraLevelObj* camera = AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), 10, 640, 480);
    scene->AddLevel(camera);
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    selection.AddObserver(&observer);
    selection.SetScene(set);
    selection.Select(camera);
    doc.ModeDidSet(kUT_DrawingMode);
    doc.ModeDidSet(kUT_OffMode);
    EXPECT_EQ(selection.GetSelectionKind(), 3);
    EXPECT_TRUE(observer.updates.empty());
    doc.ModeDidSet(kUT_ScenePlanningMode);
    EXPECT_EQ(selection.GetSelectionKind(), 0);
    ASSERT_EQ(observer.updates.size(), 1u);
    EXPECT_EQ(observer.updates[0].kind, 0);
    selection.RemoveObserver(&observer);
}

} // namespace
