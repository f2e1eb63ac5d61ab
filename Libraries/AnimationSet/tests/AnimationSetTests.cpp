// The animation set: a new project, the scene list, storage and the hooks
// through which the engine reaches the open project.

#include "support/SceneTestSupport.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_ScenePlanningSelection.h"
#include "Color/CM_DocumentHooks.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "FileManager/NSFileManagerRef.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"
#include "Project/AS_Settings.h"
#include "Settings/TL_UISettings.h"
#include "Shell/UT_ShellHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdlib.h>

namespace {

// Each test gets a new fixture, so every test starts with a fresh services object and builds its
// own sets.
class AnimationSetTests : public ::testing::Test {
protected:
    // This is built before each test body and destroyed after it. The save/load test reads its
    // cameraSizes to check what loading asked the cameras for.
    FixtureLevelServices services;

    // A set of scenes with the given ids, in that order, the first current.
    std::unique_ptr<CAnimationSetObj> SetOf(std::initializer_list<int32_t> ids)
    {
        // InitNewSet already makes scene 1 and makes it current, so an id of 1 in the list is
        // skipped rather than added twice.
        auto set = std::make_unique<CAnimationSetObj>();
        set->InitNewSet();
        for (int32_t id : ids) {
            if (id == 1)
                continue;
            // This loop relies on NewSceneId advancing the counter, so the set will never hand out
            // the added id again. For SetOf({1, 7}), the counter starts at 2 and six calls bring
            // it to 8.
            while (set->GetNextSceneId() <= id)
                set->NewSceneId();
            // An index of -1 appends the scene, giving the order of the list. release() gives the
            // set ownership of the scene, and the name S<id> is what CopySceneName later returns.
            set->AddScene(NewScene(id, ("S" + std::to_string(id)).c_str()).release(), -1);
        }
        return set;
    }

    // This collects the ids in display order, read by position, which can differ from id order
    // once scenes have been moved.
    static std::vector<int32_t> OrderIds(const CAnimationSetObj& set)
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < set.GetSceneCount(); ++i)
            ids.push_back(set.GetSceneAt(i)->GetSceneId());
        return ids;
    }
};

TEST_F(AnimationSetTests, NewProjectHasOneSceneWithCameraAndDrawing)
{
    CAnimationSetObj set;
    set.InitNewSet();
    set.CreateDefaultPalette();
    set.CreateDefaultPenStyles();

    EXPECT_EQ(set.GetName(), UT_String::Localized("UntitledAnimationSet"));
    // Scene 1 took the first id, so the next one offered is 2.
    EXPECT_EQ(set.GetNextSceneId(), 2);
    ASSERT_EQ(set.GetSceneCount(), 1);
    CDopeSheetObj* scene = set.GetCurrentScene();
    ASSERT_EQ(scene, set.GetSceneAt(0));
    EXPECT_EQ(scene->GetSceneId(), 1);
    EXPECT_EQ(scene->GetName(), UT_String::Localized("SQ_NewSceneBaseName") + "-1");
    EXPECT_EQ(scene->IsVisible(), 1);
    ASSERT_EQ(scene->GetLevelCount(), 2);
    // The camera is level 2001 and the drawing is 2002, so the next free level id is 2003.
    EXPECT_EQ(scene->GetCameraLevel(), scene->FindLevel(2001));
    EXPECT_EQ(scene->FindLevel(2001)->GetKind(), kAS_CameraKind);
    EXPECT_EQ(scene->FindLevel(2002)->GetKind(), kAS_VectorKind);
    EXPECT_EQ(scene->FindLevel(2002)->GetName(), UT_String::Localized("IDS_VECTOR"));
    EXPECT_EQ(scene->NewLevelId(), 2003);
    // The sheet shows the drawing only; scene planning holds both.
    EXPECT_EQ(scene->GetDSCompositionOrder()->GetCount(), 1);
    EXPECT_EQ(scene->GetSPCompositionOrder()->GetNodeCount(), 2);
    EXPECT_EQ(set.GetFrameRate(), 12);
    EXPECT_EQ(set.GetSettings()->m_cameraWidth, 500);
    EXPECT_EQ(set.GetSettings()->m_cameraHeight, 375);
    // Creating the default palette gives exactly one palette.
    EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), 1u);
    EXPECT_EQ(set.GetTimelineUISettings()->GetOwner(), &set);
    // Creating the default palette and pen styles does not mark a new set as modified.
    EXPECT_EQ(set.IsModified(), 0);
}

