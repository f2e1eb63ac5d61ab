/*
 * Exercises SE_SoundLevelDlgData through SoundLevelDataFixture: Make builds the model over a list
 * of sound elements, list reaches those elements directly, and codes collects the notification
 * codes the model posts. Each test edits the model and checks the frames, times, fades and loop
 * counts it ends up with, and which code, if any, was posted. Unchanged values and indices outside
 * the list are expected to post nothing. Tests that need real sounds write wave files, register
 * them with MMX_SoundEngine, and delete the files' folders at the end.
 */
#include "support/SoundLevelDataTestSupport.h"

#include "Data/SE_SoundLevelDlgData.h"

#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "SoundTestSupport.h"
#include "WaveTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using SoundLevelDataTest = SoundLevelDataFixture;


TEST_F(SoundLevelDataTest, NewModelZoomAndSelection)
{
    Make({{10, 20, 0, 2}, {30, 40, 0, 2}}, 98);
    EXPECT_EQ(data->getZoomFactor1(), 1.0f);
    EXPECT_EQ(data->getZoomFactor2(), 1.0f);
    EXPECT_EQ(data->getSelection(), -1);
    EXPECT_EQ(data->getNbOfFrames(), 100);
    EXPECT_EQ(data->getNbOfBuffer(), 2);
    EXPECT_EQ(data->getZarvonixSoundColor(), 0xff0000ffu);

    // The cases run in order on one model, so each row's expected factors include the earlier
    // rows' changes; for example, "second view" still sees factor1 at 0 from "below zero".
    const struct {
        const char* name;
        std::function<void()> change;
        float factor1, factor2;
        std::vector<int32_t> codes;
    } cases[] = {
        {"half", [&] { data->setZoomFactor1(0.5f); }, 0.5f, 1.0f, {7}},
        {"above one", [&] { data->setZoomFactor1(1.5f); }, 1.0f, 1.0f, {7}},
        {"same again", [&] { data->setZoomFactor1(1.0f); }, 1.0f, 1.0f, {}},
        {"below zero", [&] { data->setZoomFactor1(-0.2f); }, 0.0f, 1.0f, {7}},
        {"second view", [&] { data->setZoomFactor2(0.25f); }, 0.0f, 0.25f, {8}},
        {"select", [&] { data->setSelection(1); }, 0.0f, 0.25f, {1}},
        {"select the same", [&] { data->setSelection(1); }, 0.0f, 0.25f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Codes are cleared before each change so only that change's notifications are compared.
        // The zoom factors clamp to [0, 1], so 1.5 gives 1 and -0.2 gives 0. View 1 posts 7, view
        // 2 posts 8 and a new selection posts 1.
        codes.clear();
        c.change();
        EXPECT_EQ(data->getZoomFactor1(), c.factor1);
        EXPECT_EQ(data->getZoomFactor2(), c.factor2);
        EXPECT_EQ(codes, c.codes);
    }
    // No element is selected beyond the list.
    data->setSelection(7);
    // The selection falls back to -1, meaning none, rather than pointing past the two elements.
    EXPECT_EQ(data->getSelection(), -1);
}

TEST_F(SoundLevelDataTest, FrameMovesKeepOrderAndAFrame)
{
    using FramePair = std::pair<int32_t, int32_t>;
    // Each case rebuilds the elements at frames [10, 20] and [80, 90] with 100 frames in all. A
    // start or stop is clamped so each element keeps one frame and stays between its neighbours,
    // for example 10 + 50 stops at 19. Moving the last element's stop grows the frame count with
    // it: 90 + 60 = 150 gives 160.
    const struct {
        const char* name;
        uint32_t index;
        int kind; // 0 start, 1 stop, 2 both
        int32_t delta;
        FramePair first, second;
        int32_t frameCount;
        bool posted;
    } cases[] = {
        {"start past the stop leaves a frame", 0, 0, 50, {19, 20}, {80, 90}, 100, true},
        {"start left stops at the predecessor", 1, 0, -100, {10, 20}, {20, 90}, 100, true},
        {"first start left stops at 0", 0, 0, -25, {0, 20}, {80, 90}, 100, true},
        {"start unmoved", 0, 0, 0, {10, 20}, {80, 90}, 100, false},
        {"stop right stops at the successor", 0, 1, 100, {10, 80}, {80, 90}, 100, true},
        {"stop left leaves a frame", 0, 1, -50, {10, 11}, {80, 90}, 100, true},
        {"last stop grows the frame count", 1, 1, 60, {10, 20}, {80, 150}, 160, true},
        {"move right stops at the successor", 0, 2, 100, {70, 80}, {80, 90}, 100, true},
        {"move left stops at the predecessor", 1, 2, -100, {10, 20}, {20, 30}, 100, true},
        {"last moves on with more frames", 1, 2, 20, {10, 20}, {100, 110}, 120, true},
        {"first moves left to 0", 0, 2, -30, {0, 10}, {80, 90}, 100, true},
        {"an index past the list", 2, 2, 5, {10, 20}, {80, 90}, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make({{10, 20, 0, 2}, {80, 90, 0, 2}}, 98);
        if (c.kind == 0)
            data->moveStartFrame(c.index, c.delta);
        else if (c.kind == 1)
            data->moveStopFrame(c.index, c.delta);
        else
            data->moveStartFrameStopFrame(c.index, c.delta);
        EXPECT_EQ(Frames(0), c.first);
        EXPECT_EQ(Frames(1), c.second);
        EXPECT_EQ(data->getNbOfFrames(), c.frameCount);
        // No clear is needed here because the comparison relies on Make leaving codes empty. Code
        // 4 is posted only when a frame really moved.
        EXPECT_EQ(codes, c.posted ? std::vector<int32_t>{4} : std::vector<int32_t>{});
    }
}

TEST_F(SoundLevelDataTest, TimeSettersMoveTheFadesTheRegionLeaves)
{
    // A 10-second file playing [2, 6], its fade-in ending at 3 and its
    // fade-out starting at 5.
    const double kMin = kDataTestSample;
    // Each edit starts from the play [2, 6] with fades at 3 and 5. A fade that the new region
    // leaves is moved onto the region's edge or removed (-1): a start of 5.5 drops the fade-in and
    // pulls the fade-out to 5.5. kMin, one sample, is the shortest region allowed, so a start past
    // the stop lands at 6 - kMin.
    const struct {
        const char* name;
        std::function<void(SE_SoundLevelDlgData&)> edit;
        double start, stop, fadeIn, fadeOut;
        bool posted;
    } cases[] = {
        {"start below 0", [](auto& d) { d.setStartTime(0, -3); }, 0, 6, 3, 5, true},
        {"start past the stop", [](auto& d) { d.setStartTime(0, 100); }, 6 - kMin, 6, -1, 6 - kMin, true},
        {"start after the fade-out", [](auto& d) { d.setStartTime(0, 5.5f); }, 5.5, 6, -1, 5.5, true},
        {"start unchanged", [](auto& d) { d.setStartTime(0, 2); }, 2, 6, 3, 5, false},
        {"stop past the file", [](auto& d) { d.setStopTime(0, 20); }, 2, 10, 3, 5, true},
        {"stop before the fade-out", [](auto& d) { d.setStopTime(0, 4); }, 2, 4, 3, -1, true},
        {"stop before the fade-in", [](auto& d) { d.setStopTime(0, 2.5f); }, 2, 2.5, 2.5, -1, true},
        {"stop on the start", [](auto& d) { d.setStopTime(0, 1); }, 2, 2 + kMin, 2 + kMin, -1, true},
        {"region before the file", [](auto& d) { d.setStartTimeStopTime(0, -1, 2); }, 0, 3, 3, -1, true},
        {"region past the file", [](auto& d) { d.setStartTimeStopTime(0, 8, 12); }, 6, 10, -1, 6, true},
        {"empty region", [](auto& d) { d.setStartTimeStopTime(0, 3, 3); }, 2, 6, 3, 5, false},
        {"region unchanged", [](auto& d) { d.setStartTimeStopTime(0, 2, 6); }, 2, 6, 3, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make({{0, 60, 2, 6}});
        SetFades(0, 3, 5);
        codes.clear();
        c.edit(*data);
        MMX_SoundDescription d;
        list[0].GetDescription(d);
        EXPECT_NEAR(d.startTime, c.start, 1e-6);
        EXPECT_NEAR(d.endTime, c.stop, 1e-6);
        const auto [in, out] = Fades(0);
        EXPECT_NEAR(in, c.fadeIn, 1e-4);
        EXPECT_NEAR(out, c.fadeOut, 1e-4);
        // Code 2 is posted for any time change. An empty region or an unchanged region is refused
        // and posts nothing.
        EXPECT_EQ(codes, c.posted ? std::vector<int32_t>{2} : std::vector<int32_t>{});
    }
}

TEST_F(SoundLevelDataTest, FadeSettersStayInsideTheLoopedPlay)
{
    // [2, 6] twice: the looped play ends at 10.
    const struct {
        // The fade setters take times relative to the start, so a fade-in of 1.5 ends at 2 + 1.5 =
        // 3.5. A fade-out placed at the play's end (2 + 8 = 10) is removed. A fade-in of 0 is
        // removed too, and each fade is clamped between the start, the other fade and the end at
        // 10.
        const char* name;
        double fadeIn, fadeOut; // before
        std::function<void(SE_SoundLevelDlgData&)> edit;
        double newIn, newOut;
    } cases[] = {
        {"fade-in 0 removes it", 3, 5, [](auto& d) { d.setFadeInTime(0, 0); }, -1, 5},
        {"fade-in beyond the play stops at the fade-out", 3, 5, [](auto& d) { d.setFadeInTime(0, 100); }, 5, 5},
        {"fade-in beyond the play ends it", 3, -1, [](auto& d) { d.setFadeInTime(0, 100); }, 10, -1},
        {"fade-in relative to the start", -1, -1, [](auto& d) { d.setFadeInTime(0, 1.5f); }, 3.5, -1},
        {"fade-out at the end removes it", 3, 5, [](auto& d) { d.setFadeOutTime(0, 8); }, 3, -1},
        {"fade-out before the fade-in's end", 3, 5, [](auto& d) { d.setFadeOutTime(0, -1); }, 3, 3},
        {"fade-out relative to the start", -1, -1, [](auto& d) { d.setFadeOutTime(0, 7); }, -1, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make({{0, 60, 2, 6, 2}});
        SetFades(0, c.fadeIn, c.fadeOut);
        codes.clear();
        c.edit(*data);
        const auto [in, out] = Fades(0);
        EXPECT_NEAR(in, c.newIn, 1e-4);
        EXPECT_NEAR(out, c.newOut, 1e-4);
        // Code 6 is posted in every case, even when the edit only removes a fade.
        EXPECT_EQ(codes, std::vector<int32_t>{6});
        float relativeIn = 0, relativeOut = 0;
        data->getFadeInFadeOutTime(0, &relativeIn, &relativeOut);
        // getFadeInFadeOutTime reports the fades relative to the start of 2, but keeps -1 for an
        // absent fade.
        EXPECT_NEAR(relativeIn, c.newIn < 0 ? -1 : c.newIn - 2, 1e-4);
        EXPECT_NEAR(relativeOut, c.newOut < 0 ? -1 : c.newOut - 2, 1e-4);
    }
}

TEST_F(SoundLevelDataTest, LoopingExtendsTheStopFrameUpToTheNextElement)
{
    // The element plays [0, 2] of its file at 12 frames a second. Three passes last 6 s, 72
    // frames, and one more gives a stop of 73, unless the next element at 60 cuts it. A loop count
    // of 0 is stored as 1.
    const struct {
        const char* name;
        int32_t nextStart;
        int32_t loop;
        int32_t looping, stop;
    } cases[] = {
        {"room for the whole play", 80, 3, 3, 73},
        {"cut at the next element", 60, 3, 3, 60},
        // The play's frames and one more: two seconds reach frame 25.
        {"fewer loops keep the stop", 80, 1, 1, 25},
        {"no loop is one", 80, 0, 1, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make({{0, 24, 0, 2, 2}, {c.nextStart, c.nextStart + 10, 0, 2}}, 98, 12);
        data->setLooping(0, c.loop);
        EXPECT_EQ(data->getLooping(0), c.looping);
        EXPECT_EQ(data->getStopFrame(0), c.stop);
        EXPECT_GE(data->getNbOfFrames(), data->getStopFrame(1));
    }
    // A 10-second region of a 10-second file loops at most 2,399 times.
    Make({{0, 120, 0, 10}}, 98, 12);
    // The request is clamped to 2,399 passes, and the frame count still covers the new stop. The
    // request posts code 5 once.
    data->setLooping(0, 1000000);
    EXPECT_EQ(data->getLooping(0), 2399);
    EXPECT_GE(data->getNbOfFrames(), data->getStopFrame(0));
    EXPECT_EQ(codes, std::vector<int32_t>{5});
    // A fade-out keeps its place after the start and ends with the last pass.
    Make({{0, 24, 0, 2}}, 98, 12);
    SetFades(0, 0.5, 1.5);
    data->setLooping(0, 3);
    EXPECT_NEAR(Fades(0).first, 0.5, 1e-4);
    EXPECT_NEAR(Fades(0).second, 1.5, 1e-4);
    MMX_SoundDescription d;
    list[0].GetDescription(d);
    ASSERT_EQ(d.extra, 3);
    // Fades stay at the same absolute times after looping. The description's entry 3 counts 44,100
    // samples a second and lands at 6 s, the end of the third 2-second pass.
    EXPECT_NEAR(d.entries[3].value / 44100.0, 6.0, 1e-4);
}

TEST_F(SoundLevelDataTest, EraseAndImportKeepTheSelectionOnItsElement)
{
    Make({{0, 10, 0, 1}, {20, 30, 0, 1}, {40, 50, 0, 1}}, 98);
    const int32_t third = list[2].GetSoundId();
    data->setSelection(2);
    codes.clear();
    data->eraseSoundBuffer(0);
    // Erasing an element before the selected one posts code 3 and moves the selection down by one,
    // so it stays on the same sound id.
    EXPECT_EQ(codes, std::vector<int32_t>{3});
    EXPECT_EQ(data->getSelection(), 1);
    EXPECT_EQ(list.at(1).GetSoundId(), third);
    data->setSelection(0);
    data->eraseSoundBuffer(0);
    // Erasing the selected element clears the selection.
    EXPECT_EQ(data->getSelection(), -1);
    EXPECT_EQ(data->getNbOfBuffer(), 1);

    // A sound of 40 frames at 12 fps on frame 5 is cut at frame 40, and the
    // selection follows the element it was on.
    data->setSelection(0);
    codes.clear();
    data->importSoundFile(45, File(1.0));
    // Frame 45 lies inside the remaining element at [40, 50], so the import is refused without a
    // notification.
    EXPECT_EQ(codes, std::vector<int32_t>{}) << "inside an element";
    data->importSoundFile(5, File(40 / 12.0));
    EXPECT_EQ(codes, std::vector<int32_t>{3});
    ASSERT_EQ(data->getNbOfBuffer(), 2);
    // The 40-frame sound starting at frame 5 would reach 45, so it is cut at 40, where the next
    // element starts. Inserting before the selected element moves the selection from 0 to 1.
    EXPECT_EQ(Frames(0), (std::pair<int32_t, int32_t>{5, 40}));
    EXPECT_EQ(data->getSelection(), 1);
    EXPECT_EQ(list[1].GetSoundId(), third);
    // After the last element the frame count covers the new one.
    data->importSoundFile(60, File(100 / 12.0));
    EXPECT_EQ(Frames(2), (std::pair<int32_t, int32_t>{60, 160}));
    // 100 frames from frame 60 end at 160, and the frame count becomes 161.
    EXPECT_EQ(data->getNbOfFrames(), 161);
}

// The information fields tell what the file holds, not the 16 bits every
// sound is decoded to.
TEST_F(SoundLevelDataTest, FileFormatQueriesAnswerWhatTheFileStores)
{
    Make({});
    MMX_SoundProbe* probe = MMX_SoundEngine::GetInstance().SetProbe(nullptr);
    const struct {
        uint16_t bits;
        uint16_t format;
        uint16_t channels;
        uint32_t rate;
    } cases[] = {
        {8, 1, 1, 11025}, {16, 1, 2, 22050}, {24, 1, 1, 44100}, {32, 1, 2, 48000}, {32, 3, 1, 8000},
    };
    std::vector<std::string> folders;
    for (const auto& c : cases) {
        const UT_String path = FxWriteSilentWave(c.bits, c.rate / 2, c.rate, c.channels, c.format);
        folders.push_back(std::filesystem::path(path.str()).parent_path().string());
        const int32_t id = MMX_SoundEngine::GetInstance().AddSound(
            UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 12, nullptr, 0);
        ASSERT_NE(MMX_SoundEngine::GetInstance().FindSound(id), nullptr);
        list.emplace_back(id, 6);
    }
    MMX_SoundEngine::GetInstance().SetProbe(probe);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].bits << " bits, format " << cases[i].format);
        EXPECT_EQ(data->getBitSampling(i), cases[i].bits);
        EXPECT_EQ(data->getNbOfChannels(i), cases[i].channels);
        EXPECT_EQ(data->getFrequency(i), float(cases[i].rate));
    }
    // An index past the list gives 0 bits.
    EXPECT_EQ(data->getBitSampling(uint32_t(std::size(cases))), 0) << "no element there";
    for (const std::string& folder : folders)
        std::filesystem::remove_all(folder);
}

TEST_F(SoundLevelDataTest, ErasingDropsTheOverviewsWhoseIndicesMoved)
{
    Make({});
    // Two real sounds, one loud above the centre line and one below it,
    // decoded by FFmpeg for their overviews.
    MMX_SoundProbe* probe = MMX_SoundEngine::GetInstance().SetProbe(nullptr);
    std::vector<std::string> folders;
    // Each file holds 8,000 mono samples at 8,000 Hz, one second, and each is placed on its own 12
    // frames, at 0 and at 20.
    for (int16_t level : {int16_t(0x4000), int16_t(-0x4000)}) {
        const UT_String path = FxWriteWave(std::vector<int16_t>(8000, level), 8000, 1);
        folders.push_back(std::filesystem::path(path.str()).parent_path().string());
        const int32_t id = MMX_SoundEngine::GetInstance().AddSound(
            UT_CountedPtr<MMX_SoundSource>(new FxPathSource(path)), 12, nullptr, 0);
        MMX_SoundBuffer* sound = MMX_SoundEngine::GetInstance().FindSound(id);
        ASSERT_NE(sound, nullptr);
        MMX_SoundDescription d;
        sound->GetFormat(d);
        d.firstFrame = uint32_t(20 * list.size());
        d.endFrame = d.firstFrame + 12;
        ASSERT_EQ(sound->SetFormat(d), 0);
        list.emplace_back(id, 12);
    }
    MMX_SoundEngine::GetInstance().SetProbe(probe);
    // The wave is drawn into a 50 × 100 bitmap, and rowsAt reads the alpha bytes of column 20. An
    // empty set means drawWave failed or drew nothing.
    auto rowsAt = [this](uint32_t index) {
        std::vector<uint8_t> rgba;
        std::set<int32_t> rows;
        if (!data->drawWave(index, 50.0f, 50, 100, -1.0f, -1.0f, 0xFF000000u, rgba))
            return rows;
        for (int32_t row = 0; row < 100; ++row)
            if (rgba[(std::size_t(row) * 50 + 20) * 4 + 3])
                rows.insert(row);
        return rows;
    };
    // The side of the centre line (row 50) the wave is drawn on.
    auto side = [&rowsAt](uint32_t index) {
        const std::set<int32_t> rows = rowsAt(index);
        if (rows.empty())
            return 0;
        // 1 means every painted row is below the centre row, -1 every row above it, 2 both, and 0
        // nothing drawn. A positive level is drawn on the rows below 50.
        return *rows.begin() > 50 ? 1 : *rows.rbegin() < 50 ? -1 : 2;
    };
    EXPECT_EQ(side(0), 1);
    EXPECT_EQ(side(1), -1);
    data->eraseSoundBuffer(0);
    // After the erase, index 0 must draw the remaining sound's own overview, not the one cached
    // for the erased element. Index 1 no longer exists and draws nothing.
    EXPECT_EQ(side(0), -1) << "the overview of the element now at index 0";
    EXPECT_EQ(side(1), 0);
    for (const std::string& folder : folders)
        std::filesystem::remove_all(folder);
}

TEST_F(SoundLevelDataTest, QueriesAndEditsOutsideTheListDoNothing)
{
    Make({{0, 10, 0, 1}}, 98);
    list[0].SetMouthShape(3, 5, false);
    list[0].SetFrameText(3, UT_String("ah"));
    const uint32_t outside[] = {1, 7, 0xffffffffu};
    for (uint32_t i : outside) {
        SCOPED_TRACE(i);
        // Queries outside the list return 0 or nullptr. getFadeInFadeOutTime leaves its outputs as
        // they were.
        EXPECT_EQ(data->getStartFrame(i), 0);
        EXPECT_EQ(data->getPlayTime(i), 0.0f);
        EXPECT_EQ(data->getSoundBuffer(i), nullptr);
        float in = 42, out = 42;
        data->getFadeInFadeOutTime(i, &in, &out);
        EXPECT_EQ(in, 42);
        data->moveStartFrameStopFrame(i, 3);
        data->setLooping(i, 3);
        data->setStartTime(i, 0.5f);
        data->setFadeInTime(i, 0.5f);
        data->eraseSoundBuffer(i);
        data->computeLipSync(i);
        std::vector<uint8_t> rgba(4);
        EXPECT_FALSE(data->drawWave(i, 100, 10, 10, -1, -1, 0xff000000u, rgba));
    }
    // None of the edits outside the list posted a code or removed the element.
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(data->getNbOfBuffer(), 1);
    int32_t db = 77;
    // getVolume returns 100 here and leaves db untouched.
    EXPECT_EQ(data->getVolume(0, &db), 100);
    EXPECT_EQ(db, 77);
    EXPECT_FALSE(data->lipSyncExist(-1));
    EXPECT_TRUE(data->lipSyncExist(2));
    // The element covers frames 0 to 10. Frame 10 is its end and has no lip-sync slot, while -1
    // lies before it.
    EXPECT_FALSE(data->lipSyncExist(10));
    std::string text = "x";
    int32_t value = -9;
    EXPECT_TRUE(data->getLipSyncInfo(3, &text, &value));
    EXPECT_EQ(text, "ah");
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(data->getLipSyncInfo(8, &text, &value));
    // A frame without a shape returns false and clears the text, but leaves the value as it was.
    EXPECT_EQ(text, "");
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(data->insertIsOK(-1));
    EXPECT_FALSE(data->insertIsOK(9));
    // Frame 9 is inside the element, so inserting there is refused. Frame 10, its end, accepts an
    // insert.
    EXPECT_TRUE(data->insertIsOK(10));

    data->resetList();
    EXPECT_EQ(data->getNbOfBuffer(), 0);
    EXPECT_EQ(data->getStopFrame(0), 0);
    // With no elements left, insertIsOK refuses even frame 20, and edits to index 0 post nothing.
    EXPECT_FALSE(data->insertIsOK(20));
    data->moveStopFrame(0, 2);
    EXPECT_TRUE(codes.empty());
}

TEST_F(SoundLevelDataTest, LipSyncWithoutADetectorEmptiesTheLists)
{
    Make({{0, 10, 0, 1}}, 98);
    list[0].SetMouthShape(3, 5, false);
    list[0].SetLipSyncCurrent(true);
    const AS_SoundLevel::LipSyncDetector previous = AS_SoundLevel::SetLipSyncDetector(nullptr);
    // Without a detector, computeLipSync empties the shapes and clears the current flag instead of
    // keeping the old ones.
    data->computeLipSync(0);
    EXPECT_FALSE(list[0].HasMouthShapes());
    EXPECT_FALSE(list[0].IsLipSyncCurrent());
    // A detector's shapes cover the element's frames, flagged as detected.
    AS_SoundLevel::SetLipSyncDetector(
        [](AS_SoundElement& element, int32_t, int32_t, double) { element.SetMouthShape(2, 4, false); });
    data->computeLipSync(0);
    // The shapes list has one entry per frame from 0 to 10. Only frame 2 holds the detector's
    // shape 4.
    EXPECT_EQ(list[0].GetShapes(), (std::vector<int8_t>{0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(list[0].IsLipSyncCurrent());
    // The previous detector is restored so later tests run with it.
    AS_SoundLevel::SetLipSyncDetector(previous);
}

} // namespace
