/*
 * Tests that the sound dope-sheet commands (import, remove, lip-sync naming, description change
 * and shift) are recorded in the scene history, and that undo and redo give back the saved
 * document byte for byte. The fixture builds a sound level holding three sounds imported at frames
 * 10, 20 and 40 from wav files of 5/12 s. The expected spans show each of these as five frames.
 * Each test builds a command for a dope-sheet cell of that level and runs it through History(), or
 * calls Execute directly. It then compares Saved() bytes and the element spans from SoundRuns. A
 * refusal shows as a null Execute result with Saved() unchanged.
 */
#include "support/CommandTestSupport.h"

#include "SoundTestSupport.h"

#include "FileUtils/UT_FileUtils.h"
#include "Levels/AS_SoundLevel.h"
#include "Media/MMX_SoundFileSpec.h"
#include "SoundCommands/DC_ChangeSoundDescCommand.h"
#include "SoundCommands/DC_ImportSoundCommand.h"
#include "SoundCommands/DC_RemoveSoundCommand.h"
#include "SoundCommands/DC_SetLipSyncNameCommand.h"
#include "SoundCommands/DC_ShiftSoundCommand.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using Span = std::pair<int32_t, int32_t>;

// Lists each element of the level as its first and end frame, in element order, so a whole layout
// can be checked with one EXPECT_EQ; the fixture level gives {10,15}, {20,25}, {40,45}.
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
        // Each test gets a fresh temp folder. The trailing slash lets file names be appended by
        // plain concatenation.
        folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        // The level is added to the scene so the composition order can find its column; SoundCell
        // depends on that lookup.
        sound = AS_CreateSoundLevel("Voice", scene->NewLevelId(), 12);
        scene->AddLevel(sound);
        // ASSERT inside SetUp ends the test if an import returns a non-positive result, so no test
        // runs on a partial layout. The free gaps left are frames 15–19 and 25–39, and frame 30 is
        // used as an empty cell below.
        ASSERT_GT(sound->ImportSound(FxWriteSound(folder, "a.wav", 5 / 12.0), 10), 0);
        ASSERT_GT(sound->ImportSound(FxWriteSound(folder, "b.wav", 5 / 12.0), 20), 0);
        ASSERT_GT(sound->ImportSound(FxWriteSound(folder, "c.wav", 5 / 12.0), 40), 0);
    }

    AS_DopeSheetCellIterator SoundCell(int32_t frame) const
    {
        // The column is looked up on every call rather than stored, so it follows the level's
        // position in the composition order.
        return Cell(frame, scene->GetDSCompositionOrder()->FindPosition(sound->GetLevelId()));
    }

    // Executes through the history, then undoes and redoes twice: each undo
    // gives back the stored document of before, each redo that of after.
    void ExpectRoundTrip(UT_Command& command, const char* what)
    {
        const Bytes before = Saved();
        ASSERT_TRUE(History().Execute(command, what)) << what;
        const Bytes after = Saved();
        // A command that changed nothing would pass every later comparison trivially, so the round
        // trip first requires that execution changed the stored bytes.
        EXPECT_NE(after, before) << what << " changed nothing";
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(History().Undo()) << what;
            EXPECT_EQ(Saved(), before) << what << ", undo " << round << ", first difference at "
                                       << FirstDifference(Saved(), before);
            ASSERT_TRUE(History().Redo()) << what;
            EXPECT_EQ(Saved(), after) << what << ", redo " << round;
        }
    }

    FxSoundProbe probe;
    UT_String folder;
    AS_SoundLevel* sound = nullptr;
};

// A case builds its command through a factory taking the fixture, so the command is made only
// after the lip-sync setup and against the fixture's cells; runsAfter is the element layout
// expected right after execution.
struct SoundCommandCase {
    const char* name;
    std::function<std::unique_ptr<UT_Command>(SoundCommandTests&)> make;
    std::vector<Span> runsAfter;
};

