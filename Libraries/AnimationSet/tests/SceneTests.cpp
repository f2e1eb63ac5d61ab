// Scenes: level ids, unique level names, removal and its undo, folders and
// the stored form.

#include "support/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SceneTests : public ::testing::Test {
protected:
    FixtureLevelServices services;
    RecordingFileLayer files;

    // Writes the scene through a fresh archive stamped with the given version and returns the
    // bytes, so tests can compare stored forms directly or feed them to LoadedScene.
    static Bytes SavedScene(const CDopeSheetObj& scene, int32_t version = DB_Archive::kCurrentVersion)
    {
        auto archive = NewArchive();
        archive->SetVersion(version);
        archive->WriteObject(&scene);
        return WrittenBytes(*archive);
    }

    // The version passed here must match the one used to write the bytes, as
    // OlderArchivesReadAsVisible does with 28 on both sides.
    static std::unique_ptr<CDopeSheetObj> LoadedScene(const Bytes& bytes, int32_t version = DB_Archive::kCurrentVersion)
    {
        auto archive = ArchiveOver(bytes, version);
        return DB_ReadNewObjectOf<CDopeSheetObj>(*archive);
    }
};

// CreateDefaultLevels makes two levels: 2001 becomes the camera and 2002 takes the localized
// IDS_VECTOR name. A reload keeps the ids, makes the loaded scene the owner of both composition
// orders, and keeps the next id at 2003. Saving the loaded scene again gives the same bytes as the
// first save.
TEST_F(SceneTests, DefaultLevelsKeepTheirIdsAcrossAReload)
{
    auto scene = NewScene(1);
    scene->CreateDefaultLevels(500, 375);
    auto loaded = LoadedScene(SavedScene(*scene));
    EXPECT_EQ(loaded->GetSceneId(), 1);
    EXPECT_EQ(loaded->GetLevelCount(), 2);
    EXPECT_EQ(loaded->GetCameraLevel(), loaded->FindLevel(2001));
    EXPECT_EQ(loaded->FindLevel(2002)->GetName(), UT_String::Localized("IDS_VECTOR"));
    EXPECT_EQ(loaded->GetDSCompositionOrder()->GetOwner(), loaded.get());
    EXPECT_EQ(loaded->GetSPCompositionOrder()->GetOwner(), loaded.get());
    EXPECT_EQ(SavedScene(*loaded), SavedScene(*scene));
    EXPECT_EQ(loaded->NewLevelId(), 2003);
}

// The folder is the project path plus "Scene-" and the id padded to three digits: 7 gives
// "Scene-007", while 1234 keeps all four digits.
TEST_F(SceneTests, SceneFolderNames)
{
    const std::pair<int32_t, const char*> cases[] = {
        {1, "/p/Scene-001"}, {7, "/p/Scene-007"}, {42, "/p/Scene-042"}, {1234, "/p/Scene-1234"}};
    for (const auto& [id, expected] : cases) {
        auto scene = NewScene(id);
        scene->SetProjectPath("/p");
        EXPECT_EQ(scene->GetSceneFolder(), UT_String(expected));
    }
}

// The project path is set after both levels were added, so SetProjectPath reaches levels already
// in the scene. The drawing 2001 gets the scene folder, and the sound level 2002 gets the project
// folder itself.
TEST_F(SceneTests, ProjectPathGivesSoundLevelsTheProjectFolder)
{
    auto scene = NewScene(3);
    scene->AddLevel(NewDrawing(scene->NewLevelId(), "Ink"));
    scene->AddLevel(new FxSoundLevel(scene->NewLevelId(), new AS_CommonSoundLevel("Voice")));
    scene->SetProjectPath("/p");
    EXPECT_EQ(scene->FindLevel(2001)->GetFolderPath(), UT_String("/p/Scene-003"));
    EXPECT_EQ(scene->FindLevel(2002)->GetFolderPath(), UT_String("/p"));
}

// Traced cases: a taken name gains " 2", and a name with a number goes past every taken number
// ("Pencil 2" with 2 and 3 taken gives "Pencil 4"). Matching ignores case ("pencil" blocks
// "Pencil"). "Drawing 5" with "Drawing" taken gives "Drawing 2", so numbering restarts from the
// stem. A space inside the stem ("Big cat") is not read as a number.
TEST_F(SceneTests, UniqueLevelNames)
{
    struct Case {
        std::vector<const char*> existing;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {{"Drawing"}, "Drawing", "Drawing 2"},
        {{"Drawing"}, "Other", "Other"},
        {{"Pencil 2", "Pencil 3"}, "Pencil 2", "Pencil 4"},
        {{"Pencil 2"}, "Pencil 2", "Pencil 3"},
        {{"pencil"}, "Pencil", "Pencil 2"},
        {{"Drawing 5", "Drawing"}, "Drawing 5", "Drawing 2"},
        {{"Big cat"}, "Big cat", "Big cat 2"},
    };
    for (const Case& c : cases) {
        auto scene = NewScene(1);
        for (const char* name : c.existing)
            scene->AddLevel(NewDrawing(scene->NewLevelId(), name));
        EXPECT_EQ(scene->MakeUniqueLevelName(c.name), UT_String(c.expected)) << c.name;
    }
}

