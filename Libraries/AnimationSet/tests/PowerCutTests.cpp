// A power cut at every step of a save, and of the open that recovers an
// interrupted one. Unlike a killed process, a power cut loses what the
// kernel had not flushed, a file system may put one folder's entries on
// disk without another's, and one that reorders its writes may put any of a
// folder's unflushed entries there without the others. The file operations
// below keep, beside the real folder, what is persisted: a file's bytes at
// its flush, a folder's entries (creations, renames, removals) at the
// folder's flush, and the entry changes not yet flushed. After each cut the
// persisted folder is built on disk, in each way the entry changes may have
// reached it, and opened with the real code; it must be exactly the old
// project or the new one, opened without a word (a save that works never
// leaves the open anything to explain).

#include "support/PowerCutFileOps.h"
#include "support/StorageTestSupport.h"

#include "Files/CFileException.h"
#include "ScratchFolder.h"
#include "Storage/DB_ProjectStorage.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace fs = std::filesystem;

UT_String PcU(const std::string& text) { return UT_String(std::string_view(text)); }

enum PcEdit : unsigned {
    kPcModify = 1,
    kPcAdd = 2,
    kPcRemove = 4,
    kPcRenameLevel = 8,
    kPcAddScene = 16,
    kPcRemoveScene = 32,
    kPcRenameProject = 64,
    kPcEverything = 63,
};

struct PcScenario {
    const char* label;
    unsigned edits;
};

// Plain files below `folder` but ".new" ones, relative to it.
std::set<std::string> PcProjectFiles(const std::string& folder)
{
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file() && !(path.size() > 4 && path.compare(path.size() - 4, 4, ".new") == 0))
            files.insert(path.substr(folder.size() + 1));
    }
    return files;
}

class PowerCutSaves : public ::testing::TestWithParam<PcScenario> {
protected:
    void SetUp() override
    {
        RegisterStorageFixtures();
        // The old and the new project as a clean save leaves them.
        ScratchFolder reference;
        FxProject project;
        Prepare(reference / "Project.zvpd", project);
        oldFiles = PcProjectFiles(reference / "Project.zvpd");
        FaultyFileOps noFlush;
        noFlush.flush = false;
        ASSERT_EQ(DB_SaveProject(PcU(reference / "Project.zvpd"), project), 1);
        newFiles = PcProjectFiles(reference / "Project.zvpd");
    }

    // Three scenes of a few drawings, a level "Ink" in scene 1, and the
    // user's own file, saved; then the edits of the scenario.
    void Prepare(const std::string& folder, FxProject& project)
    {
        project.folder = folder;
        for (int32_t scene = 1; scene <= 3; ++scene)
            for (int d = 0; d < 2; ++d)
                project.Put(scene, "d" + std::to_string(d), "v1 " + std::to_string(scene * 10 + d));
        project.Put(1, "Ink-1", "v1 ink 1");
        project.Put(1, "Ink-2", "v1 ink 2");
        {
            // The first save's flushes are not under test.
            FaultyFileOps noFlush;
            noFlush.flush = false;
            ASSERT_EQ(DB_SaveProject(PcU(folder), project), 1);
        }
        WriteText(folder + "/notes.txt", "the user's");
        oldContents = project.Contents();

        const unsigned edits = GetParam().edits;
        if (edits & kPcModify)
            project.Put(1, "d0", "v2 edited");
        if (edits & kPcAdd)
            project.Put(2, "d7", "v2 added");
        if (edits & kPcRemove)
            project.Drop(2, "d1");
        if (edits & kPcRenameLevel) {
            // A renamed level writes its drawings under the new name and
            // removes the files of the old one.
            for (const char* n : {"1", "2"}) {
                const std::string content = project.scenes[1]["Ink-" + std::string(n)].content;
                project.Drop(1, std::string("Ink-") + n);
                project.Put(1, std::string("Paint-") + n, content);
            }
        }
        if (edits & kPcRemoveScene)
            project.DropScene(3);
        if (edits & kPcAddScene)
            project.Put(4, "d0", "v2 in a new scene");
        if (edits & kPcRenameProject)
            project.name = "Renamed";
        newContents = project.Contents();
    }

