#pragma once

#include "Storage/DB_FileOps.h"

#include <set>
#include <string>

// The file operations of one save or open, passed on to the operations in
// use, which also note every folder whose entries a step changed (a file
// created, renamed or removed, a folder made). A folder's entries reach the
// disk only when the folder itself is flushed; flushing exactly the changed
// folders, once per phase, makes a phase durable without flushing folders
// nothing touched. The bytes of every file written are told to the current
// save journal, which keeps the digests of its new files. Installed for its
// lifetime.
class DB_ChangedFolders final : public DB_FileOps {
public:
    DB_ChangedFolders();
    ~DB_ChangedFolders() override;
    DB_ChangedFolders(const DB_ChangedFolders&) = delete;
    DB_ChangedFolders& operator=(const DB_ChangedFolders&) = delete;

    // Flushes every changed folder in one step (deepest first where they
    // go one by one); false when any may not have reached the disk.
    bool FlushChanged();

    bool Exists(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    bool IsWritable(const std::string& path) override;
    bool IsRecursivelyDeletable(const std::string& path, std::string* failing) override;
    std::optional<std::string> ReadFile(const std::string& path, std::size_t limit) override;
    std::vector<std::string> ListPlainFiles(const std::string& folder) override;
    bool CreateFolder(const std::string& path) override;
    bool WriteFile(const std::string& path, std::string_view bytes) override;
    bool SyncFile(const std::string& path) override;
    bool SyncFolder(const std::string& path) override;
    bool SyncFiles(const std::vector<std::string>& paths, std::string* failing) override;
    bool SyncFolders(const std::vector<std::string>& paths, std::string* failing) override;
    bool Move(const std::string& from, const std::string& to) override;
    bool Replace(const std::string& from, const std::string& to) override;
    bool Remove(const std::string& path) override;

private:
    void Changed(const std::string& path);

    DB_FileOps* m_previous;
    DB_FileOps& m_ops;
    std::set<std::string> m_changed;
};
