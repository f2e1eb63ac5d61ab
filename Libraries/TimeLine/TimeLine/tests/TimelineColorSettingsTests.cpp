// The element colours stored with the project: their stored form, their keys
// by scene, their defaults, and how saving treats them.

#include "support/SceneTestSupport.h"
#include "support/StorageTestSupport.h"

#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Preferences/PR_Color.h"
#include "ScratchFolder.h"
#include "Settings/TL_UISettings.h"
#include "Storage/DB_AnimationSetProject.h"

#include <gtest/gtest.h>

namespace {

using Color = TL_UISettings::Color;

// Writes the settings to a fresh archive and returns the bytes, so tests can compare the stored
// form byte for byte.
Bytes SettingsBytes(const TL_UISettings& settings)
{
    auto archive = NewArchive();
    settings.Write(*archive);
    return WrittenBytes(*archive);
}

class TimelineColorSettings : public ::testing::Test {
protected:
    // PR_Color is a shared instance that some tests change, so its colours are saved here, along
    // with the current drawing file layer. TearDown restores both.
    void SetUp() override
    {
        AnimationSet_RegisterPersistentTypes();
        m_previousLayer = DB_SetDrawingFileLayer(&DB_GetProjectFileLayer());
        m_savedPreferences = PR_Color::Instance().GetColors();
    }
    void TearDown() override
    {
        PR_Color::Instance().SetColors(m_savedPreferences);
        DB_SetDrawingFileLayer(m_previousLayer);
    }

    // Two scenes (ids 1 and 2), each with two vector elements.
    std::unique_ptr<CAnimationSetObj> NewProject()
    {
        auto set = std::make_unique<CAnimationSetObj>();
        set->InitNewSet();
        set->CreateDefaultPalette();
        set->SetProjectPath(UT_String(std::string_view(folder)));
        set->AddScene(NewScene(set->NewSceneId(), "Second").release(), -1);
        for (int32_t s = 0; s < set->GetSceneCount(); ++s) {
            CDopeSheetObj* scene = set->GetSceneAt(s);
            // Level ids come from each scene, so the first element of both scenes gets the same
            // id, which BarColourOfOneSceneIsNotSeenInAnother relies on.
            for (int e = 0; e < 2; ++e) {
                const UT_String name(std::string_view("Ink" + std::to_string(e)));
                auto* level =
                    new AS_VectorGraphicLevelObj(scene->NewLevelId(), new AS_CommonVectorDrawingLevel(name));
                level->SetName(name);
                scene->AddLevel(level);
            }
        }
        set->SetName("Film");
        return set;
    }

    static int32_t LevelId(CAnimationSetObj& set, int sceneIndex, int entry)
    {
        return set.GetSceneAt(sceneIndex)->GetLevelAtEntry(entry)->GetLevelId();
    }
    static int32_t SceneId(CAnimationSetObj& set, int sceneIndex)
    {
        return set.GetSceneAt(sceneIndex)->GetSceneId();
    }