    // Opens the folder with the disk's own operations: "" when it holds
    // exactly the old or the new project (the new one when `mustBeNew`).
    std::string Judge(const std::string& folder, bool mustBeNew)
    {
        FxProject opened;
        try {
            if (DB_LoadProject(PcU(folder), opened) != 1)
                return "the open failed";
        } catch (const DB_Exception& error) {
            return "the open threw: " + error.GetMessage().str();
        } catch (const CFileException& error) {
            return std::string("the open threw: ") + error.what();
        }
        const auto contents = opened.Contents();
        const auto files = PcProjectFiles(folder);
        if (contents == newContents && files == newFiles)
            return "";
        if (contents == oldContents && files == oldFiles && !mustBeNew)
            return "";
        std::string why = contents == newContents   ? "new content"
                          : contents == oldContents ? "old content"
                                                    : "mixed content";
        why += files == newFiles ? ", new files" : files == oldFiles ? ", old files" : ", other files:";
        if (files != newFiles && files != oldFiles)
            for (const std::string& f : files)
                why += " " + f;
        return why;
    }

    // Builds every persisted variant of a cut and judges it; failures are
    // appended to `failures`.
    void JudgeCut(const PowerCutFileOps& ops, int state, bool mustBeNew, const std::string& context,
                  std::vector<std::string>& failures, const std::function<void(const std::string&)>& more = {})
    {
        // After the cut the disk's own operations open what is left (their
        // flushes left out: they are not under test here).
        struct Withdrawn {
            DB_FileOps* ops = DB_SetFileOps(nullptr);
            ~Withdrawn() { DB_SetFileOps(ops); }
        } withdrawn;
        FaultyFileOps noFlush;
        noFlush.flush = false;
        for (const PowerCutView& view : ops.Views(state)) {
            if (m_firstFailureOnly && !failures.empty())
                return;
            // Many cuts leave the same state: each is built and opened once.
            const std::string key = ops.Describe(state, view) + (mustBeNew ? "new" : "");
            auto known = m_verdicts.find(key);
            if (known == m_verdicts.end()) {
                ScratchFolder built;
                const std::string folder = built / "Project.zvpd";
                ops.Materialize(state, folder, view);
                RecordingAlertPanel panel;
                std::string verdict;
                // A save that reported success leaves nothing to settle.
                if (mustBeNew && fs::exists(folder + "/save.log"))
                    verdict = "the journal of a finished save came back";
                if (more && fs::exists(folder + "/save.log")) {
                    ScratchFolder copy;
                    fs::copy(folder, copy / "Project.zvpd", fs::copy_options::recursive);
                    more(copy / "Project.zvpd");
                }
                const std::size_t told = panel.alerts.size();
                if (verdict.empty())
                    verdict = Judge(folder, mustBeNew);
                if (verdict.empty() && panel.alerts.size() > told)
                    verdict = "the open told: " + panel.alerts[told].message;
                known = m_verdicts.emplace(key, verdict).first;
            }
            if (!known->second.empty())
                failures.push_back(context + " (" + view.Name() + "): " + known->second);
        }
    }

