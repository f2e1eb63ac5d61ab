/*
 * Tests drive a dope-sheet view over a scene that holds a drawing level and a sound level. They
 * import sounds made on disk and check what the view hands a recording window for each frame: wave
 * time spans, cell text, mouth letters and selections. SetUp swaps the message panel presenter,
 * the lip-sync detector and the sound engine's file chooser for hooks the test controls, and
 * TearDown puts the earlier ones back. Import goes through the current cell and ImportSound, so
 * the frame is selected first. Runs copies each element's description as raw bytes, so undo tests
 * can compare states exactly.
 */
#include "support/DrawingLevelTestSupport.h"
#include "support/RecordingDopeSheetWindow.h"
#include "support/SceneTestSupport.h"
#include "support/SoundWaveTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Bridge/DS_SoundCellData.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Edit/SE_SoundLevelEditorDialog.h"
#include "FileUtils/UT_FileUtils.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"
#include "Text/LocalizedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double kSoundTestFps = 24.0;
// Imports land on this row and leave rows 0 to 9 free; tests check that row 9 gets no sound cell
// and that frame 5 is not a sound cell.
constexpr int32_t kSoundTestFirst = 10;

// Mouth shapes 0, 1, 2 ... 7, 0 ... over the element's frames, named after
// their frame.
void SoundTestDetect(AS_SoundElement& element, int32_t, int32_t, double)
{
    element.ResetLipSync(true);
    for (int32_t f = element.GetFirstFrame(); f < element.GetEndFrame(); ++f) {
        // With first frame 10, frame 12 gets shape 2 and frame 18 wraps back to 0;
        // LipSyncCellsShowMouthLetters reads this as "XABCDEFGXA" over rows 10 to 19.
        element.SetMouthShape(f, (f - element.GetFirstFrame()) % 8, false);
        // Frame 12 gets "m12", the text LipSyncCellsShowMouthLetters expects on that row.
        element.SetFrameText(f, UT_String(("m" + std::to_string(f)).c_str()));
    }
}

// Keeps every sound cell the sheet sends, by column and row.
class SoundTestWindow : public RecordingDopeSheetWindow {
public:
    // Passes the call to the base first so its journal still records it, then keeps a copy under
    // (column, row); a later call for the same cell replaces it, so the map holds the latest data
    // per cell.
    void setSoundDataForColumnRow(const _SoundCellData& data, int column, int row) override
    {
        RecordingDopeSheetWindow::setSoundDataForColumnRow(data, column, row);
        sounds[{column, row}] = data;
    }
    void resetContentForColumn(int column) override
    {
        RecordingDopeSheetWindow::resetContentForColumn(column);
        // Drops every kept cell of the reset column, so rows the sheet does not send again after a
        // reset, such as those of a removed sound, stop counting as present.
        std::erase_if(sounds, [column](const auto& entry) { return entry.first.first == column; });
    }
    // The last text the cell was given.
    std::string Text(int column, int row) const
    {
        // For column 3, row 12 the tail is " 3 12", which a journal entry must end with.
        const std::string tail = " " + std::to_string(column) + " " + std::to_string(row);
        // Walks the journal from its newest entry back, so the most recent text for the cell wins
        // over earlier ones.
        for (auto it = journal.rbegin(); it != journal.rend(); ++it)
            if (it->rfind("setText \"", 0) == 0 && it->size() > tail.size() &&
                it->compare(it->size() - tail.size(), tail.size(), tail) == 0) {
                // Entries look like setText "12" noimage 1 0: the text starts after the 9
                // characters of setText, the space and the opening quote, and the last quote
                // closes it, so substr(9, 11 - 9) gives "12". Entries written as setText null fail
                // the prefix check and are passed over.
                const size_t close = it->rfind('"');
                return it->substr(9, close - 9);
            }
        // Returned when the cell never got quoted text.
        return "<none>";
    }
    // Latest sound data per (column, row), cleared per column by resetContentForColumn.
    std::map<std::pair<int, int>, _SoundCellData> sounds;
};

