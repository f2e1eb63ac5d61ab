#include "support/CommandTestSupport.h"

#include "SoundTestSupport.h"

#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_SoundLevel.h"
#include "SoundCommands/DC_ShiftSoundCommand.h"

namespace {

using Span = std::pair<int32_t, int32_t>;

std::vector<Span> SoundRuns(const AS_SoundLevel& level)
{
    std::vector<Span> runs;
    for (const AS_SoundElement& element : level.GetElements())
        runs.emplace_back(element.GetFirstFrame(), element.GetEndFrame());
    return runs;
}

class SoundCommandTests : public CommandFixture {
public:
    void SetUp() override
    {
        CommandFixture::SetUp();
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        sound = AS_CreateSoundLevel("Voice", scene->NewLevelId(), 12);
        scene->AddLevel(sound);
        ASSERT_GT(sound->ImportSound(FxWriteSound(folder, "a.wav", 5 / 12.0), 10), 0);
        ASSERT_GT(sound->ImportSound(FxWriteSound(folder, "b.wav", 5 / 12.0), 20), 0);
        ASSERT_GT(sound->ImportSound(FxWriteSound(folder, "c.wav", 5 / 12.0), 40), 0);
    }

    FxSoundProbe probe;
    UT_String folder;
    AS_SoundLevel* sound = nullptr;
};

TEST_F(SoundCommandTests, ShiftingElementsAndUndoingRestoresTheLevelExactly)
{
    const int32_t position = scene->GetDSCompositionOrder()->FindPosition(sound->GetLevelId());
    ASSERT_GE(position, 0);
    const std::vector<Span> runs = SoundRuns(*sound);
    const Bytes before = Saved();
    DC_ShiftSoundCommand shift(&set, 1, Cell(0, position), 5, 10, 20, 0, scene->GetSceneId());
    ASSERT_TRUE(History().Execute(shift, "Change Start Frame"));
    EXPECT_EQ(SoundRuns(*sound), (std::vector<Span>{{15, 20}, {25, 30}, {40, 45}}));
    const Bytes after = Saved();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(SoundRuns(*sound), runs);
    EXPECT_EQ(Saved(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Saved(), after);

    DC_ShiftSoundCommand offSound(&set, 1, Cell(0, 0), 5, 10, 20, 0, scene->GetSceneId());
    EXPECT_EQ(offSound.Execute(), nullptr);
}

} // namespace
