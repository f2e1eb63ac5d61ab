// Media-link levels exported as sprites: a linked animation becomes one
// sprite of its own length placed at the media frame each cell shows, with
// its pictures and sounds inside; an animation that links itself exports no
// sprite where it does, with one warning, instead of building for ever.

#include "support/FlashExportTestProject.h"
#include "support/FlashOutsideTools.h"

#include "Bitmap/BM_PixelMap.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Export/FL_FlashExport.h"
#include "Interface/MessagePanel.h"
#include "Files/DD_DragFile.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Media/AS_MediaObj.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Movie/flaSprite.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Project/CAnimationSetObj.h"
#include "Records/flaDump.h"
#include "Records/flaReader.h"
#include "Scene/CDopeSheetObj.h"
#include "testing/TestProgressPanel.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMediaLinkFrames = 20;

class MediaLinkExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Graphics_RegisterPersistentTypes();
        TestProgressPanel_reset();
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& r) {
            alerts.push_back(r.message);
            return 1;
        });
        folder = FlashTestFolder("MediaLinkExport");
        path = folder + "/linked.swf";
        for (CDopeSheetObj* scene : project.scenes)
            scene->SetVisible(0);
        std::ofstream(folder + "/walk.zvx") << "animation";
        std::ofstream(folder + "/loop.zvx") << "animation";
        hasSound = FlashRunTool("ffmpeg -v error -y -f lavfi -i sine=frequency=500:sample_rate=11025:duration=0.5 "
                                "-c:a pcm_s16le '" + folder + "/step.wav'")
                       .status == 0;
        // walk: 20 frames of two pictures in turn and a sound in frame 0;
        // loop: a picture and a link to itself.
        AS_MediaObj::SetSceneLoader([this](CDopeSheetObj& scene, DD_DragFile& file, const CPersistentObjBase*) {
            const std::string name = file.GetPath().str();
            AS_BitmapLevelObj* pictures = AS_CreateBitmapLevel(UT_String("Pictures"), scene.NewLevelId());
            scene.AddLevel(pictures);
            // A media's length counts to its last exposed frame, as a level's
            // does: cells 0 to 20 make 20 frames.
            const int frames = name.find("walk") != std::string::npos ? kMediaLinkFrames + 1 : 5;
            for (int f = 0; f < frames; ++f) {
                const std::string cell = f % 2 ? "b" : "a";
                pictures->SetCellDrawing(cell.c_str(), f);
                if (f < 2) {
                    auto* map = new BM_PixelMap<BM_PixelBgr24>(40, 30);
                    for (uint32_t y = 0; y < 30; ++y)
                        for (uint32_t x = 0; x < 40; ++x)
                            map->GetPixelAddress(x, y)[f] = 200;
                    pictures->GetDrawingAt(f)->SetDrawing(new GR_BitmapDrawingObj(new BM_ZVXBitmap(map)));
                }
            }
            if (name.find("walk") != std::string::npos && hasSound) {
                AS_SoundLevel* sounds = AS_CreateSoundLevel(UT_String("Steps"), scene.NewLevelId(), 12);
                scene.AddLevel(sounds);
                sounds->ImportSound(UT_String((folder + "/step.wav").c_str()), 0);
            }
            if (name.find("loop") != std::string::npos) {
                AS_MediaLinkLevelObj* self = AS_CreateMediaLinkLevel(UT_String("Self"), scene.NewLevelId());
                self->SetMediaManager(project.set.GetMediaManager());
                scene.AddLevel(self);
                // The runs as a saved file brings them back: linking would
                // load the animation inside its own loading.
                DD_MediaLinkSegment run;
                run.first = 0;
                run.end = 4;
                run.media = UT_SharePtr<AS_MediaObj>(loopMedia);
                self->SetRuns({run});
            }
            return true;
        });
    }
    void TearDown() override
    {
        AS_MediaObj::SetSceneLoader({});
        MessagePanel_SetPresenter(previous);
        TestProgressPanel_reset();
    }

    AS_MediaLinkLevelObj* AddLink(CDopeSheetObj* scene, const char* name, AS_MediaObj* media, int at)
    {
        AS_MediaLinkLevelObj* level = AS_CreateMediaLinkLevel(UT_String(name), scene->NewLevelId());
        level->SetMediaManager(project.set.GetMediaManager());
        scene->AddLevel(level);
        level->LinkMediaObject(media, at, -1);
        return level;
    }

    AS_MediaObj* Media(const std::string& file) { return new AS_MediaObj(UT_String((folder + "/" + file).c_str())); }

    int Export()
    {
        FL_ExportSource source;
        source.animationSet = &project.set;
        return FL_FlashExport_ExportFlashmovie(source, UT_String(path.c_str()), 90, true, nullptr);
    }

    FlashExportTestProject project;
    MessagePanelPresenter previous;
    std::vector<std::string> alerts;
    std::string folder;
    std::string path;
    bool hasSound = false;
    AS_MediaObj* loopMedia = nullptr;
};