// A scene with a drawing element "Ink" and a sound element "Voice" at 24
// frames a second, the sheet attached; sounds made by FFmpeg and espeak-ng.
class SoundColumnTest : public ::testing::Test {
protected:
    // Runs once for the whole suite and makes the temporary folder and both sound files that every
    // test reads. setenv with overwrite 0 picks SDL's dummy audio driver only when none is already
    // set. The espeak-ng result is not checked here; SetUp asserts that the file exists instead.
    static void SetUpTestSuite()
    {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Kept on the heap behind a static pointer so it lives from the suite's setup to its
        // teardown.
        folder = new std::string(UT_AddTrailingSlash(UT_MakeTempFolder()).str());
        SoundTestMakeTone(*folder + "tone.wav");
        std::system(("espeak-ng -w " + SoundTestQuote(*folder + "speech.wav") +
                     " 'Every frame of the sheet shows its sound.'").c_str());
    }
    // Deletes the generated sounds together with their folder and clears the pointer.
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*folder);
        delete folder;
        folder = nullptr;
    }
    static std::string Path(const char* name) { return *folder + name; }

    void SetUp() override
    {
        // Stops the test early and names the tool to blame when a generated file is missing.
        ASSERT_TRUE(std::filesystem::exists(Path("tone.wav"))) << "FFmpeg's program makes the tone";
        ASSERT_TRUE(std::filesystem::exists(Path("speech.wav"))) << "espeak-ng makes the speech";
        RegisterDrawingFixtures();
        AnimationSet_RegisterPersistentTypes();
        // Records every alert's message and answers it with alertAnswer, which tests set to choose
        // the reply; the earlier presenter is kept for TearDown.
        previousAlerts = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return alertAnswer;
        });
        // Lip-sync detection now runs SoundTestDetect, which gives known mouth shapes and texts.
        previousDetector = AS_SoundLevel::SetLipSyncDetector(SoundTestDetect);
        // Imports take their path from chosen instead of asking anyone; Import sets chosen just
        // before ImportSound.
        MMX_SoundEngine::GetInstance().SetChooser([this] { return UT_String(chosen.c_str()); });
        set = std::make_unique<CAnimationSetObj>();
        auto main = NewScene(set->NewSceneId(), "Main");
        // The drawing level is added before the sound level, and the sound's column is then looked
        // up in the composition order rather than assumed.
        main->AddLevel(MakeLevel("1 1 2", "Ink", main->NewLevelId()).release());
        voice = AS_CreateSoundLevel("Voice", main->NewLevelId(), kSoundTestFps);
        main->AddLevel(voice);
        // Keeps a raw pointer before release hands ownership of the scene to the set.
        scene = main.get();
        set->AddScene(main.release(), -1);
        set->SetCurrentScene(scene);
        column = scene->GetDSCompositionOrder()->FindPosition(voice->GetLevelId());
        // The view sends its cell requests to window, which records them.
        sheet = std::make_unique<DS_DopeSheetViewImpl>(&window, set.get());
        sheet->SetDocument(&grid, nullptr);
    }
    // Stops playback, then detaches and destroys the view before the set it was built on, and last
    // restores the hooks SetUp replaced.
    void TearDown() override
    {
        MMX_SoundEngine::GetInstance().StopAll();
        sheet->Detach(&grid, nullptr);
        sheet.reset();
        set.reset();
        MMX_SoundEngine::GetInstance().SetChooser(nullptr);
        AS_SoundLevel::SetLipSyncDetector(previousDetector);
        MessagePanel_SetPresenter(previousAlerts);
    }

    // Sets the current cell to the frame's row in the sound column and clears any range, so later
    // commands act on that one cell; a test that needs a range sets it after this.
    void Select(int32_t frame)
    {
        AS_GetCurrentCell().SetCell(frame, column);
        AS_GetCurrentCell().ClearRange();
    }
    // Imports the file at the frame through the open-wave panel.
    void Import(const char* name, int32_t frame = kSoundTestFirst)
    {
        Select(frame);
        chosen = Path(name);
        sheet->ImportSound(-1);
        ASSERT_EQ(voice->GetElements().size(), 1u) << name;
    }
    // Sound buffer of the first element; it needs an imported sound.
    MMX_SoundBuffer* Sound() const { return voice->GetElements().at(0).GetSound(); }
    UT_UndoRedoManager& History() { return *set->GetCommandHistory(); }

    // Where each sound lies and how it plays.
    std::vector<std::vector<uint8_t>> Runs() const
    {
        std::vector<std::vector<uint8_t>> runs;
        for (const AS_SoundElement& element : voice->GetElements()) {
            MMX_SoundDescription description;
            element.GetDescription(description);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&description);
            runs.emplace_back(bytes, bytes + sizeof description);
        }
        return runs;
    }

    static std::string* folder;
    FixtureLevelServices services;
    MessagePanelPresenter previousAlerts;
    AS_SoundLevel::LipSyncDetector previousDetector = nullptr;
    std::vector<std::string> alerts;
    // Reply given to every alert; 1 unless a test changes it.
    int alertAnswer = 1;
    // Path handed to the engine's chooser on the next import.
    std::string chosen;
    SoundTestWindow window;
    DS_PelmoGridObservable grid;
    std::unique_ptr<CAnimationSetObj> set;
    std::unique_ptr<DS_DopeSheetViewImpl> sheet;
    CDopeSheetObj* scene = nullptr;
    AS_SoundLevel* voice = nullptr;
    int32_t column = 0;
};

