/*
 * Tests that a media object with a sound descriptor loads and links into a media link level, and
 * that the level's sound record starts, ends and skips where its run is; a file of no known kind
 * loads nothing. SetUp registers persistent types and fixtures, makes a temp folder and installs
 * the media scene loader. TearDown clears the loader and deletes the folder, so no test sees a
 * loader left over from another.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "SoundTestSupport.h"

#include "Drop/DD_MediaSceneLoader.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "MMX_PlaybackRecord.h"
#include "Media/AS_MediaObj.h"

#include <filesystem>

namespace {

// Media whose length is the frame count it is given, not one read from the file.
class MediaSceneLoaderSized : public AS_MediaObj {
public:
    MediaSceneLoaderSized(const UT_String& path, int32_t frames) : AS_MediaObj(path), frames(frames) {}
    int32_t GetLength() const override { return frames; }
    int32_t frames;
};

class MediaSceneLoaderTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        DragDrop_RegisterPersistentTypes();
        RegisterFixtures();
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        DD_InstallMediaSceneLoader();
    }
    void TearDown() override
    {
        AS_MediaObj::SetSceneLoader({});
        std::filesystem::remove_all(folder.str());
    }

    FxSoundProbe probe;
    UT_String folder;
};

TEST_F(MediaSceneLoaderTests, ALinkedSoundPlaysWhereItsRunShowsIt)
{
    // Two seconds at the default rate of a scene without a project: 48
    // frames. A sound level has no length of its own, so the media is given
    // one to be linked.
    const UT_String path = FxWriteSound(folder, "voice.wav", 2.0);
    auto* media = new MediaSceneLoaderSized(path, 48);
    media->SetDescriptor(new DD_DragSoundFileDescriptor());
    std::vector<int32_t> ids;
    media->CollectSoundIds(ids);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_TRUE(media->IsLoaded());
    const int32_t length = 48;

    std::unique_ptr<AS_MediaLinkLevelObj> level(AS_CreateMediaLinkLevel(UT_String("Link"), 5));
    // Linking at frame 10 with -1 as the length takes the media's 48 frames, so the record runs
    // from 10 to 58 and skips nothing.
    ASSERT_EQ(level->LinkMediaObject(media, 10, -1), length);
    std::vector<MMX_PlaybackRecord> records;
    level->CollectSounds(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].soundId, ids[0]);
    EXPECT_EQ(records[0].first, 10u);
    EXPECT_EQ(records[0].end, uint32_t(10 + length));
    EXPECT_EQ(records[0].skip, 0u);

    // A run that starts 5 frames into the media skips them.
    const MMX_PlaybackRecord later(ids[0], 5, 30, 40);
    EXPECT_EQ(later.first, 30u);
    EXPECT_EQ(later.end, 40u);
    EXPECT_EQ(later.skip, 5u);
    // A negative sound id does not play.
    EXPECT_FALSE(MMX_PlaybackRecord(-7, 0, 0, 10).Plays());
}

TEST_F(MediaSceneLoaderTests, AFileOfNoKnownKindLoadsNothing)
{
    std::ofstream((folder + "notes.txt").str()) << "text";
    AS_MediaObj media(folder + "notes.txt");
    media.SetDescriptor(new DD_DragFileDescriptor());
    EXPECT_EQ(media.GetLength(), 0);
    EXPECT_FALSE(media.IsLoaded());
}

} // namespace
