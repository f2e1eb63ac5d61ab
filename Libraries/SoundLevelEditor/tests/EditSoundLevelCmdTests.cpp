/*
 * Drives the sound-level edit command against the real sound engine and undo history. The fixture
 * builds a project with two scenes, a sound level holding two imported sounds with lip-sync data,
 * and an alert callback that records its messages. Each test installs an editor callback that
 * stands in for the user. It then compares the level's elements, the sound ids the level holds and
 * the engine's live sounds before and after editing, cancelling, undoing and redoing.
 */
#include "Edit/SE_EditSoundLevelCmd.h"

#include "Cells/AS_CellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Edit/SE_SoundLevelEditorDialog.h"
#include "FileUtils/UT_FileUtils.h"
#include "Foundation/tests/support/FakeShell.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Media/MMX_SoundFileSpec.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Shell/UT_ShellHooks.h"
#include "Text/LocalizedText.h"
#include "WaveTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// What undo must bring back of an element: its frames, its region, its
// loops and its lip-sync lists.
using EditCmdTestElement = std::tuple<uint32_t, uint32_t, double, double, uint32_t, std::vector<int8_t>,
                                      std::vector<std::string>>;

class EditSoundLevelCmdTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Alerts are collected instead of shown and answered with 1; TearDown puts the previous
        // presenter back.
        m_previousAlerts = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
        // The project is made current for the command; TearDown restores the previous one before
        // this project is destroyed.
        m_previousSet = gCurrentAnimationSet;
        set = std::make_unique<CAnimationSetObj>();
        CAnimationSetObj::SetCurrent(set.get());
        auto main = std::make_unique<CDopeSheetObj>();
        main->Init(set->NewSceneId(), "Main", nullptr);
        voice = AS_CreateSoundLevel("Voice", main->NewLevelId(), 24);
        main->AddLevel(voice);
        scene = main.get();
        set->AddScene(main.release(), -1);
        auto other = std::make_unique<CDopeSheetObj>();
        other->Init(set->NewSceneId(), "Other", nullptr);
        otherScene = other.get();
        set->AddScene(other.release(), -1);
        set->SetCurrentScene(scene);
        const int32_t column = scene->GetDSCompositionOrder()->FindPosition(voice->GetLevelId());
        // The command reaches the level through this one-cell iterator on the level's column at
        // frame 10.
        cells = AS_CellIterator(scene, scene->GetDSCompositionOrder(), {10, column}, {10, column});
        // Two sounds of 0.5 s at 24 frames a second: frames [10, 22) and [30, 42).
        ASSERT_EQ(voice->ImportSound(Wave(), 10), 12);
        ASSERT_EQ(voice->ImportSound(Wave(), 30), 12);
        // Element 0 gets shape 3 and the text "ee" on frame 11, and element 1 gets shape 8 on
        // frame 31; these are the lip-sync lists that undo must bring back.
        voice->SetMouthShapeAt(11, 3);
        voice->SetMouthNameAt(11, UT_String("ee"));
        voice->SetMouthShapeAt(31, 8);
    }
    void TearDown() override
    {
        // Several editor callbacks capture a test's locals by reference, so no callback may
        // outlive its test.
        SE_SoundLevelEditor_SetPresenter(nullptr);
        CAnimationSetObj::SetCurrent(m_previousSet);
        set.reset();
        MessagePanel_SetPresenter(m_previousAlerts);
        // Removes the folders of the wave files written by Wave().
        for (const std::string& folder : m_folders)
            std::filesystem::remove_all(folder);
    }

    UT_String Wave()
    {
        // 4000 samples at 8000 Hz play for 0.5 s, which at 24 fps is the 12 frames each import
        // asserts.
        std::vector<int16_t> samples(4000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = int16_t((i % 40) * 800 - 16000);
        const UT_String path = FxWriteWave(samples, 8000, 1);
        m_folders.push_back(std::filesystem::path(path.str()).parent_path().string());
        return path;
    }

    std::vector<EditCmdTestElement> Elements() const
    {
        std::vector<EditCmdTestElement> elements;
        for (const AS_SoundElement& element : voice->GetElements()) {
            MMX_SoundDescription d;
            EXPECT_TRUE(element.GetDescription(d));
            elements.emplace_back(d.firstFrame, d.endFrame, d.startTime, d.endTime, d.repeatCount,
                                  element.GetShapes(), element.GetTexts());
        }
        return elements;
    }
    std::vector<int32_t> LevelSounds() const
    {
        std::vector<int32_t> ids;
        voice->GetSoundIds(ids);
        return ids;
    }
    // Every sound the engine holds, by id.
    std::set<int32_t> LiveSounds() const
    {
        MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
        // The id of a fresh duplicate is taken as one past every id in use, and the duplicate is
        // removed at once; at(0) needs the level to hold at least one sound.
        const int32_t next = engine.DuplicateSound(LevelSounds().at(0));
        engine.RemoveSound(next);
        std::set<int32_t> ids;
        for (int32_t id = 1; id < next; ++id)
            if (engine.FindSound(id))
                ids.insert(id);
        return ids;
    }

    // Runs the edit as the exposure sheet does; whether it was recorded.
    bool Edit(int32_t mode = 0)
    {
        // When DoDialog answers false (a cancel or a refusal), nothing is recorded; otherwise the
        // history runs the command.
        SE_EditSoundLevelCmd command(set.get(), cells, mode, scene->GetSceneId());
        if (!command.DoDialog())
            return false;
        return set->GetCommandHistory()->Execute(command, CString_localizedString("DS_EDIT_SOUND").c_str());
    }

    std::unique_ptr<CAnimationSetObj> set;
    CDopeSheetObj* scene = nullptr;
    CDopeSheetObj* otherScene = nullptr;
    AS_SoundLevel* voice = nullptr;
    AS_CellIterator cells;
    std::vector<std::string> alerts;

private:
    MessagePanelPresenter m_previousAlerts;
    CAnimationSetObj* m_previousSet = nullptr;
    std::vector<std::string> m_folders;
};

