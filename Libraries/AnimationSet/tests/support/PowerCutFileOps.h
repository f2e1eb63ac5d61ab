#pragma once

// File operations that keep, beside the real folder, what a power cut would
// leave of it: a file's bytes persist at its flush, a folder's entries
// (creations, renames, removals) at the folder's flush. The state before
// every step is kept, so that one run of a save gives every cut.

#include "Storage/DB_FileOps.h"
#include "support/StorageTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
        m_nodes.push_back(MakeNode(true));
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
    static Node MakeNode(bool folder)
    {
        Node node;
        node.folder = folder;
        return node;
    }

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
        m_nodes.push_back(MakeNode(folder));
        return static_cast<int>(m_nodes.size()) - 1;
    }

    void Scan(const std::string& folder, int node)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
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
    int ParentOf(const std::string& path) const { return Find(std::filesystem::path(path).parent_path().string()); }
    void Link(const std::string& path, int node)
    {
        const int parent = ParentOf(path);
        if (parent >= 0)
            m_nodes[parent].liveEntries[std::filesystem::path(path).filename().string()] = node;
    }
    void Unlink(const std::string& path)
    {
        const int parent = ParentOf(path);
        if (parent >= 0)
            m_nodes[parent].liveEntries.erase(std::filesystem::path(path).filename().string());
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
        std::filesystem::create_directories(at);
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