TEST_F(SoundCommandTests, EverySoundCommandUndoesAndRedoesExactly)
{
    // The element [20, 25) carries a lip-sync result, names on two frames.
    sound->SetMouthShapeAt(20, 3);
    sound->SetMouthNameAt(20, "m");
    sound->SetMouthNameAt(22, "ee");
    sound->SetLipSyncOn(20, true);
    const SoundCommandCase cases[] = {
        {"import a file",
         [](SoundCommandTests& t) {
             // The 20/12 s file would be longer than the gap, and the expected spans show it
             // ending at frame 40, where the element [40,45) begins and stays unchanged.
             return std::make_unique<DC_ImportSoundCommand>(&t.set, 1, t.SoundCell(30), 30,
                                                            FxWriteSound(t.folder, "d.wav", 20 / 12.0), 0,
                                                            t.scene->GetSceneId());
         },
         {{10, 15}, {20, 25}, {30, 40}, {40, 45}}},
        {"remove an element with its lip-sync result",
         [](SoundCommandTests& t) {
             // Frame 23 lies inside [20,25), so the whole element containing it is removed, and
             // with it the lip-sync data set up above.
             return std::make_unique<DC_RemoveSoundCommand>(&t.set, 1, t.SoundCell(23), 23, 0, t.scene->GetSceneId());
         },
         {{10, 15}, {40, 45}}},
        {"name a frame past the named ones",
         [](SoundCommandTests& t) {
             // Frame 24 has no name yet, so the old name passed is empty; naming only changes
             // lip-sync data, and the element spans stay the same.
             return std::make_unique<DC_SetLipSyncNameCommand>(&t.set, 1, t.SoundCell(24), "", "oh", 0,
                                                               t.scene->GetSceneId());
         },
         {{10, 15}, {20, 25}, {40, 45}}},
        {"rename a named frame",
         [](SoundCommandTests& t) {
             return std::make_unique<DC_SetLipSyncNameCommand>(&t.set, 1, t.SoundCell(20), "m", "ah", 0,
                                                               t.scene->GetSceneId());
         },
         {{10, 15}, {20, 25}, {40, 45}}},
    };
    // Every case starts from the same fixture state. After ExpectRoundTrip the document is in its
    // "after" state, so the trailing Undo puts it back before the next case runs.
    for (const SoundCommandCase& c : cases) {
        std::unique_ptr<UT_Command> command = c.make(*this);
        ExpectRoundTrip(*command, c.name);
        EXPECT_EQ(SoundRuns(*sound), c.runsAfter) << c.name;
        ASSERT_TRUE(History().Undo());
    }
}

TEST_F(SoundCommandTests, UndoingARemovalPutsTheSameSoundBackAtItsFirstFrame)
{
    // Name and description are taken before removal so that undo can be checked against the very
    // same sound, not just an element at the same frame.
    const UT_String name = sound->GetSoundName(20);
    MMX_SoundDescription description;
    ASSERT_TRUE(sound->GetSoundDescriptionAt(20, description));
    DC_RemoveSoundCommand remove(&set, 1, SoundCell(23), 23, 0, scene->GetSceneId());
    ASSERT_TRUE(History().Execute(remove, "DS_REMOVE_SOUND"));
    EXPECT_EQ(sound->GetSoundName(20), "");
    ASSERT_TRUE(History().Undo());
    MMX_SoundDescription back;
    ASSERT_TRUE(sound->GetSoundDescriptionAt(20, back));
    EXPECT_EQ(back, description);
    EXPECT_EQ(sound->GetSoundName(20), name) << "the same file, not a renamed copy";
    // After the undo the restored sound must report a use count of exactly one.
    EXPECT_EQ(sound->GetSoundAt(20)->GetUseCount(), 1);
}

TEST_F(SoundCommandTests, ADescriptionChangeIsUndoneUnderItsName)
{
    MMX_SoundDescription present;
    ASSERT_TRUE(sound->GetSoundDescriptionAt(20, present));
    MMX_SoundDescription looped = present;
    looped.loop = 1;
    looped.repeatCount = 3;
    // The command is aimed at frame 22, and the description is then read at frame 20. This shows
    // that any frame inside [20,25) selects the element starting at 20.
    DC_ChangeSoundDescCommand change(&set, 1, SoundCell(22), 22, looped, 0, scene->GetSceneId());
    ExpectRoundTrip(change, DC_ChangeSoundDescCommand::GetName());
    // The round trip ends on a redo, so the top undo step is this command, and its title is the
    // command's display name.
    EXPECT_EQ(History().GetUndoTitle().str(), "Change Sound Properties");
    MMX_SoundDescription now;
    ASSERT_TRUE(sound->GetSoundDescriptionAt(20, now));
    EXPECT_EQ(now, looped);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(History().GetRedoTitle().str(), "Change Sound Properties");
    ASSERT_TRUE(sound->GetSoundDescriptionAt(20, now));
    EXPECT_EQ(now, present);
}

