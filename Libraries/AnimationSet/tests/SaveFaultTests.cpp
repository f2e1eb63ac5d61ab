/*
 * Runs DB_SaveProject with FaultyFileOps killing or failing one numbered file operation at a time,
 * then opens the folder with DB_LoadProject and checks that it holds the earlier save or the new
 * one, complete. Each pass builds a project in its own scratch folder, saves it cleanly, applies a
 * fixed set of edits and faults the next step, until the faulted save no longer reaches that step.
 * One sweep also kills the open that settles an interrupted save, and the last test checks the
 * order of flushes, replacements, moves and removals in a full save. Every test runs once keeping
 * the project name and once renaming the project.
 */
#include "support/StorageTestSupport.h"

#include "Bundle/NSBundleRef.h"
#include "ScratchFolder.h"
#include "Storage/DB_ProjectStorage.h"

#include <functional>
#include <gtest/gtest.h>

// A save is interrupted or failed at each of its steps in turn; whatever
// happened, the next open must find the old project or the new one, whole.

namespace {

namespace fs = std::filesystem;


// Kill stops the save by throwing ProcessKilled at the step; Fail lets the save go on and report
// the result it reaches.
enum class Fault { Kill, Fail };

struct Scenario {
    const char* label;
    // When set, the edits also rename the project, giving a second archive name.
    bool renameProject;
};

class SaveFaults : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override
    {
        RegisterStorageFixtures();
        // Hundreds of saves: the order of the steps is under test here, not
        // the disk's flushing.
        noFlush.flush = false;
    }

    // Flushing stays off while the fixture lives.
    FaultyFileOps noFlush;

    // The first save, done cleanly, and the edits of the second.
    void Prepare(FxProject& project)
    {
        project.folder = folder;
        for (int32_t scene = 1; scene <= 3; ++scene)
            for (int d = 0; d < 3; ++d)
                project.Put(scene, "d" + std::to_string(d), "v1 " + std::to_string(scene * 10 + d));
        // A clean first save is the old project that a faulted save may fall back to.
        ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
        // A file that is not part of the project, which no save or open may touch.
        WriteText(folder + "/notes.txt", "the user's");
        oldContents = project.Contents();

        // The edits change a drawing, add a scene, drop a drawing, and drop scene 3 and then
        // recreate it with a different drawing.
        project.Put(1, "d0", "v2 edited");
        project.Put(3, "d2", "v2 edited too");
        project.Put(4, "d0", "v2 in a new scene");
        project.Drop(2, "d1");
        project.DropScene(3);
        project.Put(3, "d9", "v2 scene 3 again");
        if (GetParam().renameProject)
            project.name = "Renamed";
        newContents = project.Contents();
    }

    // Opens with the disk's own operations and checks the outcome.
    void ExpectWholeProject(const std::string& context, bool mustBeNew)
    {
        FxProject opened;
        int result = 0;
        try {
            result = DB_LoadProject(U(folder), opened);
        } catch (const DB_Exception& error) {
            ADD_FAILURE() << context << ": " << error.GetMessage().str();
            return;
        }
        ASSERT_EQ(result, 1) << context;
        const auto contents = opened.Contents();
        if (mustBeNew)
            EXPECT_EQ(contents, newContents) << context;
        else
            EXPECT_TRUE(contents == oldContents || contents == newContents) << context;
        // After any open the journal must be gone: the open settles an interrupted save one way or
        // the other.
        EXPECT_FALSE(fs::exists(folder + "/save.log")) << context;
        EXPECT_EQ(ReadText(folder + "/notes.txt"), "the user's") << context;
    }

    // Runs the save with step `at` faulted; true when the save still had
    // steps from there on (the sweep is not over).
    bool SaveWithFault(FxProject& project, Fault fault, int at, int* result)
    {
        FaultyFileOps ops;
        ops.flush = false;
        (fault == Fault::Kill ? ops.killAt : ops.failAt) = at;
        *result = -1;
        try {
            *result = DB_SaveProject(U(folder), project);
        } catch (const ProcessKilled&) {
            return true;
        }
        // False once the save ran to its end with fewer steps than `at`, which ends the sweep; -1
        // is left in result when the save was killed.
        return at < ops.StepCount();
    }