TEST_F(SceneTests, RemovedLevelsDoNotHoldTheirNames)
{
    auto scene = NewScene(1);
    scene->AddLevel(NewDrawing(scene->NewLevelId(), "Ink"));
    // A removal with flag 0 frees the name at once, unlike the flag 1 removals in
    // RemovedLevelsAreNotWrittenAndGoOnlyOnceTheSaveCommitted.
    scene->RemoveLevel(2001, 0);
    EXPECT_EQ(scene->HasLevelNamed("Ink"), 0);
    EXPECT_EQ(scene->MakeUniqueLevelName("Ink"), UT_String("Ink"));
}

TEST_F(SceneTests, DuplicateTakesAUniqueNameAndCloneSharesData)
{
    auto scene = NewScene(1);
    scene->AddLevel(NewDrawing(scene->NewLevelId(), "Ink"));
    // CloneLevel returns the new id, 2002 here. The clone keeps the name "Ink" and is reported as
    // the sibling of 2001 until it is removed, after which FindCloneSibling gives -1.
    const int32_t clone = scene->CloneLevel(2001, -1, true);
    EXPECT_EQ(clone, 2002);
    ASSERT_NE(scene->FindLevel(clone), nullptr);
    EXPECT_EQ(scene->FindCloneSibling(2001), 2002);
    EXPECT_EQ(scene->FindLevel(clone)->GetName(), UT_String("Ink"));
    scene->RemoveLevel(clone, 0);
    EXPECT_EQ(scene->FindCloneSibling(2001), -1);
}

TEST_F(SceneTests, RemovingTheLastShownColumnShowsTheFirstNodeAgain)
{
    auto scene = NewScene(1);
    scene->AddLevel(NewDrawing(scene->NewLevelId(), "A"));
    scene->AddLevel(NewDrawing(scene->NewLevelId(), "B"));
    AS_DSCompositionOrder* sheet = scene->GetDSCompositionOrder();
    // Hiding node 0 leaves B as the only shown column, so GetCount here counts one shown column.
    sheet->SetNodeShown(0, 0);
    ASSERT_EQ(sheet->GetCount(), 1);
    // Removing the last shown column makes the sheet show the first node, 2001, again rather than
    // leaving no column shown.
    scene->RemoveLevel(2002, 0);
    EXPECT_EQ(sheet->GetCount(), 1);
    EXPECT_EQ(sheet->GetKeyAt(0), 2001);
}

TEST_F(SceneTests, AnUndoneRemovalReplacesTheLevelObject)
{
    auto scene = NewScene(1);
    scene->CreateDefaultLevels(500, 375);
    scene->RemoveLevel(2001, 0);
    auto* camera = new FxCameraLevel(2001, new AS_CommonCameraLevel());
    // Adding an object under the removed id 2001 replaces the old entry. The count stays 2 rather
    // than 3, and the level keeps position 0 in the scene planning order.
    scene->AddLevel(camera);
    EXPECT_EQ(scene->FindLevel(2001), camera);
    // The camera follows the object that replaced it.
    EXPECT_EQ(scene->GetCameraLevel(), camera);
    EXPECT_EQ(scene->GetLevelCount(), 2);
    EXPECT_EQ(scene->GetSPCompositionOrder()->FindNode(2001), 0);
}

TEST_F(SceneTests, RemovedLevelsAreNotWrittenAndGoOnlyOnceTheSaveCommitted)
{
    auto scene = NewScene(1);
    scene->CreateDefaultLevels(500, 375);
    scene->CloneLevel(2002, -1, true);
    scene->RemoveLevel(2001, 1); // the camera, which forgets it
    // Flag 1 removals stay in the scene until SetLevelsSaved(1). The three levels are the two
    // defaults plus the clone 2003.
    scene->RemoveLevel(2002, 1);
    auto loaded = LoadedScene(SavedScene(*scene));
    // Writing the scene changes nothing: a failed save must find them again.
    EXPECT_EQ(scene->GetLevelCount(), 3);
    // After the commit only the clone remains, and the camera pointer is cleared. The saved form
    // already left both removed levels out, yet the loaded scene's next id is 2004, so ids of
    // removed levels are not handed out again.
    scene->SetLevelsSaved(1);
    EXPECT_EQ(scene->GetLevelCount(), 1);
    EXPECT_EQ(scene->GetCameraLevel(), nullptr);
    EXPECT_EQ(loaded->GetLevelCount(), 1);
    EXPECT_EQ(loaded->FindLevel(2002), nullptr);
    EXPECT_NE(loaded->FindLevel(2003), nullptr);
    EXPECT_EQ(loaded->GetCameraLevel(), nullptr);
    EXPECT_EQ(loaded->NewLevelId(), 2004);
}