std::string* SoundColumnTest::folder = nullptr;

TEST_F(SoundColumnTest, ImportedSoundsGiveEachFrameItsStretchOfTheSound)
{
    // Each file is imported, checked and removed in turn, so Import's one-element check holds in
    // both rounds.
    for (const char* name : {"tone.wav", "speech.wav"}) {
        SCOPED_TRACE(name);
        Import(name);
        const SoundTestDecode decode = SoundTestDecodeFile(Path(name));
        ASSERT_GT(decode.seconds, 0.5);
        EXPECT_EQ(History().GetUndoTitle().str(), CString_localizedString("DS_IMPORT_SOUND").str());
        EXPECT_EQ(MMX_SoundEngine::GetInstance().GetRecentFiles().at(0).str(), Path(name));
        // The sound covers ceil(seconds × 24) frames from frame 10; for 2.01 s that is ceil(48.24)
        // = 49 frames, so end is 59. Subtracting 1e-9 keeps an exact 2.0 s at 48 frames when the
        // product lands a hair above 48.
        const int32_t end = kSoundTestFirst + int32_t(std::ceil(decode.seconds * kSoundTestFps - 1e-9));
        EXPECT_EQ(voice->GetElements().at(0).GetEndFrame(), end);
        // No cell just before the first frame or at end, which is one past the last.
        EXPECT_FALSE(window.sounds.count({column, kSoundTestFirst - 1}));
        EXPECT_FALSE(window.sounds.count({column, end}));
        for (int32_t frame = kSoundTestFirst; frame < end; ++frame) {
            ASSERT_TRUE(window.sounds.count({column, frame})) << frame;
            const _SoundCellData& data = window.sounds[{column, frame}];
            // Each row covers the next 1/24 s; frame 13 runs from 0.125 s to about 0.1667 s.
            const double start = (frame - kSoundTestFirst) / kSoundTestFps;
            EXPECT_EQ(data.type, 0) << frame;
            EXPECT_EQ(data.wave.soundId, voice->GetElements()[0].GetSoundId()) << frame;
            EXPECT_NEAR(data.wave.startTime, start, 1e-9) << frame;
            EXPECT_NEAR(data.wave.endTime, start + 1 / kSoundTestFps, 1e-9) << frame;
            // Only the last row is cut short by the sound's length; the looser 1e-4 allows for the
            // duration the independent decode measured.
            EXPECT_NEAR(data.wave.clippedEndTime, std::min(start + 1 / kSoundTestFps, decode.seconds), 1e-4)
                << frame;
            // The first row shows the file name and later rows show "| " with the offset from the
            // first frame, such as "| 3" on frame 13.
            const std::string text = frame == kSoundTestFirst ? std::string(name)
                                                              : "| " + std::to_string(frame - kSoundTestFirst);
            EXPECT_EQ(window.Text(column, frame), text) << frame;
        }
        // Frames before the sound's in point are marked as such.
        Sound()->SetPlayRange(0.5, -1);
        sheet->RefreshColumn(voice);
        EXPECT_EQ(window.Text(column, kSoundTestFirst + 5), "< 5");
        EXPECT_EQ(window.Text(column, kSoundTestFirst + 12), "| 12");
        // Leaves the level empty for the next file; the removal must be an undo step of its own.
        sheet->RemoveSound();
        EXPECT_EQ(History().GetUndoTitle().str(), CString_localizedString("DS_REMOVE_SOUND").str());
        ASSERT_TRUE(voice->GetElements().empty());
    }
}

