// A whole animation set (scenes, drawing levels, vector drawings) saved as a
// project folder and opened again.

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
        for (int i = 0; i < count; ++i)
            drawing->InsertLayer(new GR_Layer(), 0);
        return drawing;
    }

    FixtureLevelServices services;
    ScratchFolder scratch;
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
    ASSERT_EQ(DB_SaveProject(UT_String(std::string_view(folder)), set.get()), 1) << Alerts();
    EXPECT_TRUE(panel.alerts.empty());
    EXPECT_TRUE(fs::exists(folder + "/Film.zvp"));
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
    ASSERT_EQ(before.size(), 9u);

    CAnimationSetObj opened;
    ASSERT_EQ(DB_LoadProject(UT_String(std::string_view(folder)), &opened), 1);
    AS_VectorGraphicLevelObj* level = LevelNamed(*opened.GetSceneAt(1), "Ink1");
    ASSERT_NE(level, nullptr);
    AS_DopeSheetDrawingObj* edited = level->FindDrawingByName("2");
    ASSERT_NE(edited, nullptr);
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(edited->GetDrawingForEdit());
    ASSERT_NE(drawing, nullptr);
    drawing->InsertLayer(new GR_Layer(), 0);
    ASSERT_EQ(DB_SaveProject(UT_String(std::string_view(folder)), &opened), 1) << Alerts();

    int rewritten = 0;
    for (const auto& [path, inode] : before) {
        ASSERT_TRUE(fs::exists(path)) << path;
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
    EXPECT_EQ(reopened.GetSceneCount(), 2);
}

} // namespace