TEST_F(EditSoundLevelCmdTest, OkWithoutChangesIsOneUndoStepOnTheSameSounds)
{
    int32_t frames = -1, fps = -1;
    uint32_t color = 0;
    std::size_t shown = 0;
    SE_SoundLevelEditor_SetPresenter([&](std::vector<AS_SoundElement>& elements, int32_t f, int32_t r, uint32_t c) {
        shown = elements.size();
        frames = f, fps = r, color = c;
        return true;
    });
    const auto before = Elements();
    const std::vector<int32_t> original = LevelSounds();
    const std::size_t live = LiveSounds().size();
    ASSERT_TRUE(Edit());
    EXPECT_EQ(shown, 2u);
    // 41 is the last frame of element 1, which covers [30, 42); the level itself has no length.
    EXPECT_EQ(frames, 41);
    EXPECT_EQ(fps, 24);
    // DoDialog always sets the top byte, the alpha, whatever the level colour is.
    EXPECT_EQ(color >> 24, 0xffu);
    UT_UndoRedoManager& history = *set->GetCommandHistory();
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetUndoTitle().str(), "Edit Sound Levels");
    EXPECT_EQ(Elements(), before);
    // Pressing OK with nothing changed still puts the level on the new copies.
    EXPECT_NE(LevelSounds(), original);
    // The level's new sounds and the replaced ones the undo keeps.
    EXPECT_EQ(LiveSounds().size(), live + 2);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(LevelSounds(), original) << "the undo puts the very sounds back";
    EXPECT_EQ(Elements(), before);
    // After undo the level holds the originals again and the redo holds the copies, so the count
    // is unchanged.
    EXPECT_EQ(LiveSounds().size(), live + 2);
}

TEST_F(EditSoundLevelCmdTest, UndoAndRedoSwapTheSoundsTheyHold)
{
    SE_SoundLevelEditor_SetPresenter([](std::vector<AS_SoundElement>& elements, int32_t, int32_t, uint32_t) {
        MMX_SoundDescription d;
        elements.at(1).GetDescription(d);
        // Element 1 moves from frame 30 to frame 34 and now plays twice.
        d.firstFrame += 4, d.endFrame += 4, d.repeatCount = 2;
        elements[1].SetDescription(d);
        elements[0].SetMouthShape(12, 5, true);
        elements[0].SetFrameText(12, UT_String("oh"));
        return true;
    });
    const auto before = Elements();
    const std::vector<int32_t> original = LevelSounds();
    const std::set<int32_t> liveBefore = LiveSounds();
    ASSERT_TRUE(Edit());
    const auto after = Elements();
    const std::vector<int32_t> edited = LevelSounds();
    ASSERT_NE(after, before);
    EXPECT_EQ(std::get<0>(after[1]), 34u);
    // One shape per frame from frame 10: none on 10, 3 on frame 11 and the editor's 5 on frame 12.
    EXPECT_EQ(std::get<5>(after[0]), (std::vector<int8_t>{0, 3, 5}));
    UT_UndoRedoManager& history = *set->GetCommandHistory();
    // Two rounds show that undo and redo keep handing back the same sound ids.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(Elements(), before);
        EXPECT_EQ(LevelSounds(), original);
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(Elements(), after);
        EXPECT_EQ(LevelSounds(), edited);
        // Each sound file is used once, by the level's element on it.
        for (const AS_SoundElement& element : voice->GetElements())
            EXPECT_EQ(element.GetSoundShared()->GetUseCount(), 1);
        // Exactly the level's sounds and those the history keeps.
        std::set<int32_t> expected = liveBefore;
        // The originals, which the undo holds after each redo, are already in liveBefore.
        expected.insert(edited.begin(), edited.end());
        EXPECT_EQ(LiveSounds(), expected);
    }
}