    // Cuts the power at every step of the save in turn; with `recover`, also
    // at every step of the open of each cut that left a journal.
    std::vector<std::string> SweepSave(const std::set<int>& leftOut, bool recover, int* stepsSeen = nullptr,
                                       int* flushesSeen = nullptr)
    {
        std::vector<std::string> failures;
        ScratchFolder each;
        const std::string folder = each / "Project.zvpd";
        FxProject project;
        Prepare(folder, project);
        RecordingAlertPanel panel;
        PowerCutFileOps ops(folder);
        ops.leftOut = leftOut;
        if (DB_SaveProject(PcU(folder), project) != 1) {
            failures.push_back("the save failed");
            return failures;
        }
        const auto recovery = [&](const std::string& context) {
            return std::function<void(const std::string&)>(
                [this, context, &failures](const std::string& state) { SweepRecovery(state, context, failures); });
        };
        for (int at = 0; at <= ops.steps && !(m_firstFailureOnly && !failures.empty()); ++at) {
            const std::string context = "power cut at step " + std::to_string(at) + " of the save";
            JudgeCut(ops, at, at == ops.steps, context, failures, recover ? recovery(context) : nullptr);
        }
        if (stepsSeen)
            *stepsSeen = ops.steps;
        if (flushesSeen)
            *flushesSeen = ops.flushes;
        return failures;
    }

    // The open of a folder left with a journal, cut at each of its steps.
    void SweepRecovery(const std::string& state, const std::string& context, std::vector<std::string>& failures)
    {
        PowerCutFileOps ops(state);
        try {
            FxProject opened;
            DB_LoadProject(PcU(state), opened);
        } catch (const DB_Exception&) {
        }
        for (int at = 0; at <= ops.steps; ++at)
            JudgeCut(ops, at, false, context + ", then at step " + std::to_string(at) + " of the open", failures);
    }

    std::map<std::string, std::string> oldContents, newContents;
    std::set<std::string> oldFiles, newFiles;

private:
    // Verdicts by state; a state's recovery is swept once with it.
    std::map<std::string, std::string> m_verdicts;

protected:
    // A sweep that only has to find whether anything fails stops there.
    bool m_firstFailureOnly = false;
};

std::string PcList(const std::vector<std::string>& failures)
{
    std::string text;
    for (std::size_t i = 0; i < failures.size() && i < 12; ++i)
        text += failures[i] + "\n";
    return text;
}

TEST_P(PowerCutSaves, AtEveryStepOfTheSaveAndOfTheRecoveringOpenTheProjectIsTheOldOrTheNew)
{
    int steps = 0;
    const auto failures = SweepSave({}, true, &steps);
    EXPECT_TRUE(failures.empty()) << PcList(failures);
    EXPECT_GT(steps, 10);
}

INSTANTIATE_TEST_SUITE_P(Edits, PowerCutSaves,
                         ::testing::Values(PcScenario{"DrawingsModified", kPcModify},
                                           PcScenario{"DrawingAdded", kPcAdd},
                                           PcScenario{"DrawingRemoved", kPcRemove},
                                           PcScenario{"LevelRenamed", kPcRenameLevel},
                                           PcScenario{"SceneAdded", kPcAddScene},
                                           PcScenario{"SceneRemoved", kPcRemoveScene},
                                           PcScenario{"ProjectRenamed", kPcRenameProject | kPcModify | kPcRemove},
                                           PcScenario{"Everything", kPcEverything}),
                         [](const auto& info) { return std::string(info.param.label); });

// Every flush the save makes is needed: leaving out any one of them lets
// some power cut leave a folder that is neither project.
class PowerCutFlushes : public PowerCutSaves {};

TEST_P(PowerCutFlushes, LeavingOutAnyOneFlushOfTheSaveBreaksIt)
{
    int flushes = 0;
    ASSERT_TRUE(SweepSave({}, false, nullptr, &flushes).empty());
    ASSERT_GT(flushes, 5);
    m_firstFailureOnly = true;
    for (int k = 0; k < flushes; ++k)
        EXPECT_FALSE(SweepSave({k}, false).empty()) << "flush " << k << " of " << flushes << " can be left out";
}

INSTANTIATE_TEST_SUITE_P(Edits, PowerCutFlushes,
                         ::testing::Values(PcScenario{"Everything", kPcEverything},
                                           PcScenario{"ProjectRenamed", kPcRenameProject | kPcModify | kPcRemove}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
