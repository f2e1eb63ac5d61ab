// A whole animation set (scenes, drawing levels, vector drawings) saved as a
// project folder and opened again.

#include "support/PowerCutFileOps.h"
#include "support/SceneTestSupport.h"
#include "support/StorageTestSupport.h"

#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "ScratchFolder.h"
#include "Storage/DB_AnimationSetProject.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// When stat fails, the zero-initialized struct yields inode 0. The tests compare inodes to tell a
// file replaced on disk from one left in place.
ino_t Inode(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

class AnimationSetStorage : public ::testing::Test {
protected:
    // Drawings read on demand after an open reach their files through the
    // project's layer, as the document installs it.
    void SetUp() override
    {
        AnimationSet_RegisterPersistentTypes();
        // The layer in place before the test is kept so that TearDown can restore it, and one
        // test's project layer does not reach the next.
        m_previousLayer = DB_SetDrawingFileLayer(&DB_GetProjectFileLayer());
    }
    void TearDown() override { DB_SetDrawingFileLayer(m_previousLayer); }

    // Three scenes, each with a vector drawing level of `drawings` drawings;
    // drawing i holds i + 1 layers so that every
    // drawing differs.
    std::unique_ptr<CAnimationSetObj> NewProject(int drawings)
    {
        auto set = std::make_unique<CAnimationSetObj>();
        set->InitNewSet();
        set->CreateDefaultPalette();
        set->SetProjectPath(UT_String(std::string_view(folder)));
        // The loop adds scenes S2 and S3. Levels are then named Ink0, Ink1 and so on by scene
        // index, and drawings are named "1" to the count.
        for (int32_t id = 2; id <= 3; ++id)
            set->AddScene(NewScene(set->NewSceneId(), ("S" + std::to_string(id)).c_str()).release(), -1);
        for (int32_t s = 0; s < set->GetSceneCount(); ++s) {
            CDopeSheetObj* scene = set->GetSceneAt(s);
            const UT_String name(std::string_view("Ink" + std::to_string(s)));
            auto* level = new AS_VectorGraphicLevelObj(scene->NewLevelId(), new AS_CommonVectorDrawingLevel(name));
            level->SetName(name);
            scene->AddLevel(level);
            for (int d = 0; d < drawings; ++d) {
                const UT_String drawingName(std::string_view(std::to_string(d + 1)));
                level->CreateDrawing(drawingName)->SetDrawing(DrawingWithLayers(d + 1));
            }
        }
        set->SetName("Film");
        return set;
    }

    // Linear search for a vector level with exactly that name. It returns null when none matches,
    // including when only a level of another kind has the name.
    static AS_VectorGraphicLevelObj* LevelNamed(CDopeSheetObj& scene, const std::string& name)
    {
        for (int32_t i = 0; i < scene.GetLevelCount(); ++i)
            if (auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(scene.GetLevelAtEntry(i)))
                if (level->GetName().str() == name)
                    return level;
        return nullptr;
    }

    static GR_VectorDrawingObj* DrawingWithLayers(int count)
    {
        auto* drawing = new GR_VectorDrawingObj();
        // Layers are always inserted at position 0; only their count distinguishes the drawings.
        for (int i = 0; i < count; ++i)
            drawing->InsertLayer(new GR_Layer(), 0);
        return drawing;
    }

    FixtureLevelServices services;
    ScratchFolder scratch;
    // Members initialize in declaration order, so scratch exists before folder is built from it;
    // moving folder above scratch would use it unconstructed.
    const std::string folder = scratch / "Film.zvpd";
    RecordingAlertPanel panel;

    std::string Alerts() const
    {
        std::string text;
        for (const auto& alert : panel.alerts)
            text += alert.title + ": " + alert.message + "\n";
        return text;
    }

private:
    DB_DrawingFileLayer* m_previousLayer = nullptr;
};

TEST_F(AnimationSetStorage, ProjectOfScenesLevelsAndDrawingsOpensWithIdenticalContent)
{
    auto set = NewProject(4);
    set->SetProjectPath(UT_String(std::string_view(folder)));
    // DB_SaveProject returns 1 on success, and the recorded alerts are printed when it does not.
    ASSERT_EQ(DB_SaveProject(UT_String(std::string_view(folder)), set.get()), 1) << Alerts();
    EXPECT_TRUE(panel.alerts.empty());
    EXPECT_TRUE(fs::exists(folder + "/Film.zvp"));
    // A save that completes leaves no journal behind.
    EXPECT_FALSE(fs::exists(folder + "/save.log"));

    CAnimationSetObj opened;
    ASSERT_EQ(DB_LoadProject(UT_String(std::string_view(folder)), &opened), 1);
    EXPECT_EQ(opened.GetName().str(), "Film");
    EXPECT_EQ(opened.GetSceneCount(), 3);
    // Drawings are read from their own files when first asked for.
    AS_VectorGraphicLevelObj* level = LevelNamed(*opened.GetSceneAt(2), "Ink2");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->FindDrawingByName("3"), nullptr);
    auto* third = dynamic_cast<GR_VectorDrawingObj*>(level->FindDrawingByName("3")->GetDrawing());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetLayerCount(), 3u);
    // The transfer form holds every drawing inline.
    EXPECT_EQ(SavedBytes(opened), SavedBytes(*set));
}