TEST_F(SoundCommandTests, ImportedFilesTakeNamesFreeInTheProjectsSoundFolder)
{
    // A file left in the sound folder must not stand in for the new sound
    // when the project is saved.
    const UT_String project = UT_AddTrailingSlash(UT_MakeTempFolder());
    ASSERT_TRUE(std::filesystem::create_directory((project + "Sound").str()));
    // The temporary stream writes and closes at the end of this statement, so the stale file is on
    // disk before the import runs.
    std::ofstream((project + "Sound/a-1.wav").str()) << "stale";
    // The fixture level already holds a sound imported from a.wav, and a-1.wav is now taken on
    // disk, so the next free name expected is a-2.wav.
    sound->SetFolderPath(project);
    const UT_String outside = UT_AddTrailingSlash(UT_MakeTempFolder());
    DC_ImportSoundCommand import(&set, 1, SoundCell(30), 30, FxWriteSound(outside, "a.wav", 5 / 12.0), 0,
                                 scene->GetSceneId());
    ASSERT_TRUE(History().Execute(import, "DS_IMPORT_SOUND"));
    EXPECT_EQ(sound->GetSoundName(30), "a-2.wav");
    ASSERT_TRUE(History().Undo());
    ASSERT_TRUE(History().Redo());
    // Redo must reuse the name chosen on the first execution rather than search again for a free
    // one.
    EXPECT_EQ(sound->GetSoundName(30), "a-2.wav");
}

TEST_F(SoundCommandTests, ImportsThatCannotHappenChangeNothing)
{
    const Bytes before = Saved();
    // Onto an element: refused, and nothing recorded.
    DC_ImportSoundCommand onto(&set, 1, SoundCell(12), 12, FxWriteSound(folder, "e.wav", 1), 0, scene->GetSceneId());
    // Execute is called directly here, without the history, so a null result is the whole refusal.
    // Frame 12 lies inside the element [10,15).
    EXPECT_EQ(onto.Execute(), nullptr);
    // none.wav was never written, so the import has no file to read.
    DC_ImportSoundCommand missing(&set, 1, SoundCell(60), 60, folder + "none.wav", 0, scene->GetSceneId());
    EXPECT_EQ(missing.Execute(), nullptr);
    // Nothing to import onto an element: recorded, and its undo leaves the
    // element where it is.
    DC_ImportSoundCommand empty(&set, 1, SoundCell(12), 12, UT_String(), 0, scene->GetSceneId());
    // Unlike the refusals above, an empty path onto an element is accepted and recorded, so it
    // needs an undo before the bytes are compared.
    ASSERT_TRUE(History().Execute(empty, "DS_IMPORT_SOUND"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Saved(), before);
    // Off a sound level every sound command refuses.
    EXPECT_EQ(DC_ImportSoundCommand(&set, 1, Cell(0, 0), 30, FxWriteSound(folder, "f.wav", 1), 0,
                                    scene->GetSceneId())
                  .Execute(),
              nullptr);
    EXPECT_EQ(DC_RemoveSoundCommand(&set, 1, Cell(12, 0), 12, 0, scene->GetSceneId()).Execute(), nullptr);
    EXPECT_EQ(DC_SetLipSyncNameCommand(&set, 1, Cell(12, 0), "", "a", 0, scene->GetSceneId()).Execute(), nullptr);
    EXPECT_EQ(Saved(), before);
}

TEST_F(SoundCommandTests, ShiftingElementsAndUndoingRestoresTheLevelExactly)
{
    // The shift command needs the sound level's own column, found the same way SoundCell finds it.
    const int32_t position = scene->GetDSCompositionOrder()->FindPosition(sound->GetLevelId());
    ASSERT_GE(position, 0);
    const std::vector<Span> runs = SoundRuns(*sound);
    const Bytes before = Saved();
    DC_ShiftSoundCommand shift(&set, 1, Cell(0, position), 5, 10, 20, 0, scene->GetSceneId());
    ASSERT_TRUE(History().Execute(shift, "Change Start Frame"));
    // The expected spans show the elements starting at 10 and 20 moved later by 5 frames, while
    // the one at 40 stays put.
    EXPECT_EQ(SoundRuns(*sound), (std::vector<Span>{{15, 20}, {25, 30}, {40, 45}}));
    const Bytes after = Saved();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(SoundRuns(*sound), runs);
    EXPECT_EQ(Saved(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Saved(), after);

    // Column 0 is not the sound level, just as for the refused commands in the previous test, so
    // this shift is refused too.
    DC_ShiftSoundCommand offSound(&set, 1, Cell(0, 0), 5, 10, 20, 0, scene->GetSceneId());
    EXPECT_EQ(offSound.Execute(), nullptr);
}

} // namespace