TEST_F(SoundColumnTest, TheWaveFormFollowsTheSamplesOfAnIndependentDecode)
{
    // The cell is drawn 200 by 220 at (20, 10), and the picture adds 10 pixels past its right and
    // bottom edges.
    constexpr double width = 200, height = 220, left = 20, top = 10;
    for (const char* name : {"tone.wav", "speech.wav"}) {
        SCOPED_TRACE(name);
        Import(name);
        const SoundTestDecode decode = SoundTestDecodeFile(Path(name));
        ASSERT_GT(decode.overview.size(), 100u);
        const int32_t end = voice->GetElements()[0].GetEndFrame();
        // The first, second and fourteenth rows, and the last row, which the sound's end may cut
        // short.
        for (int32_t frame : {kSoundTestFirst, kSoundTestFirst + 1, kSoundTestFirst + 13, end - 1}) {
            ASSERT_TRUE(window.sounds.count({column, frame})) << frame;
            const _SoundCellData data = window.sounds[{column, frame}];
            SoundTestPicture picture(int(left + width + 10), int(top + height + 10));
            picture.Draw(data, width, height, left, top);
            // Compares the drawn pixels with traces worked out from the independent decode for the
            // same times and geometry.
            ExpectPictureShows(picture, SoundTestExpected(decode, data, width, height, left, top),
                               std::string(name) + " frame " + std::to_string(frame));
        }
        // The whole sound (both times -1) from the top of the cell.
        _SoundCellData whole = window.sounds[{column, kSoundTestFirst}];
        // With all three times -1 the cell stands for the whole sound.
        whole.wave.startTime = whole.wave.endTime = whole.wave.clippedEndTime = -1.0;
        SoundTestPicture picture(int(left + width + 10), int(top + height + 10));
        picture.Draw(whole, width, height, left, top);
        const std::vector<SoundTestTrace> expected = SoundTestExpected(decode, whole, width, height, left, top);
        // The last expected trace must hold more points than half the overview's samples per
        // channel, so the whole-sound check covers much of the sound.
        ASSERT_GT(expected.back().size(), decode.overview.size() / size_t(decode.channels) / 2);
        ExpectPictureShows(picture, expected, std::string(name) + " whole");
        sheet->RemoveSound();
    }
}

TEST_F(SoundColumnTest, SoundEditsAreUndoSteps)
{
    Import("speech.wav");
    // Each case names one edit and the undo title it must leave.
    const struct Case {
        const char* name;
        std::function<void()> edit;
        std::string undoName;
    } cases[] = {
        {"remove", [this] { sheet->RemoveSound(); }, CString_localizedString("DS_REMOVE_SOUND").str()},
        {"fade in", [this] { Select(kSoundTestFirst + 6); sheet->SetFadePoint(true); }, "Edit sound"},
        {"fade out", [this] { Select(kSoundTestFirst + 9); sheet->SetFadePoint(false); }, "Edit sound"},
        {"levels", [this] { sheet->EditSoundLevels(); }, CString_localizedString("DS_EDIT_SOUND").str()},
    };
    // For the levels case the editor hook moves the first element two frames later and accepts; it
    // refuses when there is no element or description, when fps is not 24 or when frames is not
    // positive.
    const SE_SoundLevelEditorPresenter previous = SE_SoundLevelEditor_SetPresenter(
        [](std::vector<AS_SoundElement>& elements, int32_t frames, int32_t fps, uint32_t) {
            // The editor moves the sound two frames down.
            MMX_SoundDescription description;
            if (elements.empty() || !elements[0].GetDescription(description) || fps != 24 || frames <= 0)
                return false;
            description.firstFrame += 2;
            description.endFrame += 2;
            elements[0].SetDescription(description);
            return true;
        });
    // Every edit must add exactly one undo step with its title and change the descriptions, and
    // undoing it must restore them byte for byte; the undo also brings the sound back for the next
    // case, including after the first case removes it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fade cases select their own frames afterwards; this selection is the one remove and
        // levels act on.
        Select(kSoundTestFirst + 3);
        const auto before = Runs();
        const size_t steps = History().GetUndoCount();
        c.edit();
        EXPECT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(History().GetUndoTitle().str(), c.undoName);
        EXPECT_NE(Runs(), before);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Runs(), before);
    }
    // The fades land where the frames put them.
    Select(kSoundTestFirst + 6);
    sheet->SetFadePoint(true);
    Select(kSoundTestFirst + 9);
    sheet->SetFadePoint(false);
    double fadeIn = 0, fadeOut = 0;
    Sound()->GetFades(fadeIn, fadeOut);
    EXPECT_NEAR(fadeIn, 6 / kSoundTestFps, 1e-3);
    EXPECT_NEAR(fadeOut, 9 / kSoundTestFps, 1e-3);
    SE_SoundLevelEditor_SetPresenter(previous);
}