    ScratchFolder scratch;
    const std::string folder = scratch / "Project.zvpd";
    std::map<std::string, std::string> oldContents, newContents;
};

TEST_P(SaveFaults, KilledAtAnyStepTheNextOpenFindsTheOldOrTheNewProject)
{
    for (int at = 0;; ++at) {
        ScratchFolder each;
        // The folder member is const, so each pass points it at a new scratch folder, deleted when
        // `each` goes out of scope.
        const_cast<std::string&>(folder) = each / "Project.zvpd";
        RecordingAlertPanel panel;
        FxProject project;
        Prepare(project);
        int result = 0;
        if (!SaveWithFault(project, Fault::Kill, at, &result)) {
            // A clean save has more than 20 steps, which shows the faults were really counted.
            ASSERT_GT(at, 20) << "the sweep must cover a save's steps";
            break;
        }
        const std::string context = "killed at step " + std::to_string(at);
        ExpectWholeProject(context, false);
        // The document, still holding its edits, saves again.
        ASSERT_EQ(DB_SaveProject(U(folder), project), 1) << context;
        ExpectWholeProject(context + ", saved again", true);
    }
}

TEST_P(SaveFaults, FailingAnyStepLeavesTheOldOrTheNewProjectAndASuccessMeansTheNew)
{
    for (int at = 0;; ++at) {
        ScratchFolder each;
        const_cast<std::string&>(folder) = each / "Project.zvpd";
        RecordingAlertPanel panel;
        FxProject project;
        Prepare(project);
        int result = 0;
        if (!SaveWithFault(project, Fault::Fail, at, &result))
            break;
        const std::string context = "failed at step " + std::to_string(at);
        // A result of 0 means the save reported failure.
        if (result == 0) {
            // One alert of the collected errors, after the one that an
            // exception while writing brings.
            ASSERT_FALSE(panel.alerts.empty()) << context;
            EXPECT_EQ(panel.alerts.back().title, NSBundle_localizedString("DB_ERROR_WHILE_SAVING")) << context;
            // The project's saved count is still 1, from the clean save in Prepare.
            EXPECT_EQ(project.savedCount, 1) << context;
        }
        // When the save reported success, only the new project is acceptable.
        ExpectWholeProject(context, result == 1);
    }
}

TEST_P(SaveFaults, KilledAgainWhileTheOpenSettlesTheOpenAfterStillFindsAWholeProject)
{
    for (int at = 0;; ++at) {
        bool saveOver = false;
        // The inner sweep kills the open at each of its steps after a save killed at step `at`.
        for (int settleAt = 0;; ++settleAt) {
            ScratchFolder each;
            const_cast<std::string&>(folder) = each / "Project.zvpd";
            RecordingAlertPanel panel;
            FxProject project;
            Prepare(project);
            int result = 0;
            if (!SaveWithFault(project, Fault::Kill, at, &result)) {
                saveOver = true;
                break;
            }
            bool killed = false;
            {
                FaultyFileOps ops;
                // These faulty operations end at the closing brace, before ExpectWholeProject
                // opens the folder again.
                ops.flush = false;
                ops.killAt = settleAt;
                FxProject opened;
                try {
                    DB_LoadProject(U(folder), opened);
                } catch (const ProcessKilled&) {
                    killed = true;
                }
            }
            ExpectWholeProject("killed at step " + std::to_string(at) + ", then at step " +
                                   std::to_string(settleAt) + " of the open",
                               false);
            // An open that was not killed ran past all its steps, so the inner sweep is over.
            if (!killed)
                break;
        }
        if (saveOver)
            break;
    }
}

