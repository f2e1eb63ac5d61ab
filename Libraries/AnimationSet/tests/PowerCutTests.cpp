// A power cut at every step of a save, and of the open that recovers an
// interrupted one. Unlike a killed process, a power cut loses what the
// kernel had not flushed, and a file system may put one folder's entries on
// disk without another's. The file operations below keep, beside the real
// folder, what is persisted: a file's bytes at its flush, a folder's entries
// (creations, renames, removals) at the folder's flush. After each cut the
// persisted folder is built on disk and opened with the real code; it must be
// exactly the old project or the new one.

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

// The project folder as the disk would hold it after a power cut. Paths
// outside the modelled folder are not expected.
class PowerCutFileOps final : public DB_FileOps {
public:
    // Steps from 0. A cut before step k leaves what was persisted then: the
    // state of each step is kept, so one run gives every cut.
    // Flushes, counted from 0 in order, that are left out (done as no-ops).
    std::set<int> leftOut;
    int steps = 0;
    int flushes = 0;

    // Everything already in `root` counts as persisted.
    explicit PowerCutFileOps(const std::string& root) : m_root(root), m_previous(DB_SetFileOps(this))
    {
        m_nodes.push_back(Node{true});
        Scan(root, 0);
    }
    ~PowerCutFileOps() override { DB_SetFileOps(m_previous); }

    // Builds the persisted folder at `to`. With `liveEntries`, folder entries
    // are taken as done in order (a file system that orders its metadata)
    // while file bytes are still only what was flushed.
    // States: 0 .. steps, the state before step k; `steps` is the state
    // after the last one.
    void Materialize(int state, const std::string& to, bool liveEntries) const
    {
        Build(StateAt(state), 0, to, liveEntries);
    }
    // The same state as text, to tell states apart without building them.
    std::string Describe(int state, bool liveEntries) const
    {
        std::string text;
        Describe(StateAt(state), 0, "", liveEntries, text);
        return text;
    }

    bool Exists(const std::string& p) override { return Disk().Exists(p); }
    bool IsDirectory(const std::string& p) override { return Disk().IsDirectory(p); }
    bool IsWritable(const std::string& p) override { return Disk().IsWritable(p); }
    bool IsRecursivelyDeletable(const std::string& p, std::string* failing) override
    {
        return Disk().IsRecursivelyDeletable(p, failing);
    }
    std::optional<std::string> ReadFile(const std::string& p, std::size_t limit) override
    {
        return Disk().ReadFile(p, limit);
    }
    std::vector<std::string> ListPlainFiles(const std::string& f) override { return Disk().ListPlainFiles(f); }

    bool CreateFolder(const std::string& p) override
    {
        Step();
        const bool existed = Disk().Exists(p);
        if (!Disk().CreateFolder(p))
            return false;
        if (!existed)
            Link(p, NewNode(true));
        return true;
    }
    bool WriteFile(const std::string& p, std::string_view bytes) override
    {
        Step();
        if (!Disk().WriteFile(p, bytes))
            return false;
        int node = Find(p);
        if (node < 0) {
            node = NewNode(false);
            Link(p, node);
        }
        m_nodes[node].liveBytes.assign(bytes);
        return true;
    }
    bool SyncFile(const std::string& p) override
    {
        Step();
        if (!Flush())
            return true;
        const int node = Find(p);
        if (node >= 0)
            m_nodes[node].durableBytes = m_nodes[node].liveBytes;
        return true;
    }
    bool SyncFolder(const std::string& p) override
    {
        Step();
        if (!Flush())
            return true;
        const int node = Find(p);
        if (node >= 0)
            m_nodes[node].durableEntries = m_nodes[node].liveEntries;
        return true;
    }
    bool Move(const std::string& f, const std::string& t) override
    {
        Step();
        if (!Disk().Move(f, t))
            return false;
        Relink(f, t);
        return true;
    }
    bool Replace(const std::string& f, const std::string& t) override
    {
        Step();
        if (!Disk().Replace(f, t))
            return false;
        Relink(f, t);
        return true;
    }
    bool Remove(const std::string& p) override
    {
        Step();
        if (!Disk().Remove(p))
            return false;
        Unlink(p);
        return true;
    }

private:
    struct Node {
        bool folder = false;
        std::string liveBytes, durableBytes;
        std::map<std::string, int> liveEntries, durableEntries;
    };

    static DB_FileOps& Disk() { return DB_DiskFileOps(); }

    void Step()
    {
        m_history.push_back(m_nodes);
        ++steps;
    }
    const std::vector<Node>& StateAt(int state) const
    {
        return state < static_cast<int>(m_history.size()) ? m_history[static_cast<std::size_t>(state)] : m_nodes;
    }
    // False when this flush is left out.
    bool Flush() { return leftOut.count(flushes++) == 0; }

    int NewNode(bool folder)
    {
        m_nodes.push_back(Node{folder});
        return static_cast<int>(m_nodes.size()) - 1;
    }

