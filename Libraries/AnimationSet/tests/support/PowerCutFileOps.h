#pragma once

// File operations that keep, beside the real folder, what a power cut would
// leave of it: a file's bytes persist at its flush, a folder's entries
// (creations, renames, removals) at the folder's flush (alone, or in a
// flush of many that names it). The state before every step is kept, so
// that one run of a save gives every cut. Entries not yet flushed may also
// have reached the disk, in order or, on a file system that reorders them,
// any one of them alone or all but one.

#include "Storage/DB_FileOps.h"
#include "support/StorageTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Which of the folder entries not yet flushed reached the disk: none, all
// in order, only the change `op` (a creation, a rename, a removal: each
// whole), or all but that one.
struct PowerCutView {
    enum Kind { kFlushed, kInOrder, kOnly, kAllBut } kind = kFlushed;
    int op = 0;

    std::string Name() const
    {
        switch (kind) {
        case kFlushed: return "flushed only";
        case kInOrder: return "entries in order";
        case kOnly: return "only entry change " + std::to_string(op);
        case kAllBut: return "all entry changes but " + std::to_string(op);
        }
        return "";
    }
};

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
        m_state.nodes.push_back(MakeNode(true));
        Scan(root, 0);
    }
    ~PowerCutFileOps() override { DB_SetFileOps(m_previous); }

    // Builds the persisted folder at `to`, its entries as `view` takes them;
    // file bytes are only what was flushed.
    // States: 0 .. steps, the state before step k; `steps` is the state
    // after the last one.
    void Materialize(int state, const std::string& to, const PowerCutView& view) const
    {
        const State& s = StateAt(state);
        Build(s.nodes, Entries(s, view), 0, to);
    }
    // The same state as text, to tell states apart without building them.
    std::string Describe(int state, const PowerCutView& view) const
    {
        const State& s = StateAt(state);
        std::string text;
        Describe(s.nodes, Entries(s, view), 0, "", text);
        return text;
    }
    // How many entry changes of the state are not yet flushed.
    int PendingChanges(int state) const { return static_cast<int>(StateAt(state).pending.size()); }
    // Every view of a state: flushed only, in order, and each reordering.
    std::vector<PowerCutView> Views(int state) const
    {
        std::vector<PowerCutView> views{{PowerCutView::kFlushed, 0}, {PowerCutView::kInOrder, 0}};
        for (int op = 0; op < PendingChanges(state); ++op) {
            views.push_back({PowerCutView::kOnly, op});
            views.push_back({PowerCutView::kAllBut, op});
        }
        return views;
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
        if (!existed) {
            Begin();
            Link(p, NewNode(true));
        }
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
            Begin();
            Link(p, node);
        }
        m_state.nodes[node].liveBytes.assign(bytes);
        return true;
    }
    bool SyncFile(const std::string& p) override
    {
        Step();
        if (!Flush())
            return true;
        const int node = Find(p);
        if (node >= 0)
            m_state.nodes[node].durableBytes = m_state.nodes[node].liveBytes;
        return true;
    }
    // One flush: the bytes of every file named persist together, and no
    // folder's entries (a file system that also writes those back is not
    // counted on).
    bool SyncFiles(const std::vector<std::string>& paths, std::string*) override
    {
        Step();
        if (!Flush())
            return true;
        for (const std::string& p : paths) {
            const int node = Find(p);
            if (node >= 0)
                m_state.nodes[node].durableBytes = m_state.nodes[node].liveBytes;
        }
        return true;
    }
    bool SyncFolder(const std::string& p) override { return SyncFolders({p}, nullptr); }
    // One flush: the entries of every folder named persist together.
    bool SyncFolders(const std::vector<std::string>& paths, std::string*) override
    {
        Step();
        if (!Flush())
            return true;
        for (const std::string& p : paths) {
            const int node = Find(p);
            if (node >= 0) {
                m_state.nodes[node].durableEntries = m_state.nodes[node].liveEntries;
                Settled(node);
            }
        }
        return true;
    }
    bool Move(const std::string& f, const std::string& t) override
    {
        Step();
        if (!Disk().Move(f, t))
            return false;
        Begin();
        Relink(f, t);
        return true;
    }
    bool Replace(const std::string& f, const std::string& t) override
    {
        Step();
        if (!Disk().Replace(f, t))
            return false;
        Begin();
        Relink(f, t);
        return true;
    }
    bool Remove(const std::string& p) override
    {
        Step();
        if (!Disk().Remove(p))
            return false;
        Begin();
        Unlink(p);
        return true;
    }

