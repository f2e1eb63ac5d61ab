#pragma once

#include <string>

// The disk steps of writing a project folder, each of which a test can fail.
// Paths are UTF-8 texts; failures are results.
class ProjectFolderOps {
public:
    virtual ~ProjectFolderOps() = default;

    virtual bool Exists(const std::string& path);
    virtual bool IsDirectory(const std::string& path);
    // The item and everything in it could be removed.
    virtual bool IsRecursivelyDeletable(const std::string& path);
    // The folder can be read, written and searched.
    virtual bool IsAccessibleFolder(const std::string& path);

    // A new, empty, private folder beside `path` (in its parent folder, so
    // that a rename moves it into place in one step); empty on failure.
    virtual std::string MakeStagingFolder(const std::string& path);
    virtual bool CreateFolder(const std::string& path);
    // Never replaces an existing destination. The copy is the writer's own:
    // its owner may write it, whatever the modes of the original.
    virtual bool Copy(const std::string& from, const std::string& to);
    virtual bool Move(const std::string& from, const std::string& to);
    // Swaps the two existing items in one step; false where the file system
    // cannot, changing nothing.
    virtual bool Exchange(const std::string& a, const std::string& b);
    virtual bool Remove(const std::string& path);
    // Puts everything under the folder on disk, its files' bytes and its
    // folders' entries: a copy is not on disk until then.
    virtual bool FlushTree(const std::string& folder);
    // Puts the folder's own entries (a rename into it) on disk.
    virtual bool FlushFolder(const std::string& folder);
};

// The operations on the real disk.
ProjectFolderOps& ProjectFolderOps_disk();