    void Scan(const std::string& folder, int node)
    {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const bool isFolder = entry.is_directory();
            const int child = NewNode(isFolder);
            const std::string name = entry.path().filename().string();
            m_nodes[node].liveEntries[name] = m_nodes[node].durableEntries[name] = child;
            if (isFolder)
                Scan(entry.path().string(), child);
            else
                m_nodes[child].liveBytes = m_nodes[child].durableBytes = ReadText(entry.path().string());
        }
    }

    // The path's components below the root; empty when it is not below it.
    std::vector<std::string> Components(const std::string& path) const
    {
        std::vector<std::string> parts;
        if (path.compare(0, m_root.size() + 1, m_root + "/") != 0) {
            if (path != m_root)
                ADD_FAILURE() << "a step outside the project: " << path;
            return parts;
        }
        std::stringstream rest(path.substr(m_root.size() + 1));
        for (std::string part; std::getline(rest, part, '/');)
            parts.push_back(part);
        return parts;
    }
    int Find(const std::string& path) const
    {
        int node = 0;
        for (const std::string& part : Components(path)) {
            const auto it = m_nodes[node].liveEntries.find(part);
            if (it == m_nodes[node].liveEntries.end())
                return -1;
            node = it->second;
        }
        return node;
    }
    int ParentOf(const std::string& path) const { return Find(fs::path(path).parent_path().string()); }
    void Link(const std::string& path, int node)
    {
        const int parent = ParentOf(path);
        if (parent >= 0)
            m_nodes[parent].liveEntries[fs::path(path).filename().string()] = node;
    }
    void Unlink(const std::string& path)
    {
        const int parent = ParentOf(path);
        if (parent >= 0)
            m_nodes[parent].liveEntries.erase(fs::path(path).filename().string());
    }
    void Relink(const std::string& from, const std::string& to)
    {
        const int node = Find(from);
        Unlink(from);
        if (node >= 0)
            Link(to, node);
    }

    static void Build(const std::vector<Node>& nodes, int node, const std::string& at, bool liveEntries)
    {
        const Node& n = nodes[node];
        if (!n.folder) {
            WriteText(at, n.durableBytes);
            return;
        }
        fs::create_directories(at);
        for (const auto& [name, child] : liveEntries ? n.liveEntries : n.durableEntries)
            Build(nodes, child, at + "/" + name, liveEntries);
    }

    static void Describe(const std::vector<Node>& nodes, int node, const std::string& at, bool liveEntries,
                         std::string& text)
    {
        const Node& n = nodes[node];
        if (!n.folder) {
            text += at + "=" + std::to_string(n.durableBytes.size()) + ":" + n.durableBytes + "\n";
            return;
        }
        text += at + "/\n";
        for (const auto& [name, child] : liveEntries ? n.liveEntries : n.durableEntries)
            Describe(nodes, child, at + "/" + name, liveEntries, text);
    }

    std::string m_root;
    DB_FileOps* m_previous;
    std::vector<Node> m_nodes;
    std::vector<std::vector<Node>> m_history;
};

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
        std::string why = contents == newContents ? "new content" : contents == oldContents ? "old content" : "mixed content";
        why += files == newFiles ? ", new files" : files == oldFiles ? ", old files" : ", other files:";
        if (files != newFiles && files != oldFiles)
            for (const std::string& f : files)
                why += " " + f;
        return why;
    }

    // Builds both persisted variants of a cut and judges them; failures are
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
        for (const bool liveEntries : {false, true}) {
            // Many cuts leave the same state: each is built and opened once.
            const std::string key = ops.Describe(state, liveEntries) + (mustBeNew ? "new" : "");
            auto known = m_verdicts.find(key);
            if (known == m_verdicts.end()) {
                ScratchFolder built;
                const std::string folder = built / "Project.zvpd";
                ops.Materialize(state, folder, liveEntries);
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
                if (verdict.empty())
                    verdict = Judge(folder, mustBeNew);
                known = m_verdicts.emplace(key, verdict).first;
            }
            if (!known->second.empty())
                failures.push_back(context + (liveEntries ? " (entries in order)" : " (flushed only)") + ": " +
                                   known->second);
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
        for (int at = 0; at <= ops.steps; ++at) {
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
                         ::testing::Values(PcScenario{"DrawingsModified", kPcModify}, PcScenario{"DrawingAdded", kPcAdd},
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
    for (int k = 0; k < flushes; ++k)
        EXPECT_FALSE(SweepSave({k}, false).empty()) << "flush " << k << " of " << flushes << " can be left out";
}

INSTANTIATE_TEST_SUITE_P(Edits, PowerCutFlushes,
                         ::testing::Values(PcScenario{"Everything", kPcEverything},
                                           PcScenario{"ProjectRenamed", kPcRenameProject | kPcModify | kPcRemove}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