TEST_F(SoundColumnTest, ALevelEditAsksToDetectStaleMouthShapesAgain)
{
    Import("speech.wav");
    Select(kSoundTestFirst);
    // Turns lip-sync on, which runs SoundTestDetect over the sound; the cases need a result to
    // start from.
    sheet->ToggleLipSync();
    ASSERT_TRUE(sheet->HasLipSyncResult());
    const struct {
        const char* name;
        bool staleAfterEdit;
        int answer;
        size_t alerts;
        bool result;
    } cases[] = {
        {"nothing stale, no question", false, 1, 0, true},
        {"stale, detected again", true, 1, 1, true},
        {"stale, left", true, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Detects again at the start of each case, so the previous case's edit or refusal does not
        // carry over.
        sheet->RecomputeLipSync();
        ASSERT_TRUE(sheet->HasLipSyncResult());
        // The hook reports the edit as accepted; in stale cases it first sets mouth shape 3 on the
        // element's second frame, with true as the last argument.
        const SE_SoundLevelEditorPresenter previous = SE_SoundLevelEditor_SetPresenter(
            [&c](std::vector<AS_SoundElement>& elements, int32_t, int32_t, uint32_t) {
                if (c.staleAfterEdit)
                    elements.at(0).SetMouthShape(elements[0].GetFirstFrame() + 1, 3, true);
                return true;
            });
        alerts.clear();
        // An answer of 1 means detect again and 0 leaves the stale shapes, after which both
        // HasLipSyncResult and IsLipSyncComplete must be false.
        alertAnswer = c.answer;
        sheet->EditSoundLevels();
        SE_SoundLevelEditor_SetPresenter(previous);
        EXPECT_EQ(History().GetUndoTitle().str(), CString_localizedString("DS_EDIT_SOUND").str());
        // Only stale cases may raise the alert, and only once.
        ASSERT_EQ(alerts.size(), c.alerts);
        if (c.alerts)
            EXPECT_EQ(alerts[0], CString_localizedString("LipS_AlertMessage").str());
        // The view and the level must agree on whether a current lip-sync result exists.
        EXPECT_EQ(sheet->HasLipSyncResult(), c.result);
        EXPECT_EQ(voice->IsLipSyncComplete(), c.result);
    }
    // A cancelled editor changes nothing and leaves no sound behind.
    const size_t steps = History().GetUndoCount();
    const SE_SoundLevelEditorPresenter previous =
        SE_SoundLevelEditor_SetPresenter([](std::vector<AS_SoundElement>&, int32_t, int32_t, uint32_t) { return false; });
    // The duplicate is made and removed at once only to learn nextId; after the refused edit, no
    // sound may exist under nextId + 1 and no undo step may have been added.
    const int32_t nextId = MMX_SoundEngine::GetInstance().DuplicateSound(voice->GetElements()[0].GetSoundId());
    MMX_SoundEngine::GetInstance().RemoveSound(nextId);
    sheet->EditSoundLevels();
    SE_SoundLevelEditor_SetPresenter(previous);
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(MMX_SoundEngine::GetInstance().FindSound(nextId + 1), nullptr);
}

TEST_F(SoundColumnTest, LipSyncCellsShowMouthLetters)
{
    Import("tone.wav");
    Select(kSoundTestFirst + 4);
    EXPECT_FALSE(sheet->IsLipSyncActive());
    sheet->ToggleLipSync();
    EXPECT_TRUE(DS_DopeSheetViewImpl_isLipSyncActive(sheet.get()));
    EXPECT_TRUE(DS_DopeSheetViewImpl_hasLipSyncResult(sheet.get()));
    // Collects the mouth letters of rows 10 to 19, each of which must be a lip-sync cell (type 1).
    auto letters = [this] {
        std::string shown;
        for (int32_t frame = kSoundTestFirst; frame < kSoundTestFirst + 10; ++frame) {
            const _SoundCellData& data = window.sounds.at({column, frame});
            EXPECT_EQ(data.type, 1) << frame;
            shown += data.lipSync.mouth;
        }
        return shown;
    };
    // Value 0 (no mouth) shows as X, as values past 8 do.
    EXPECT_EQ(letters(), "XABCDEFGXA");
    EXPECT_EQ(window.Text(column, kSoundTestFirst + 2), "m12");
    // The selected row is offset 4, so its D turns into C for shape 3.
    sheet->SetMouthShape(3);
    EXPECT_EQ(letters(), "XABCCEFGXA");
    // Shape 12 is past 8 and so shows X.
    sheet->SetMouthShape(12);
    EXPECT_EQ(letters(), "XABCXEFGXA");
    // A mouth set by hand leaves no detection result until RecomputeLipSync runs again.
    EXPECT_FALSE(sheet->HasLipSyncResult());
    sheet->RecomputeLipSync();
    EXPECT_EQ(letters(), "XABCDEFGXA");
    sheet->ToggleLipSync();
    // With lip-sync off the cells are wave cells (type 0) again.
    EXPECT_EQ(window.sounds.at({column, kSoundTestFirst}).type, 0);
    EXPECT_FALSE(sheet->IsLipSyncActive());
}

// Lip-sync edits are no undo steps; each still marks the project edited,
// or a save would skip it and closing would lose it without asking.
TEST_F(SoundColumnTest, EveryLipSyncEditMarksTheProjectEdited)
{
    Import("tone.wav");
    Select(kSoundTestFirst + 2);
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"lip-sync on", [this] { sheet->ToggleLipSync(); }},
        {"a mouth chosen", [this] { sheet->SetMouthShape(2); }},
        {"detected again", [this] { sheet->RecomputeLipSync(); }},
        {"lip-sync off", [this] { sheet->ToggleLipSync(); }},
    };
    // MarkSaved clears the modified flag before each edit, so each edit must set it on its own;
    // the order of the edits matters, because choosing a mouth and detecting again need lip-sync
    // on.
    for (const auto& e : edits) {
        set->MarkSaved(1);
        ASSERT_FALSE(set->IsModified()) << e.name;
        e.edit();
        EXPECT_TRUE(set->IsModified()) << e.name;
    }
}