TEST_F(AnimationSetStorage, LaterSaveRewritesOnlyTheEditedDrawing)
{
    auto set = NewProject(3);
    set->SetProjectPath(UT_String(std::string_view(folder)));
    ASSERT_EQ(DB_SaveProject(UT_String(std::string_view(folder)), set.get()), 1) << Alerts();
    std::map<std::string, ino_t> before;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".zvd")
            before[entry.path().string()] = Inode(entry.path().string());
    // Three scenes times three drawings gives nine drawing files.
    ASSERT_EQ(before.size(), 9u);

    CAnimationSetObj opened;
    ASSERT_EQ(DB_LoadProject(UT_String(std::string_view(folder)), &opened), 1);
    AS_VectorGraphicLevelObj* level = LevelNamed(*opened.GetSceneAt(1), "Ink1");
    ASSERT_NE(level, nullptr);
    AS_DopeSheetDrawingObj* edited = level->FindDrawingByName("2");
    ASSERT_NE(edited, nullptr);
    // Taking the drawing for edit and adding one layer is the only change before the second save.
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(edited->GetDrawingForEdit());
    ASSERT_NE(drawing, nullptr);
    drawing->InsertLayer(new GR_Layer(), 0);
    ASSERT_EQ(DB_SaveProject(UT_String(std::string_view(folder)), &opened), 1) << Alerts();

    int rewritten = 0;
    for (const auto& [path, inode] : before) {
        ASSERT_TRUE(fs::exists(path)) << path;
        // An unchanged inode means the file was left in place, so exactly one replaced file means
        // only the edited drawing was written again.
        if (Inode(path) != inode)
            ++rewritten;
    }
    EXPECT_EQ(rewritten, 1);
    CAnimationSetObj reopened;
    ASSERT_EQ(DB_LoadProject(UT_String(std::string_view(folder)), &reopened), 1);
    EXPECT_EQ(SavedBytes(reopened), SavedBytes(opened));
}

TEST_F(AnimationSetStorage, ARemovedSceneTakesItsFolderWithItOnSave)
{
    auto set = NewProject(2);
    ASSERT_EQ(DB_SaveProject(UT_String(std::string_view(folder)), set.get()), 1) << Alerts();
    // The scene folders are recorded before the removal, while scene index 2 still exists.
    const std::string removed = set->GetSceneAt(2)->GetSceneFolder().str();
    const std::string kept = set->GetSceneAt(1)->GetSceneFolder().str();
    ASSERT_TRUE(fs::exists(removed));

    ASSERT_TRUE(set->RemoveScene(set->GetSceneAt(2)->GetSceneId(), 1));
    ASSERT_EQ(DB_SaveProject(UT_String(std::string_view(folder)), set.get()), 1) << Alerts();
    EXPECT_FALSE(fs::exists(removed));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(folder + "/save.log"));

    CAnimationSetObj reopened;
    ASSERT_EQ(DB_LoadProject(UT_String(std::string_view(folder)), &reopened), 1);
    // Two of the three scenes remain after the removal.
    EXPECT_EQ(reopened.GetSceneCount(), 2);
}