TEST_F(MediaLinkExportTest, ALinkedAnimationIsOneSpritePlacedAtTheFramesItsRunShows)
{
    CDopeSheetObj* scene = project.AddScene("Linked", 12);
    AS_MediaLinkLevelObj* level = AddLink(scene, "Walk", Media("walk.zvx"), 0);
    // Frames 5 to 9 of the animation at scene frames 5 to 9.
    level->DeleteCells(0, 5, true);
    level->DeleteCells(10, 10, true);
    ASSERT_EQ(level->GetRuns().size(), 1u);
    ASSERT_EQ(level->GetRuns()[0].offset, 5u);
    ASSERT_EQ(Export(), 1);
    EXPECT_TRUE(alerts.empty()) << (alerts.empty() ? "" : alerts[0]);

    flaReader reader;
    flaDump writer;
    flaMovie movie(&reader, &writer, nullptr);
    ASSERT_TRUE(movie.Read(path.c_str(), false, false));
    ASSERT_EQ(movie.GetSpriteCount(), 1);
    const flaSprite* sprite = movie.GetSprite(0);
    EXPECT_EQ(sprite->GetFrameCount(), kMediaLinkFrames);
    // Its two pictures inside, the sound started in its first frame.
    std::map<int, int> shapesShown;
    for (int i = 0; i < sprite->GetFrameCount(); ++i)
        shapesShown[sprite->GetFrame(i)->GetShapeCount()]++;
    EXPECT_EQ(shapesShown[1], kMediaLinkFrames);
    if (hasSound) {
        EXPECT_EQ(sprite->GetFrame(0)->GetStartSoundCount(), 1);
        EXPECT_EQ(sprite->GetFrame(1)->GetStartSoundCount(), 0);
    }
    for (int f = 0; f < movie.GetFrameCount(); ++f) {
        SCOPED_TRACE(f);
        const flaFrame* frame = movie.GetFrame(f);
        if (f < 5 || f > 9) {
            EXPECT_EQ(frame->GetSpriteCount(), 0);
            continue;
        }
        EXPECT_EQ(frame->GetSpriteCount(), 1);
    }
    // The sprite is sent to its frame 5 where it is first placed, then plays
    // on by itself: one goto, in frame 5.
    const FlashToolRun run = FlashRunTool(FlashToolPath("swf_raw_tags.py") + " '" + path + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<int> actionFrames;
    int frame = 0;
    int sprites = 0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("DoAction", 0) == 0)
            actionFrames.push_back(frame);
        if (line.rfind("DefineSprite", 0) == 0) {
            ++sprites;
            EXPECT_EQ(frame, 5) << "defined before its first placement";
        }
        frame += line.rfind("ShowFrame", 0) == 0;
    }
    EXPECT_EQ(sprites, 1);
    EXPECT_EQ(actionFrames, std::vector<int>{5});
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find(std::string("\x81\x02\x00\x05\x00", 5)), std::string::npos) << "GotoFrame 5";
}

TEST_F(MediaLinkExportTest, AnAnimationThatLinksItselfExportsWithOneWarning)
{
    CDopeSheetObj* scene = project.AddScene("Cycle", 4);
    loopMedia = Media("loop.zvx");
    AddLink(scene, "Loop", loopMedia, 0);
    // Another object of the same file shares the sprite.
    AddLink(scene, "Again", Media("loop.zvx"), 0);
    ASSERT_EQ(Export(), 1);
    size_t warnings = 0;
    for (const std::string& alert : alerts)
        for (size_t at = 0; (at = alert.find("shows itself", at)) != std::string::npos; ++at)
            ++warnings;
    EXPECT_EQ(warnings, 1u) << (alerts.empty() ? "" : alerts[0]);

    flaReader reader;
    flaDump writer;
    flaMovie movie(&reader, &writer, nullptr);
    ASSERT_TRUE(movie.Read(path.c_str(), false, false));
    // One sprite of the animation, shared by both levels, showing its
    // picture but not itself.
    ASSERT_EQ(movie.GetSpriteCount(), 1);
    EXPECT_EQ(movie.GetSprite(0)->GetFrame(0)->GetSpriteCount(), 0);
    EXPECT_EQ(movie.GetSprite(0)->GetFrame(0)->GetShapeCount(), 1);
    EXPECT_EQ(movie.GetFrame(0)->GetSpriteCount(), 2);
}

} // namespace