TEST_F(SoundColumnTest, OnlyTheFirstTenRecentSoundsAreOffered)
{
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    // Adds missing11 down to missing0 and then tone.wav; the checks below show the newest entry
    // comes first, so index 0 is tone.wav and index 9 is missing8.wav. Files that do not exist are
    // still listed.
    for (int i = 11; i >= 0; --i)
        engine.AddRecentFile(UT_String((*folder + "missing" + std::to_string(i) + ".wav").c_str()));
    engine.AddRecentFile(UT_String(Path("tone.wav").c_str()));
    UT_String path("kept");
    // Index 10 is past the ten offered, so it returns 0 and leaves path as it was; -1 does the
    // same.
    EXPECT_EQ(DS_DopeSheetViewImpl_getRecentSound(10, &path), 0);
    EXPECT_EQ(path.str(), "kept");
    EXPECT_EQ(DS_DopeSheetViewImpl_getRecentSound(-1, &path), 0);
    EXPECT_EQ(DS_DopeSheetViewImpl_getRecentSound(9, &path), 1);
    EXPECT_EQ(path.str(), *folder + "missing8.wav");
    EXPECT_EQ(DS_DopeSheetViewImpl_getRecentSound(0, &path), 1);
    EXPECT_EQ(path.str(), Path("tone.wav"));
    Select(kSoundTestFirst);
    // Index 10 imports nothing, while index 0 imports tone.wav at the current frame.
    DS_DopeSheetViewImpl_importSound(sheet.get(), 10);
    EXPECT_TRUE(voice->GetElements().empty());
    DS_DopeSheetViewImpl_importSound(sheet.get(), 0);
    EXPECT_EQ(voice->GetElements().size(), 1u);
    EXPECT_TRUE(DS_DopeSheetViewImpl_isSoundCell(sheet.get()));
    UT_String name;
    // The name is the file's name without its folder.
    DS_DopeSheetViewImpl_getSoundName(sheet.get(), &name);
    EXPECT_EQ(name.str(), "tone.wav");
}