    FixtureLevelServices services;
    ScratchFolder scratch;
    // The project path inside the scratch folder, used both as the project path and for saving and
    // loading.
    const std::string folder = scratch / "Film.zvpd";
    RecordingAlertPanel panel;

private:
    DB_DrawingFileLayer* m_previousLayer = nullptr;
    PR_ColorRecord m_savedPreferences;
};

TEST_F(TimelineColorSettings, StoredFormIsTheClassTagThenTwoCountedMaps)
{
    TL_UISettings settings;
    EXPECT_EQ(SettingsBytes(settings), (Bytes{0x90, 0x01, 0, 0, 0, 0, 0, 0, 0, 0}));

    settings.SetLevelColor(2, 7, {10, 20, 30});
    settings.SetLevelColor(1, 300, {1, 2, 3});
    settings.SetLevelBackgroundColor(-1, 5, {250, 251, 252});
    const Bytes expected{0x90, 0x01,
                         2, 0, 0, 0,
                         1, 0, 0, 0, 0x2C, 0x01, 0, 0, 1, 2, 3,
                         2, 0, 0, 0, 7, 0, 0, 0, 10, 20, 30,
                         1, 0, 0, 0,
                         0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0, 250, 251, 252};
    EXPECT_EQ(SettingsBytes(settings), expected);

    // Reading those bytes back gives maps equal to the ones written and a settings object that is
    // not marked modified.
    TL_UISettings read;
    auto archive = ArchiveOver(expected);
    read.Read(*archive);
    EXPECT_EQ(read.GetBarColors(), settings.GetBarColors());
    EXPECT_EQ(read.GetRowColors(), settings.GetRowColors());
    EXPECT_EQ(read.IsModified(), 0);
}

TEST_F(TimelineColorSettings, BarColourOfOneSceneIsNotSeenInAnother)
{
    auto set = NewProject();
    TL_UISettings& settings = *set->GetTimelineUISettings();
    const int32_t level = LevelId(*set, 0, 0);
    // Same level id in both scenes. Colours are keyed by scene as well as level, so the second
    // scene's lookup falls back to the default for kind 0.
    ASSERT_EQ(level, LevelId(*set, 1, 0));
    settings.SetLevelColor(SceneId(*set, 0), level, {1, 2, 3});
    EXPECT_EQ(settings.GetLevelColor(SceneId(*set, 0), level, 0), (Color{1, 2, 3}));
    EXPECT_EQ(settings.GetLevelColor(SceneId(*set, 1), level, 0), TL_UISettings::DefaultLevelColor(0));
}

TEST_F(TimelineColorSettings, DefaultsComeFromThePreferencesByLevelKind)
{
    PR_Color& prefs = PR_Color::Instance();
    prefs.SetDrawingColor(0x030201);
    prefs.SetImageColor(0x060504);
    prefs.SetSoundColor(0x090807);
    prefs.SetPegsColor(0x0C0B0A);
    prefs.SetCameraColor(0x0F0E0D);
    prefs.SetMediaColor(0x121110);
    prefs.SetTimelineColor(0xFFC080);
    // Kinds 0 to 5 take the drawing, image, sound, peg, camera and media preferences in that
    // order, and any other kind, such as 6 or -1, gets grey 128. Each preference comes back with
    // its bytes reversed, so 0x030201 reads as {1, 2, 3}, and the background default comes from
    // the timeline colour 0xFFC080 as {0x80, 0xC0, 0xFF}.
    const std::pair<int32_t, Color> kinds[] = {{0, {1, 2, 3}},     {1, {4, 5, 6}},     {2, {7, 8, 9}},
                                               {3, {10, 11, 12}},  {4, {13, 14, 15}},  {5, {16, 17, 18}},
                                               {6, {128, 128, 128}}, {-1, {128, 128, 128}}};
    TL_UISettings settings;
    for (const auto& [kind, color] : kinds)
        EXPECT_EQ(settings.GetLevelColor(1, 1, kind), color) << kind;
    EXPECT_EQ(settings.GetLevelBackgroundColor(1, 1), (Color{0x80, 0xC0, 0xFF}));
}

TEST_F(TimelineColorSettings, ReadingAColourLeavesTheProjectUnmodified)
{
    auto set = NewProject();
    set->MarkSaved(1);
    ASSERT_EQ(set->IsModified(), 0);
    TL_UISettings& settings = *set->GetTimelineUISettings();
    // Looking up colours that were never set returns defaults without storing anything, and
    // forgetting one that was never set marks nothing modified either.
    settings.GetLevelColor(SceneId(*set, 0), LevelId(*set, 0, 0), 0);
    settings.GetLevelBackgroundColor(SceneId(*set, 0), LevelId(*set, 0, 1));
    EXPECT_EQ(set->IsModified(), 0);
    EXPECT_TRUE(settings.GetBarColors().empty());
    EXPECT_TRUE(settings.GetRowColors().empty());
    settings.ForgetLevelColor(SceneId(*set, 0), LevelId(*set, 0, 0));
    EXPECT_EQ(set->IsModified(), 0);
}

TEST_F(TimelineColorSettings, SavingLeavesOutColoursOfDeletedElementsAndScenesButKeepsThemInMemory)
{
    auto set = NewProject();
    TL_UISettings& settings = *set->GetTimelineUISettings();
    const int32_t first = SceneId(*set, 0);
    const int32_t second = SceneId(*set, 1);
    const int32_t kept = LevelId(*set, 0, 0);
    const int32_t deleted = LevelId(*set, 0, 1);
    // Two scenes by two elements gives four entries per map, and each colour encodes its own keys,
    // so the read-back shows which entries survived.
    for (const int32_t scene : {first, second}) {
        for (const int32_t level : {kept, deleted}) {
            settings.SetLevelColor(scene, level, {uint8_t(scene), uint8_t(level), 1});
            settings.SetLevelBackgroundColor(scene, level, {uint8_t(scene), uint8_t(level), 2});
        }
    }
    set->GetSceneAt(0)->RemoveLevel(deleted, 1);
    ASSERT_TRUE(set->RemoveScene(second, 1));
    ASSERT_EQ(settings.IsModified(), 1);

    // The written form drops keys whose scene or level is gone, leaving only (first, kept) in each
    // map.
    const Bytes written = SettingsBytes(settings);
    TL_UISettings read;
    auto archive = ArchiveOver(written);
    read.Read(*archive);
    EXPECT_EQ(read.GetBarColors(), (TL_UISettings::ColorMap{{{first, kept}, {uint8_t(first), uint8_t(kept), 1}}}));
    EXPECT_EQ(read.GetRowColors(), (TL_UISettings::ColorMap{{{first, kept}, {uint8_t(first), uint8_t(kept), 2}}}));
    // Writing forgets nothing: the save it belongs to may still fail.
    EXPECT_EQ(settings.GetBarColors().size(), 4u);
    EXPECT_EQ(settings.IsModified(), 1);
    EXPECT_EQ(SettingsBytes(settings), written);
}

TEST_F(TimelineColorSettings, SavedProjectOpensWithItsColours)
{
    auto set = NewProject();
    TL_UISettings& settings = *set->GetTimelineUISettings();
    settings.SetLevelColor(SceneId(*set, 1), LevelId(*set, 1, 1), {9, 8, 7});
    settings.SetLevelBackgroundColor(SceneId(*set, 0), LevelId(*set, 0, 0), {6, 5, 4});
    const UT_String path{std::string_view(folder)};
    // Saving clears the project's modified state. Loading into a new set brings back both maps and
    // leaves that set unmodified.
    ASSERT_EQ(DB_SaveProject(path, set.get()), 1);
    EXPECT_EQ(set->IsModified(), 0);

    CAnimationSetObj opened;
    ASSERT_EQ(DB_LoadProject(path, &opened), 1);
    const TL_UISettings& reopened = *opened.GetTimelineUISettings();
    EXPECT_EQ(reopened.GetBarColors(), settings.GetBarColors());
    EXPECT_EQ(reopened.GetRowColors(), settings.GetRowColors());
    EXPECT_EQ(opened.IsModified(), 0);
}

TEST_F(TimelineColorSettings, FailedSaveLeavesTheProjectModified)
{
    auto set = NewProject();
    const UT_String path{std::string_view(folder)};
    ASSERT_EQ(DB_SaveProject(path, set.get()), 1);
    ASSERT_EQ(set->IsModified(), 0);
    TL_UISettings& settings = *set->GetTimelineUISettings();
    settings.SetLevelColor(SceneId(*set, 0), LevelId(*set, 0, 0), {1, 2, 3});
    ASSERT_EQ(set->IsModified(), 1);
    {
        // Failing on the new save log makes the save return 0, leaving the project modified and
        // its colour in place. ops lives only inside this block, and the save after it succeeds
        // and clears the modified state.
        FaultyFileOps ops;
        ops.flush = false;
        ops.failOn = folder + "/save.log.new";
        EXPECT_EQ(DB_SaveProject(path, set.get()), 0);
    }
    EXPECT_EQ(set->IsModified(), 1);
    EXPECT_EQ(settings.GetBarColors().size(), 1u);
    ASSERT_EQ(DB_SaveProject(path, set.get()), 1);
    EXPECT_EQ(set->IsModified(), 0);
}

} // namespace