// Plain files below `root`, relative to it.
std::set<std::string> FilesBelow(const std::string& root)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.insert(entry.path().string().substr(root.size() + 1));
    return files;
}

// A saved project, the user's own files beside it, and the edits whose
// removals a save must journal: a level renamed, a level removed, a scene
// removed. With `failFirst` the first save of the edits fails before its
// journal is written; the document, still holding its edits, saves again.
std::set<std::string> SaveEditedProject(const std::string& folder, bool failFirst, std::string* alerts)
{
    // Services and an alert panel are created locally because this helper runs outside the
    // fixture.
    FixtureLevelServices services;
    RecordingAlertPanel panel;
    auto set = std::make_unique<CAnimationSetObj>();
    set->InitNewSet();
    set->CreateDefaultPalette();
    set->SetProjectPath(UT_String(std::string_view(folder)));
    for (int32_t id = 2; id <= 3; ++id)
        set->AddScene(NewScene(set->NewSceneId(), ("S" + std::to_string(id)).c_str()).release(), -1);
    std::vector<int32_t> levelIds;
    for (int32_t s = 0; s < set->GetSceneCount(); ++s) {
        CDopeSheetObj* scene = set->GetSceneAt(s);
        const UT_String name(std::string_view("Ink" + std::to_string(s)));
        auto* level = new AS_VectorGraphicLevelObj(scene->NewLevelId(), new AS_CommonVectorDrawingLevel(name));
        level->SetName(name);
        scene->AddLevel(level);
        levelIds.push_back(level->GetLevelId());
        for (int d = 0; d < 2; ++d) {
            auto* drawing = new GR_VectorDrawingObj();
            for (int i = 0; i <= d; ++i)
                drawing->InsertLayer(new GR_Layer(), 0);
            level->CreateDrawing(UT_String(std::string_view(std::to_string(d + 1))))->SetDrawing(drawing);
        }
    }
    set->SetName("Film");
    const UT_String path{std::string_view(folder)};
    // An empty set is returned when the first save fails; the test asserts that the clean run's
    // set is not empty.
    if (DB_SaveProject(path, set.get()) != 1)
        return {};
    // These files belong to the user and must survive every later save of the project.
    WriteText(folder + "/notes.txt", "the user's");
    WriteText(folder + "/Scene-001/Drawing/sketch.txt", "the user's too");

    // Renaming level Ink0, removing level Ink1 and removing the third scene each leave files that
    // the save has to remove.
    set->GetSceneAt(0)->RenameLevel(levelIds[0], "Paint");
    set->GetSceneAt(1)->RemoveLevel(levelIds[1], 1);
    EXPECT_TRUE(set->RemoveScene(set->GetSceneAt(2)->GetSceneId(), 1));
    if (failFirst) {
        FaultyFileOps ops;
        ops.flush = false;
        // The first save fails on the journal's temporary file and returns 0, leaving the
        // document's edits in place.
        ops.failOn = folder + "/save.log.new";
        EXPECT_EQ(DB_SaveProject(path, set.get()), 0);
    }
    {
        FaultyFileOps ops;
        ops.flush = false;
        // The retry runs with flushing off and must succeed on its own.
        EXPECT_EQ(DB_SaveProject(path, set.get()), 1);
    }
    for (const auto& alert : panel.alerts)
        *alerts += alert.message + "\n";

    CAnimationSetObj reopened;
    EXPECT_EQ(DB_LoadProject(path, &reopened), 1);
    // The reopened project must match the document byte for byte in transfer form.
    EXPECT_EQ(SavedBytes(reopened), SavedBytes(*set));
    return FilesBelow(folder);
}

