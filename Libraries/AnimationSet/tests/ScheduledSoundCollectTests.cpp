// The sounds a playback gathers from the levels of a range.

#include "support/SceneTestSupport.h"
#include "support/WaveTestSupport.h"

#include "Cells/AS_CellIterator.h"
#include "Composition/AS_CompositionOrder.h"
#include "Levels/AS_SoundLevel.h"
#include "Media/MMX_ScheduledSoundCollect.h"

#include <gtest/gtest.h>

namespace {

// Three sound levels; the middle one does not take part in playback.
TEST(ScheduledSoundCollectTests, EachSoundOfTheLevelsThatTakePartInItsFrames)
{
    FixtureLevelServices services;
    std::unique_ptr<CDopeSheetObj> scene = NewScene(1);
    // A wave of kRate frames at kRate lasts one second, which at 24 frames per second gives the
    // 24-frame span checked for each sound.
    const UT_String path = FxWriteWave(FxCountingFrames(MMX_Mixer::kRate), MMX_Mixer::kRate, 2);
    // Level 0 gets sounds at frames 0 and 30, and the other two levels one each at 5 and 7; -1
    // marks no import.
    const int32_t starts[3][2] = {{0, 30}, {5, -1}, {7, -1}};
    std::vector<AS_SoundLevel*> levels;
    for (const auto& level : starts) {
        levels.push_back(AS_CreateSoundLevel(UT_String("Voice"), scene->NewLevelId(), 24));
        for (int32_t frame : level)
            if (frame >= 0)
                ASSERT_GT(levels.back()->ImportSound(path, frame), 0);
        scene->AddLevel(levels.back());
    }
    AS_CompositionOrder* order = scene->GetDSCompositionOrder();
    for (int32_t position = 0; position < 3; ++position)
        order->SetFlag4At(position, position != 1);

    auto firstFrames = [&scene, order](int32_t fromLevel) {
        AS_CellIterator cells(scene.get(), order);
        cells.SetCell(0, fromLevel);
        std::vector<MMX_ScheduledSound> list;
        MMX_ScheduledSound_Collect(cells, list);
        std::vector<uint32_t> frames;
        for (const MMX_ScheduledSound& sound : list) {
            EXPECT_NE(sound.buffer, nullptr);
            EXPECT_EQ(sound.endFrame, sound.firstFrame + 24);
            frames.push_back(sound.firstFrame);
        }
        return frames;
    };
    // Sounds come in level order with the middle level skipped. Starting from level 1 leaves only
    // level 2's sound at 7.
    EXPECT_EQ(firstFrames(0), (std::vector<uint32_t>{0, 30, 7}));
    EXPECT_EQ(firstFrames(1), (std::vector<uint32_t>{7}));
    // The scene is dropped before the wave file is deleted.
    scene.reset();
    UT_DeleteFile(path);
}

} // namespace