TEST_F(EditSoundLevelCmdTest, CancelLeavesTheEngineAsItWas)
{
    SE_SoundLevelEditor_SetPresenter([](std::vector<AS_SoundElement>& elements, int32_t, int32_t, uint32_t) {
        // A change that is made and then cancelled stays on the command's copies and never reaches
        // the level.
        elements.at(0).SetMouthShape(12, 5, true);
        return false;
    });
    const auto before = Elements();
    const std::set<int32_t> live = LiveSounds();
    EXPECT_FALSE(Edit());
    EXPECT_EQ(Elements(), before);
    // The cancelled command's destructor removed its copies from the engine.
    EXPECT_EQ(LiveSounds(), live);
    EXPECT_TRUE(set->GetCommandHistory()->IsUndoEmpty());
}

TEST_F(EditSoundLevelCmdTest, ARemovedSoundFileRefusesTheEdit)
{
    bool shown = false;
    SE_SoundLevelEditor_SetPresenter([&shown](std::vector<AS_SoundElement>&, int32_t, int32_t, uint32_t) {
        shown = true;
        return true;
    });
    const std::string path = voice->GetElements()[1].GetSound()->GetFilePath().str();
    // Element 1's copy then cannot be read again, so DoDialog stops before the editor is shown.
    ASSERT_TRUE(std::filesystem::remove(path));
    const auto before = Elements();
    const std::vector<int32_t> original = LevelSounds();
    const std::set<int32_t> live = LiveSounds();
    EXPECT_FALSE(Edit());
    EXPECT_FALSE(shown);
    ASSERT_FALSE(alerts.empty());
    EXPECT_NE(alerts.back().find("could not be opened"), std::string::npos) << alerts.back();
    EXPECT_EQ(Elements(), before);
    EXPECT_EQ(LevelSounds(), original);
    // The copy already made for element 0 was removed again.
    EXPECT_EQ(LiveSounds(), live);
    EXPECT_TRUE(set->GetCommandHistory()->IsUndoEmpty());
}

TEST_F(EditSoundLevelCmdTest, TheInverseCostsItsLipSyncLists)
{
    SE_SoundLevelEditor_SetPresenter([](std::vector<AS_SoundElement>&, int32_t, int32_t, uint32_t) { return true; });
    SE_EditSoundLevelCmd command(set.get(), cells, 0, scene->GetSceneId());
    ASSERT_TRUE(command.DoDialog());
    // Element 0: two shapes and two text slots ("" and "ee"); element 1:
    // two shapes. Each: shapes + 4 + (4 + length + 1) per text + 212.
    const uint32_t expected = (2 + 4 + (4 + 1) + (4 + 3) + 212) + (2 + 4 + 212);
    EXPECT_EQ(command.GetMemoryCost(), expected);
    // Execute hands the copies to the level and the replaced elements to the inverse. The
    // command's cost drops to 0, and the inverse, holding the same lip-sync lists, costs the same
    // as before.
    std::unique_ptr<UT_Command> inverse = command.Execute();
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(command.GetMemoryCost(), 0u);
    EXPECT_EQ(inverse->GetMemoryCost(), expected);
}

TEST_F(EditSoundLevelCmdTest, AnUndoFromAnotherSceneReturnsToTheEditedOne)
{
    FakeShell shell;
    // The shell starts in drawing mode so that the undo's switch to scene-planning mode can be
    // seen.
    shell.mode = kUT_DrawingMode;
    SE_SoundLevelEditor_SetPresenter([](std::vector<AS_SoundElement>& elements, int32_t, int32_t, uint32_t) {
        elements.at(0).SetMouthShape(12, 5, true);
        return true;
    });
    // Mode 1 records the edit as made from scene planning.
    ASSERT_TRUE(Edit(1));
    set->SetCurrentScene(otherScene);
    // The undo activates the command's context, which brings back the edited scene and
    // scene-planning mode before the level is restored.
    ASSERT_TRUE(set->GetCommandHistory()->Undo());
    EXPECT_EQ(set->GetCurrentScene(), scene);
    EXPECT_EQ(shell.mode, kUT_ScenePlanningMode);
    // Frame 12's shape is gone again, leaving none on frame 10 and 3 on frame 11.
    EXPECT_EQ(std::get<5>(Elements()[0]), (std::vector<int8_t>{0, 3}));
}

} // namespace

// The editor is given the sound's own frames: up to its last element's
// end, though a sound level adds no frames to its scene.
TEST_F(EditSoundLevelCmdTest, TheEditorIsGivenTheFramesTheSoundsCover)
{
    int32_t given = -1;
    SE_SoundLevelEditor_SetPresenter([&given](std::vector<AS_SoundElement>&, int32_t frames, int32_t, uint32_t) {
        given = frames;
        return false;
    });
    SE_EditSoundLevelCmd command(set.get(), cells, 0, scene->GetSceneId());
    // The answer is ignored: the callback refuses, and only the frame count it was given matters.
    command.DoDialog();
    ASSERT_EQ(voice->GetLength(), 0);
    // Element 1 ends at frame 42, so the editor is given 41.
    EXPECT_EQ(given, voice->GetElements().back().GetEndFrame() - 1);
    EXPECT_GT(given, 0);
}