private:
    struct Node {
        bool folder = false;
        std::string liveBytes, durableBytes;
        std::map<std::string, int> liveEntries, durableEntries;
    };
    // One entry of a folder set to a node, or removed (-1).
    struct Change {
        int folder;
        std::string name;
        int node;
    };
    // The entry changes of one operation, which a file system puts on disk
    // whole (a rename is one).
    struct Op {
        std::vector<Change> changes;
    };
    struct State {
        std::vector<Node> nodes;
        std::vector<Op> pending;
    };

    static Node MakeNode(bool folder)
    {
        Node node;
        node.folder = folder;
        return node;
    }

    // Starts the operation that the next entry changes belong to.
    void Begin()
    {
        if (m_state.pending.empty() || !m_state.pending.back().changes.empty())
            m_state.pending.emplace_back();
    }
    // A folder's flush puts all its changes on disk.
    void Settled(int folder)
    {
        auto& pending = m_state.pending;
        for (Op& op : pending)
            op.changes.erase(std::remove_if(op.changes.begin(), op.changes.end(),
                                            [folder](const Change& c) { return c.folder == folder; }),
                             op.changes.end());
        pending.erase(std::remove_if(pending.begin(), pending.end(), [](const Op& op) { return op.changes.empty(); }),
                      pending.end());
    }

    // Each folder's entries as the view takes them.
    static std::vector<std::map<std::string, int>> Entries(const State& s, const PowerCutView& view)
    {
        std::vector<std::map<std::string, int>> entries;
        entries.reserve(s.nodes.size());
        for (const Node& node : s.nodes)
            entries.push_back(view.kind == PowerCutView::kInOrder ? node.liveEntries : node.durableEntries);
        if (view.kind == PowerCutView::kFlushed || view.kind == PowerCutView::kInOrder)
            return entries;
        for (int k = 0; k < static_cast<int>(s.pending.size()); ++k) {
            if ((view.kind == PowerCutView::kOnly) != (k == view.op))
                continue;
            for (const Change& c : s.pending[static_cast<std::size_t>(k)].changes) {
                if (c.node < 0)
                    entries[static_cast<std::size_t>(c.folder)].erase(c.name);
                else
                    entries[static_cast<std::size_t>(c.folder)][c.name] = c.node;
            }
        }
        return entries;
    }

    static DB_FileOps& Disk() { return DB_DiskFileOps(); }

    void Step()
    {
        m_history.push_back(m_state);
        ++steps;
    }
    const State& StateAt(int state) const
    {
        return state < static_cast<int>(m_history.size()) ? m_history[static_cast<std::size_t>(state)] : m_state;
    }
    // False when this flush is left out.
    bool Flush() { return leftOut.count(flushes++) == 0; }

    int NewNode(bool folder)
    {
        m_state.nodes.push_back(MakeNode(folder));
        return static_cast<int>(m_state.nodes.size()) - 1;
    }

    void Scan(const std::string& folder, int node)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const bool isFolder = entry.is_directory();
            const int child = NewNode(isFolder);
            const std::string name = entry.path().filename().string();
            m_state.nodes[node].liveEntries[name] = m_state.nodes[node].durableEntries[name] = child;
            if (isFolder)
                Scan(entry.path().string(), child);
            else
                m_state.nodes[child].liveBytes = m_state.nodes[child].durableBytes = ReadText(entry.path().string());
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
            const auto it = m_state.nodes[node].liveEntries.find(part);
            if (it == m_state.nodes[node].liveEntries.end())
                return -1;
            node = it->second;
        }
        return node;
    }
    int ParentOf(const std::string& path) const { return Find(std::filesystem::path(path).parent_path().string()); }
    void Link(const std::string& path, int node)
    {
        const int parent = ParentOf(path);
        if (parent < 0)
            return;
        const std::string name = std::filesystem::path(path).filename().string();
        m_state.nodes[parent].liveEntries[name] = node;
        m_state.pending.back().changes.push_back({parent, name, node});
    }
    void Unlink(const std::string& path)
    {
        const int parent = ParentOf(path);
        if (parent < 0)
            return;
        const std::string name = std::filesystem::path(path).filename().string();
        if (m_state.nodes[parent].liveEntries.erase(name))
            m_state.pending.back().changes.push_back({parent, name, -1});
    }
    void Relink(const std::string& from, const std::string& to)
    {
        const int node = Find(from);
        Unlink(from);
        if (node >= 0)
            Link(to, node);
    }

    static void Build(const std::vector<Node>& nodes, const std::vector<std::map<std::string, int>>& entries,
                      int node, const std::string& at)
    {
        const Node& n = nodes[node];
        if (!n.folder) {
            WriteText(at, n.durableBytes);
            return;
        }
        std::filesystem::create_directories(at);
        for (const auto& [name, child] : entries[static_cast<std::size_t>(node)])
            Build(nodes, entries, child, at + "/" + name);
    }

    static void Describe(const std::vector<Node>& nodes, const std::vector<std::map<std::string, int>>& entries,
                         int node, const std::string& at, std::string& text)
    {
        const Node& n = nodes[node];
        if (!n.folder) {
            text += at + "=" + std::to_string(n.durableBytes.size()) + ":" + n.durableBytes + "\n";
            return;
        }
        text += at + "/\n";
        for (const auto& [name, child] : entries[static_cast<std::size_t>(node)])
            Describe(nodes, entries, child, at + "/" + name, text);
    }

    std::string m_root;
    DB_FileOps* m_previous;
    State m_state;
    std::vector<State> m_history;
};