TEST_F(AnimationSetTests, MoveSceneTable)
{
    struct Case {
        int32_t from, to;
        std::vector<int32_t> expected;
    };
    // In these cases "to" is a gap in the original order, with 4 meaning the end. Moving to "from"
    // or "from + 1" leaves the order as it was. For example, {1, 3} lifts scene 2 and puts it in
    // front of scene 4, giving 1 3 2 4.
    const Case cases[] = {
        {2, 3, {1, 2, 3, 4}}, {2, 2, {1, 2, 3, 4}}, {0, 4, {2, 3, 4, 1}},
        {3, 0, {4, 1, 2, 3}}, {1, 3, {1, 3, 2, 4}}, {3, 1, {1, 4, 2, 3}},
    };
    for (const Case& c : cases) {
        // MoveScene changes the set, so each case starts from a fresh 1 2 3 4.
        auto set = SetOf({1, 2, 3, 4});
        set->MoveScene(c.from, c.to);
        EXPECT_EQ(OrderIds(*set), c.expected) << c.from << " -> " << c.to;
    }
}

TEST_F(AnimationSetTests, RemovingTheCurrentSceneMakesItsNeighbourCurrent)
{
    auto set = SetOf({1, 2, 3});
    set->SetCurrentSceneById(2);
    EXPECT_TRUE(set->RemoveScene(2, 0));
    EXPECT_EQ(set->GetCurrentScene()->GetSceneId(), 3); // the successor
    // The global current cell follows the set's current scene.
    EXPECT_EQ(AS_GetCurrentCell().GetScene(), set->GetCurrentScene());
    EXPECT_TRUE(set->RemoveScene(3, 0));
    EXPECT_EQ(set->GetCurrentScene()->GetSceneId(), 1); // the last went: its predecessor
    EXPECT_EQ(OrderIds(*set), std::vector<int32_t>{1});
    // Removed scenes are still found, for an undo.
    EXPECT_NE(set->GetSceneById(2), nullptr);
    // The removed scene keeps its old order index, 1, which is where the undo below puts it back.
    EXPECT_EQ(set->GetSceneOrderIndex(2), 1);
}

TEST_F(AnimationSetTests, TheOnlySceneCannotBeRemoved)
{
    auto set = SetOf({1});
    // Removing the sole scene is refused, and so is an unknown id. In both cases the count and the
    // current index stay as they were.
    EXPECT_FALSE(set->RemoveScene(1, 1));
    EXPECT_EQ(set->GetSceneCount(), 1);
    EXPECT_EQ(set->GetSceneIndex(), 0);
    EXPECT_FALSE(set->RemoveScene(99, 0));
}

