// Resetting the media of a media link level: recorded only when it changed
// something, and undone and redone through the runs kept by the command.

#include "support/CommandTestSupport.h"

#include "ImportCommands/DC_MediaCommand.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Media/AS_MediaObj.h"

namespace {

class MediaResetClip : public AS_MediaObj {
public:
    explicit MediaResetClip(const char* path) : AS_MediaObj(UT_String(path)) {}
    int32_t GetLength() const override { return 100; }
};

class MediaResetTests : public CommandFixture {};

TEST_F(MediaResetTests, ResetIsOneUndoableStepOnlyWhenItChangesTheRuns)
{
    const int32_t id = scene->NewLevelId();
    AS_MediaLinkLevelObj* level = AS_CreateMediaLinkLevel("Clip", id);
    scene->AddLevel(level);
    ASSERT_EQ(level->LinkMediaObject(new MediaResetClip("/m/walk.mov"), 0, 10), 10);
    const int32_t column = scene->GetDSCompositionOrder()->FindPosition(id);
    const size_t steps = History().GetUndoCount();

    ASSERT_TRUE(DC_MediaCommand_ResetMedia(&set, Cell(3, column), 0, scene->GetSceneId()));
    ASSERT_EQ(level->GetRuns().size(), 1u);
    EXPECT_EQ(level->GetRuns()[0].end, 100u);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoTitle().str(), "Reset Media");

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(level->GetRuns()[0].end, 10u);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(level->GetRuns()[0].end, 100u);

    // Already reset, or a frame without media: nothing is recorded.
    EXPECT_FALSE(DC_MediaCommand_ResetMedia(&set, Cell(3, column), 0, scene->GetSceneId()));
    EXPECT_FALSE(DC_MediaCommand_ResetMedia(&set, Cell(150, column), 0, scene->GetSceneId()));
    EXPECT_FALSE(DC_MediaCommand_ResetMedia(&set, Cell(3, 0), 0, scene->GetSceneId()));
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
}

} // namespace
