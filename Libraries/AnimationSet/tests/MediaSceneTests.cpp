// Media objects load their file once as a scene of their own (through the
// loader the program installs; a stand-in here) and answer its length, the
// items of each frame and its sounds.

#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Files/DD_DragFile.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/AS_MediaManager.h"
#include "FileUtils/UT_FileUtils.h"
#include "Media/AS_MediaObj.h"
#include "Scene/CDopeSheetObj.h"
#include "support/LevelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

class MediaSceneSized : public AS_MediaObj {
public:
    MediaSceneSized(const UT_String& path, int32_t frames) : AS_MediaObj(path), frames(frames) {}
    int32_t GetLength() const override { return frames; }
    int32_t frames;
};

class MediaSceneTests : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtures();
        folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
        std::ofstream(folder + "walk.zvx") << "template";
    }
    void TearDown() override
    {
        AS_MediaObj::SetSceneLoader({});
        std::filesystem::remove_all(folder);
    }

    // A loader that puts one vector level of `frames` cells into the scene.
    void InstallLoader(int32_t frames, bool answer = true)
    {
        AS_MediaObj::SetSceneLoader([this, frames, answer](CDopeSheetObj& scene, DD_DragFile& file,
                                                           const CPersistentObjBase*) {
            ++calls;
            loadedPath = file.GetPath().str();
            AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(UT_String("Walk"), scene.NewLevelId());
            for (int32_t f = 0; f < frames; ++f)
                level->SetCellDrawing(UT_String("1"), f);
            scene.AddLevel(level);
            shown = level;
            return answer;
        });
    }

    std::string folder;
    int calls = 0;
    std::string loadedPath;
    AS_DopeSheetLevelObj* shown = nullptr;
};

TEST_F(MediaSceneTests, AFileThatDoesNotLoadIsTriedOnce)
{
    InstallLoader(5);
    AS_MediaObj missing{UT_String(folder + "gone.zvx")};
    EXPECT_EQ(missing.GetLength(), 0);
    EXPECT_EQ(missing.GetItemCount(0), 0);
    EXPECT_EQ(calls, 0);

    InstallLoader(5, false);
    AS_MediaObj refused{UT_String(folder + "walk.zvx")};
    EXPECT_EQ(refused.GetLength(), 0);
    EXPECT_EQ(refused.GetPaletteList(), nullptr);
    EXPECT_FALSE(refused.IsLoaded());
    refused.EnsureLoaded();
    EXPECT_EQ(calls, 1);
}

TEST_F(MediaSceneTests, ALoadedSceneGivesLengthAndItemsPerFrame)
{
    InstallLoader(5);
    AS_MediaObj media{UT_String(folder + "walk.zvx")};
    const int32_t length = media.GetLength();
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(loadedPath, folder + "walk.zvx");
    ASSERT_TRUE(shown);
    EXPECT_EQ(length, shown->GetLength());
    ASSERT_GT(length, 0);
    EXPECT_TRUE(media.IsLoaded());
    EXPECT_NE(media.GetPaletteList(), nullptr);

    ASSERT_EQ(media.GetItemCount(0), 1);
    UT_Matrix4 matrix;
    AS_DopeSheetLevelObj* drawable = nullptr;
    ASSERT_TRUE(media.GetItem(length - 1, 0, matrix, drawable));
    EXPECT_EQ(drawable, shown);
    // At depth 0 the scale the depth leaves is 1.
    EXPECT_FLOAT_EQ(matrix.m[15], 1.0f);
    EXPECT_FALSE(media.GetItem(0, 1, matrix, drawable));
    EXPECT_FALSE(media.GetItem(length, 0, matrix, drawable));
    EXPECT_EQ(media.GetItemCount(length), 0);
    UT_Box3 box;
    media.GetFrameBox(length, box);
    EXPECT_TRUE(box.isEmpty);
    EXPECT_EQ(calls, 1);
}

// A media file whose scene links media files: each linked file is loaded
// (and so linked) in turn, as a template that links another does.
TEST_F(MediaSceneTests, AFileThatLinksItselfIsNotLoadedInsideItsOwnLoading)
{
    std::ofstream(folder + "b.zvx") << "template";
    const std::map<std::string, std::string> links = {{folder + "walk.zvx", folder + "walk.zvx"},
                                                      {folder + "a.zvx", folder + "b.zvx"},
                                                      {folder + "b.zvx", folder + "a.zvx"}};
    std::ofstream(folder + "a.zvx") << "template";
    AS_MediaObj::SetSceneLoader([&](CDopeSheetObj& scene, DD_DragFile& file, const CPersistentObjBase*) {
        ++calls;
        auto* link = AS_CreateMediaLinkLevel(UT_String("Link"), scene.NewLevelId());
        scene.AddLevel(link);
        AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(UT_String("Walk"), scene.NewLevelId());
        for (int32_t f = 0; f < 3; ++f)
            level->SetCellDrawing(UT_String("1"), f);
        scene.AddLevel(level);
        shown = level;
        // Linking asks the linked file's length, which loads it.
        link->LinkMedia(UT_String(links.at(file.GetPath().str())), 0, -1);
        return true;
    });

    AS_MediaObj itself{UT_String(folder + "walk.zvx")};
    const int32_t itselfLength = itself.GetLength();
    ASSERT_TRUE(shown);
    EXPECT_EQ(itselfLength, shown->GetLength());
    EXPECT_EQ(calls, 1);

    // a links b, which links a again: b's link to a is refused.
    calls = 0;
    AS_MediaObj first{UT_String(folder + "a.zvx")};
    const int32_t firstLength = first.GetLength();
    ASSERT_TRUE(shown);
    EXPECT_EQ(firstLength, shown->GetLength());
    EXPECT_EQ(calls, 2);
    // Once the outer loading is over, the same file loads again.
    calls = 0;
    AS_MediaObj again{UT_String(folder + "b.zvx")};
    const int32_t againLength = again.GetLength();
    ASSERT_TRUE(shown);
    EXPECT_EQ(againLength, shown->GetLength());
    EXPECT_EQ(calls, 2);
}

} // namespace

namespace {

TEST(MediaLevelServicesTests, ScenesGiveTheirRateAndMediaManagerToSoundAndMediaLevels)
{
    RegisterFixtures();
    // The manager outlives the scene, as the project's does.
    AS_MediaManager manager;
    CDopeSheetObj scene;
    scene.Init(1, UT_String("S"), nullptr);
    scene.SetMediaManager(&manager);
    auto* sounds = AS_CreateSoundLevel(UT_String("Voice"), scene.NewLevelId(), 24);
    auto* link = AS_CreateMediaLinkLevel(UT_String("Link"), scene.NewLevelId());
    scene.AddLevel(sounds);
    scene.AddLevel(link);
    scene.SetFrameRate(12);
    EXPECT_DOUBLE_EQ(sounds->GetFrameRate(), 12);
    // The level files its media with the scene's manager.
    ASSERT_EQ(link->LinkMediaObject(new MediaSceneSized(UT_String("/m/a.mov"), 10), 0, -1), 10);
    EXPECT_EQ(manager.GetMedia().size(), 1u);
}

} // namespace