TEST_F(AnimationSetTests, AnUndoneRemovalPutsANewSceneObjectBack)
{
    auto set = SetOf({1, 2});
    ASSERT_TRUE(set->RemoveScene(2, 0));
    // A new object with the old id goes in at index 1, and lookups by id now return it rather than
    // the removed one.
    set->AddScene(NewScene(2, "again").release(), 1);
    EXPECT_EQ(OrderIds(*set), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(set->GetSceneById(2)->GetName(), UT_String("again"));
    EXPECT_EQ(set->IsSceneNameFree("again"), 0);
    // The name check is case-sensitive: "again" is taken, but "Again" is free.
    EXPECT_EQ(set->IsSceneNameFree("Again"), 1);
}

TEST_F(AnimationSetTests, SaveLoadSaveGivesTheSameBytes)
{
    auto set = SetOf({1, 2, 3});
    set->CreateDefaultPalette();
    set->CreateDefaultPenStyles();
    set->GetPenStyleList()->GetPen(1)->smooth = 7;
    // Moving index 2 to gap 0 gives the order 3 1 2.
    set->MoveScene(2, 0);
    set->GetSceneById(2)->SetVisible(0);
    set->GetSceneById(1)->AddLevel(NewDrawing(set->GetSceneById(1)->NewLevelId(), "Ink"));
    set->GetSettings()->m_frameRate = 24;
    set->GetSettings()->m_cameraWidth = 640;
    set->GetSettings()->m_cameraHeight = 480;
    // This pushes the edited settings fields into the set; the frame rate is then read back as 24
    // after loading.
    set->ApplySettings();
    const Bytes first = SavedBytes(*set);

    auto loaded = LoadedSet(first);
    EXPECT_EQ(OrderIds(*loaded), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(loaded->GetCurrentScene()->GetSceneId(), 3);
    EXPECT_EQ(loaded->GetSceneById(2)->IsVisible(), 0);
    EXPECT_EQ(loaded->GetNextSceneId(), 4);
    EXPECT_EQ(loaded->GetSettings()->m_cameraWidth, 640);
    EXPECT_EQ(loaded->GetSettings()->m_cameraHeight, 480);
    EXPECT_EQ(loaded->GetFrameRate(), 24);
    // Scene 1 holds 2001, 2002 and "Ink" at 2003, so a loaded copy offers 2004.
    EXPECT_EQ(loaded->GetSceneById(1)->NewLevelId(), 2004);
    EXPECT_EQ(loaded->GetPenStyleList()->GetPen(1)->smooth, 7);
    // Pen 2 was never edited, so it still holds its default smoothing.
    EXPECT_EQ(loaded->GetPenStyleList()->GetPen(2)->smooth, 2);
    // Loading sizes every camera from the settings.
    ASSERT_FALSE(services.cameraSizes.empty());
    EXPECT_EQ(services.cameraSizes.back().width, 640);
    EXPECT_EQ(services.cameraSizes.back().height, 480);

    // The bytes compared come from a separate fresh load, so nothing done to loaded above can
    // reach them.
    auto reloaded = LoadedSet(first);
    EXPECT_EQ(SavedBytes(*reloaded), first);
}

TEST_F(AnimationSetTests, ADeletedSceneIsNotStored)
{
    auto set = SetOf({1, 2, 3});
    ASSERT_TRUE(set->RemoveScene(2, 0));
    const Bytes saved = SavedBytes(*set);
    // DBMessage returns "(no exception)" when the block throws nothing.
    EXPECT_EQ(DBMessage([&] { LoadedSet(saved); }), "(no exception)");
    auto loaded = LoadedSet(saved);
    EXPECT_EQ(OrderIds(*loaded), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(loaded->GetSceneById(2), nullptr);
    // Its id is not handed out again.
    EXPECT_EQ(loaded->NewSceneId(), 4);
}

TEST_F(AnimationSetTests, SceneFoldersAreMadeOnSaveWhenAProjectFolderIsSet)
{
    // mkdtemp replaces the XXXXXX in place and returns null on failure.
    char folder[] = "/tmp/quenlo-animset-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    auto set = SetOf({1, 7});
    set->SetProjectPath(folder);
    SavedBytes(*set);
    NSFileManagerRef fm = NSFileManagerRef_defaultManager();
    const std::string root = folder;
    // Scene folders use three-digit, zero-padded ids, so scene 7 gets Scene-007.
    for (const char* path : {"/Scene-001/Drawing", "/Scene-001/Bitmap", "/Scene-007/Drawing", "/Sound"})
        EXPECT_TRUE(NSFileManagerRef_isDirectory(fm, root + path)) << path;
    // Scene 7 came from NewScene, not InitNewSet, and has no camera level.
    EXPECT_EQ(set->GetSceneById(7)->FindLevel(2001), nullptr);
    EXPECT_EQ(set->GetSceneById(1)->FindLevel(2002)->GetFolderPath(), UT_String(root + "/Scene-001"));
    // The temporary folder is removed so that runs do not pile up in /tmp.
    std::filesystem::remove_all(root);
}

TEST_F(AnimationSetTests, ModifiedFollowsHistoryFlagAndTimelineSettings)
{
    auto set = SetOf({1});
    set->SetModified(1);
    EXPECT_EQ(set->IsModified(), 1);
    set->GetTimelineUISettings()->SetModified(1);
    // MarkSaved clears both the set's flag and the timeline settings' flag. Marking the timeline
    // settings modified again is enough to make the set report modified.
    set->MarkSaved(1);
    EXPECT_EQ(set->IsModified(), 0);
    set->GetTimelineUISettings()->SetModified(1);
    EXPECT_EQ(set->IsModified(), 1);
}

TEST_F(AnimationSetTests, TheCurrentSetAnswersTheEngineHooks)
{
    auto set = SetOf({1, 2});
    // Registering the set makes it the one the C hooks below reach.
    CAnimationSetObj::SetCurrent(set.get());
    EXPECT_EQ(CAnimationSetObj_GetCurrent(), set.get());
    EXPECT_EQ(UT_AnimationSet_currentSceneID(set.get()), 1);
    EXPECT_EQ(UT_AnimationSet_setCurrentSceneById(set.get(), 2), set->GetSceneById(2));
    EXPECT_EQ(set->GetCurrentScene()->GetSceneId(), 2);
    // An unknown id returns null.
    EXPECT_EQ(UT_AnimationSet_setCurrentSceneById(set.get(), 9), nullptr);

    RecordingObserver observer("view", nullptr);
    set->GetDopeSheetNotifProxy()->AddObserver(&observer);
    UT_AnimationSet_notifySceneSwitched(set.get(), set->GetSceneById(2));
    ASSERT_EQ(observer.records.size(), 1u);
    EXPECT_EQ(observer.records[0].kind, AS_DopeSheetUpdateData::kScene);
    EXPECT_EQ(observer.records[0].reason, AS_DopeSheetUpdateData::kSceneSwitched);
    EXPECT_EQ(observer.records[0].scene, set->GetSceneById(2));
    set->GetDopeSheetNotifProxy()->RemoveObserver(&observer);

    const CM_DocumentHooks& colorHooks = CM_GetDocumentHooks();
    EXPECT_EQ(colorHooks.paletteList(set.get()), set->GetPaletteList());
    EXPECT_EQ(colorHooks.commandHistory(set.get()), set->GetCommandHistory());

    EXPECT_EQ(CAnimationSetObj_GetSceneCount(set.get()), 2);
    // After the switch to scene 2, the current index is 1.
    EXPECT_EQ(CAnimationSetObj_GetCurrentSceneIndex(set.get()), 1);
    EXPECT_EQ(CAnimationSetObj_CopySceneName(set.get(), 1), UT_String("S2"));
    EXPECT_EQ(CAnimationSetObj_IsSceneVisible(nullptr, 0), 0);
    // Destroying the set clears both the current set and the current cell's scene.
    set.reset();
    EXPECT_EQ(CAnimationSetObj_GetCurrent(), nullptr);
    EXPECT_EQ(AS_GetCurrentCell().GetScene(), nullptr);
}

TEST_F(AnimationSetTests, SwitchingScenesResetsTheCurrentCellAndTheScenePlanningSelection)
{
    auto set = SetOf({1, 2});
    std::vector<CAnimationSetObj*> resets;
    // Installing a selection returns the one it replaces, which is restored at the end so other
    // tests see the global as it was.
    AS_ScenePlanningSelection previous =
        AS_InstallScenePlanningSelection({nullptr, [&](CAnimationSetObj* s) { resets.push_back(s); }});
    // The cell is moved away from the origin so the reset can be seen.
    AS_GetCurrentCell().SetCell(4, 3);
    set->SetCurrentSceneById(2);
    EXPECT_EQ(AS_GetCurrentCell().GetScene(), set->GetSceneById(2));
    EXPECT_EQ(AS_GetCurrentCell().GetOrder(), set->GetSceneById(2)->GetDSCompositionOrder());
    EXPECT_EQ(AS_GetCurrentCell().GetCell(), (AS_CellPos{0, 0}));
    EXPECT_EQ(AS_GetCurrentCell().IsDefaultRange(), 1);
    // Switching by id resets the selection once, passing the set.
    EXPECT_EQ(resets, std::vector<CAnimationSetObj*>{set.get()});
    // By index: no reset.
    set->SetCurrentSceneByIndex(0);
    // An index of -1 leaves the current scene as it was.
    set->SetCurrentSceneByIndex(-1);
    EXPECT_EQ(set->GetCurrentScene()->GetSceneId(), 1);
    EXPECT_EQ(resets.size(), 1u);
    AS_InstallScenePlanningSelection(previous);
}

TEST_F(AnimationSetTests, ApplyingSettingsIsBroadcastWithoutSender)
{
    auto set = SetOf({1});
    RecordingObserver observer("view", nullptr);
    set->GetDopeSheetNotifProxy()->AddObserver(&observer);
    set->ApplySettings();
    ASSERT_EQ(observer.records.size(), 1u);
    EXPECT_EQ(observer.records[0].kind, AS_DopeSheetUpdateData::kSettings);
    // ApplySettings passes no sender and no reason.
    EXPECT_EQ(observer.records[0].reason, AS_DopeSheetUpdateData::kNoReason);
    set->GetDopeSheetNotifProxy()->RemoveObserver(&observer);
}

} // namespace