TEST_F(AnimationSetStorage, ASaveThatFailsBeforeItsJournalLeavesTheRemovalsToTheNextSave)
{
    std::string alerts;
    // Both runs append their alerts to the same string.
    const std::set<std::string> retried = SaveEditedProject(scratch / "Retried.zvpd", true, &alerts);
    const std::set<std::string> clean = SaveEditedProject(scratch / "Clean.zvpd", false, &alerts);
    ASSERT_FALSE(clean.empty());
    // Exactly the files of the saved project and the user's own.
    EXPECT_EQ(retried, clean);
    for (const std::string& file : retried) {
        EXPECT_EQ(file.find("Ink0"), std::string::npos) << file;
        EXPECT_EQ(file.find("Ink1"), std::string::npos) << file;
        EXPECT_EQ(file.find("Scene-003"), std::string::npos) << file;
    }
    EXPECT_TRUE(retried.count("notes.txt"));
    EXPECT_TRUE(retried.count("Scene-001/Drawing/sketch.txt"));
    // The removed level's drawing file in the second scene folder must be gone after the retry.
    EXPECT_TRUE(retried.count("Scene-002/Drawing/Ink1-1.zvd") == 0);
}

TEST_F(AnimationSetStorage, TheNextSaveRemovesTheNewFilesOfASaveKilledBeforeItsJournal)
{
    auto set = NewProject(2);
    const UT_String path{std::string_view(folder)};
    ASSERT_EQ(DB_SaveProject(path, set.get()), 1) << Alerts();
    WriteText(folder + "/Scene-001/Drawing/sketch.txt", "the user's");
    WriteText(folder + "/Scene-001/Drawing/sketch.txt.new", "the user's own new file");
    WriteText(folder + "/Scene-001/Drawing/Ink0-1.zvd.txt", "the user's as well");

    // Edited and added drawings in two scenes; the save dies before its journal.
    for (int32_t s = 0; s < 2; ++s) {
        AS_VectorGraphicLevelObj* level = LevelNamed(*set->GetSceneAt(s), "Ink" + std::to_string(s));
        ASSERT_NE(level, nullptr);
        // Taking drawing "1" for edit and adding drawing "9" give the save files to write in both
        // scenes.
        level->FindDrawingByName("1")->GetDrawingForEdit();
        level->CreateDrawing("9")->SetDrawing(DrawingWithLayers(2));
    }
    {
        FaultyFileOps ops;
        ops.flush = false;
        // The process is killed at the journal's temporary file, after the new drawing files are
        // written, as the next assertion confirms.
        ops.killOn = folder + "/save.log.new";
        EXPECT_THROW(DB_SaveProject(path, set.get()), ProcessKilled);
    }
    ASSERT_TRUE(fs::exists(folder + "/Scene-001/Drawing/Ink0-9.zvd.new"));
    // This snapshot of every file's text is used afterwards to check that the user's own files are
    // unchanged.
    const std::map<std::string, std::string> before = TreeOf(folder);

    // A later save that touches neither scene still clears the litter.
    CAnimationSetObj opened;
    ASSERT_EQ(DB_LoadProject(path, &opened), 1);
    // The project is reopened from disk and saved without edits, so neither scene is touched.
    ASSERT_EQ(DB_SaveProject(path, &opened), 1) << Alerts();
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Among files ending in ".new", only the user's sketch.txt.new may remain.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0) {
            EXPECT_EQ(name, "sketch.txt.new") << entry.path();
        }
    }
    for (const char* own : {"/Scene-001/Drawing/sketch.txt", "/Scene-001/Drawing/sketch.txt.new",
                            "/Scene-001/Drawing/Ink0-1.zvd.txt"})
        EXPECT_EQ(ReadText(folder + own), before.at(folder + own)) << own;
}