// The order that makes a power cut safe: every new file flushed before the
// journal that names it is put in place; the journal and the old archive's
// removal flushed together before any other old file goes; renames flushed
// before the journal goes.
TEST_P(SaveFaults, EachPhaseReachesTheDiskBeforeTheNextDependsOnIt)
{
    RecordingAlertPanel panel;
    FxProject project;
    Prepare(project);
    // Records every operation of one unfaulted save, flushes included.
    FaultyFileOps ops;
    ASSERT_EQ(DB_SaveProject(U(folder), project), 1);
    const auto& steps = ops.steps;
    // Index of the first step from `from` on that matches, or -1.
    const auto find = [&](int from, const std::function<bool(const FaultyFileOps::Step&)>& match) {
        for (int i = from; i < static_cast<int>(steps.size()); ++i)
            if (match(steps[i]))
                return i;
        return -1;
    };
    const auto isNew = [](const std::string& path) {
        // Staged files end in ".new".
        return path.size() > 4 && path.compare(path.size() - 4, 4, ".new") == 0;
    };
    const int journalInPlace =
        find(0, [&](const auto& s) { return s.kind == "replace" && s.other == folder + "/save.log"; });
    const std::string archive = folder + "/Project.zvp";
    const int firstOtherRemoval = find(journalInPlace, [&](const auto& s) {
        return s.kind == "remove" && s.path != archive;
    });
    const int firstMove = find(journalInPlace, [](const auto& s) { return s.kind == "move"; });
    const int journalGone =
        find(firstMove, [&](const auto& s) { return s.kind == "remove" && s.path == folder + "/save.log"; });
    ASSERT_GE(journalInPlace, 0);
    // Phases in order: journal in place, old files removed, new files moved, journal removed.
    ASSERT_GT(firstOtherRemoval, journalInPlace);
    ASSERT_GT(firstMove, firstOtherRemoval);
    ASSERT_GT(journalGone, firstMove);

    for (int i = firstMove; i < journalGone; ++i) {
        if (steps[i].kind != "move")
            continue;
        ASSERT_TRUE(isNew(steps[i].path)) << steps[i].path;
        const int flushed = find(0, [&](const auto& f) { return FaultyFileOps::Flushes(f, steps[i].path); });
        EXPECT_GE(flushed, 0) << steps[i].path;
        // Each moved file was flushed before the journal was put in place.
        EXPECT_LT(flushed, journalInPlace) << steps[i].path;
    }
    const auto flushBetween = [&](const std::string& flushed, int from, int to) {
        const int at = find(from, [&](const auto& s) { return FaultyFileOps::FlushesFolder(s, flushed); });
        // True when the first flush of the folder after `from` falls strictly between `from` and
        // `to`.
        return at > from && at < to;
    };
    const int archiveGone =
        find(journalInPlace, [&](const auto& s) { return s.kind == "remove" && s.path == archive; });
    if (!GetParam().renameProject) {
        // Keeping the name, the old archive goes before any other old file.
        EXPECT_LT(archiveGone, firstOtherRemoval);
    }
    EXPECT_TRUE(flushBetween(folder, GetParam().renameProject ? journalInPlace : archiveGone, firstOtherRemoval));
    // Each folder that received a renamed file is flushed before the journal goes.
    for (int i = firstMove; i < journalGone; ++i) {
        if (steps[i].kind != "move")
            continue;
        // Folder that received the moved file.
        const std::string movedIn = fs::path(steps[i].other).parent_path().string();
        int lastMoveThere = i;
        for (int j = i; j < journalGone; ++j)
            if (steps[j].kind == "move" && fs::path(steps[j].other).parent_path().string() == movedIn)
                lastMoveThere = j;
        if (movedIn != folder) {
            // The project folder is checked separately, after the journal goes.
            EXPECT_TRUE(flushBetween(movedIn, lastMoveThere, journalGone)) << movedIn;
        }
    }
    // The journal's removal itself is flushed.
    EXPECT_TRUE(flushBetween(folder, journalGone, static_cast<int>(steps.size())));
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFaults,
                         ::testing::Values(Scenario{"SameName", false}, Scenario{"NewName", true}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