TEST_F(SoundColumnTest, PlayingARangeStartsAtItsFirstFrame)
{
    Import("tone.wav");
    // Both flag values must start at the range's first row.
    for (uint8_t flag : {0, 1}) {
        SCOPED_TRACE(int(flag));
        // Current cell 30 lies outside the range 14 to 20, so a start at 14 shows that the range
        // wins: (14 - 10) / 24 ≈ 0.167 s into the sound.
        AS_GetCurrentCell().SetCell(30, column);
        AS_GetCurrentCell().SetRange({14, column}, {20, column});
        DS_DopeSheetViewImpl_playSound(sheet.get(), flag);
        // GTEST_SKIP ends the whole test, not just this round.
        if (!Sound()->IsPlaying())
            GTEST_SKIP() << "no audio device";
        EXPECT_TRUE(DS_DopeSheetViewImpl_isSoundPlaying(sheet.get()));
        const double at = Sound()->GetPlayTime();
        EXPECT_GE(at, (14 - kSoundTestFirst) / kSoundTestFps - 1e-6);
        // Allows 0.15 s of playback between starting and reading the time.
        EXPECT_LT(at, (14 - kSoundTestFirst) / kSoundTestFps + 0.15);
        DS_DopeSheetViewImpl_stopSound(sheet.get(), 0);
        EXPECT_FALSE(sheet->IsSoundPlaying());
    }
    // Without a range it plays from the current frame.
    Select(22);
    sheet->PlaySound();
    EXPECT_GE(Sound()->GetPlayTime(), 12 / kSoundTestFps - 1e-6);
    DS_DopeSheetViewImpl_stopSound(sheet.get(), 1);
    EXPECT_FALSE(Sound()->IsPlaying());
}

TEST_F(SoundColumnTest, SelectingTheSoundElementSelectsItsFrames)
{
    Import("tone.wav");
    // Last frame of the element, one before its end frame.
    const int32_t last = voice->GetElements()[0].GetEndFrame() - 1;
    // Each expected rectangle has its right and bottom one past the last column and row: fromStart
    // selects frames 10 to 15, toEnd selects 15 to last, and neither selects the whole element.
    const struct {
        bool fromStart, toEnd;
        RECT rect;
    } cases[] = {
        {true, false, {column, kSoundTestFirst, column + 1, 16}},
        {false, true, {column, 15, column + 1, last + 1}},
        {false, false, {column, kSoundTestFirst, column + 1, last + 1}},
    };
    for (const auto& c : cases) {
        Select(15);
        DS_DopeSheetViewImpl_selectSoundElement(sheet.get(), c.fromStart, c.toEnd);
        EXPECT_EQ(window.shownSelection.left, c.rect.left);
        EXPECT_EQ(window.shownSelection.top, c.rect.top);
        EXPECT_EQ(window.shownSelection.right, c.rect.right);
        EXPECT_EQ(window.shownSelection.bottom, c.rect.bottom);
    }
    EXPECT_TRUE(DS_DopeSheetViewImpl_isSoundElement(sheet.get()));
    EXPECT_EQ(DS_DopeSheetViewImpl_isSoundMuted(sheet.get()), 0);
    // Frame 5 lies before the sound, which starts at frame 10.
    Select(5);
    EXPECT_FALSE(DS_DopeSheetViewImpl_isSoundCell(sheet.get()));
    AS_GetCurrentCell().SetCell(0, 0);
    EXPECT_FALSE(DS_DopeSheetViewImpl_isSoundElement(sheet.get()));
    UT_String name("kept");
    // With no sound element under the current cell, the name is cleared to empty.
    DS_DopeSheetViewImpl_getSoundName(sheet.get(), &name);
    EXPECT_EQ(name.str(), "");
}

} // namespace