// The whole animation set under a power cut at every step of a save that
// modifies, adds and removes drawings, renames a level, removes a scene and
// adds one, with the folder entries not yet flushed on disk in any order:
// opened with the real code, the folder is the old project or the new one,
// with no drawing gone blank.
TEST_F(AnimationSetStorage, APowerCutAtAnyStepOfTheSaveLeavesTheOldOrTheNewAnimationSet)
{
    auto set = NewProject(2);
    const UT_String path{std::string_view(folder)};
    {
        FaultyFileOps noFlush;
        noFlush.flush = false;
        // The first save runs with flushing off, so its entries are as unflushed as the later
        // save's.
        ASSERT_EQ(DB_SaveProject(path, set.get()), 1) << Alerts();
    }
    const Bytes oldBytes = SavedBytes(*set);

    AS_VectorGraphicLevelObj* first = LevelNamed(*set->GetSceneAt(0), "Ink0");
    AS_VectorGraphicLevelObj* second = LevelNamed(*set->GetSceneAt(1), "Ink1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* edited = dynamic_cast<GR_VectorDrawingObj*>(first->FindDrawingByName("1")->GetDrawingForEdit());
    ASSERT_NE(edited, nullptr);
    edited->InsertLayer(new GR_Layer(), 0);
    first->CreateDrawing("3")->SetDrawing(DrawingWithLayers(5));
    // One drawing is removed from the second level's shared data before that level is renamed.
    second->GetSharedData()->RemoveDrawing(second->FindDrawingByName("2")->GetKey());
    set->GetSceneAt(1)->RenameLevel(second->GetLevelId(), "Paint");
    ASSERT_TRUE(set->RemoveScene(set->GetSceneAt(2)->GetSceneId(), 1));
    CDopeSheetObj* added = NewScene(set->NewSceneId(), "S4").release();
    set->AddScene(added, -1);
    auto* level = new AS_VectorGraphicLevelObj(added->NewLevelId(), new AS_CommonVectorDrawingLevel("New"));
    level->SetName("New");
    added->AddLevel(level);
    level->CreateDrawing("1")->SetDrawing(DrawingWithLayers(4));
    const Bytes newBytes = SavedBytes(*set);
    ASSERT_NE(newBytes, oldBytes);

    // The ops record each step of this save so that any prefix of it can be rebuilt afterwards.
    PowerCutFileOps ops(folder);
    ASSERT_EQ(DB_SaveProject(path, set.get()), 1) << Alerts();
    DB_SetFileOps(nullptr);
    FaultyFileOps noFlush;
    noFlush.flush = false;
    std::set<std::string> seen;
    // Cut points run from 0 to ops.steps inclusive, and each may yield several views of which
    // entries reached disk.
    for (int at = 0; at <= ops.steps; ++at) {
        for (const PowerCutView& view : ops.Views(at)) {
            // Views already seen under the same description are skipped.
            if (!seen.insert(ops.Describe(at, view)).second)
                continue;
            ScratchFolder built;
            const std::string cut = built / "Film.zvpd";
            ops.Materialize(at, cut, view);
            const std::string context = "power cut at step " + std::to_string(at) + " (" + view.Name() + ")";
            CAnimationSetObj opened;
            try {
                ASSERT_EQ(DB_LoadProject(UT_String(std::string_view(cut)), &opened), 1) << context;
                const Bytes bytes = SavedBytes(opened);
                // The old project is accepted only before the last step; a cut after every step
                // must open as the new one.
                EXPECT_TRUE(bytes == newBytes || (bytes == oldBytes && at < ops.steps)) << context;
            } catch (const DB_Exception& error) {
                ADD_FAILURE() << context << ": " << error.GetMessage().str();
            }
        }
    }
    // More than ten distinct views must have been checked.
    EXPECT_GT(seen.size(), 10u);
}

} // namespace