TEST_F(SceneTests, OlderArchivesReadAsVisible)
{
    auto scene = NewScene(1);
    scene->SetVisible(0);
    EXPECT_EQ(LoadedScene(SavedScene(*scene))->IsVisible(), 0);
    // A version 28 archive is smaller and reads visibility back as 1 even though the scene was
    // hidden. The current version keeps the 0.
    const Bytes older = SavedScene(*scene, 28);
    EXPECT_LT(older.size(), SavedScene(*scene).size());
    EXPECT_EQ(LoadedScene(older, 28)->IsVisible(), 1);
}

TEST_F(SceneTests, AVersion25SceneNamesItsClasses)
{
    ByteWriter v25;
    // A hand-built version 25 stream in which the composition orders are named by class string.
    // The test only checks what the loader makes of it: id 5, name "Old", visibility 1 and an SP
    // order present.
    v25.str("DopeSheet").u32(0).u32(5).str("Old");
    v25.u32(2).str("AS_DSCompositionOrder").u32(0).str("AS_SPCompositionOrder").u32(0);
    v25.u32(2000).u32(0xFFFFFFFFu);
    auto loaded = LoadedScene(v25.bytes, 25);
    EXPECT_EQ(loaded->GetSceneId(), 5);
    EXPECT_EQ(loaded->GetName(), UT_String("Old"));
    EXPECT_EQ(loaded->IsVisible(), 1);
    EXPECT_NE(loaded->GetSPCompositionOrder(), nullptr);
    EXPECT_EQ(loaded->NewLevelId(), 2001);
}

TEST_F(SceneTests, LastUsedFrameFollowsShownColumns)
{
    auto scene = NewScene(1);
    // An empty scene reports frame 0.
    EXPECT_EQ(scene->GetLastUsedFrame(), 0);
    scene->AddLevel(new FxTimedLevel(scene->NewLevelId(), "A", 10));
    scene->AddLevel(new FxTimedLevel(scene->NewLevelId(), "B", 4));
    // The last used frame is the last frame index of the longest shown column: A has 10 frames,
    // giving 9. With A hidden, B's 4 frames give 3.
    EXPECT_EQ(scene->GetLastUsedFrame(), 9);
    scene->GetDSCompositionOrder()->SetNodeShown(0, 0);
    EXPECT_EQ(scene->GetLastUsedFrame(), 3);
}

TEST_F(SceneTests, ScenePlanningOrderPutsNewLevelsFirstAndReparents)
{
    auto scene = NewScene(1);
    for (const char* name : {"A", "B", "C"})
        scene->AddLevel(NewDrawing(scene->NewLevelId(), name));
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    auto layout = [&] {
        std::string text;
        for (const AS_CompositionNode& node : order->GetNodes())
            text += std::to_string(node.levelId - 2000) + ":" + std::to_string(node.depth) + " ";
        return text;
    };
    // New levels go to the top of the planning order, so C, B, A, all at depth 1.
    EXPECT_EQ(layout(), "3:1 2:1 1:1 ");
    // ReparentNode takes positions rather than ids and returns 1 on success. The moved node
    // becomes the last child of its new parent and follows that parent's subtree.
    EXPECT_EQ(order->ReparentNode(0, 1), 1); // 3 under 2
    EXPECT_EQ(layout(), "2:1 3:2 1:1 ");
    EXPECT_EQ(order->ReparentNode(2, 0), 1); // 1 under 2, as its last child
    EXPECT_EQ(layout(), "2:1 3:2 1:2 ");
    // A parent of -1 moves node 3 back to depth 1, placed after 2's subtree rather than at the
    // front.
    EXPECT_EQ(order->ReparentNode(1, -1), 1); // 3 back to the top
    EXPECT_EQ(layout(), "2:1 1:2 3:1 ");
    // The dope sheet order refuses reparenting and returns 0.
    EXPECT_EQ(scene->GetDSCompositionOrder()->ReparentNode(1, 0), 0);
}

} // namespace
