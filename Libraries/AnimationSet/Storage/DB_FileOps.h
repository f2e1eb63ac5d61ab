#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every change that a project save, and the settling of an interrupted one,
// makes to the disk goes through this one interface, so that each single
// step (a write, a flush, a rename, a removal) can be failed, or the process
// stopped before it, by a test. Paths are UTF-8 texts; failures are results.
class DB_FileOps {
public:
    virtual ~DB_FileOps() = default;

    // Queries change nothing and are not steps.
    virtual bool Exists(const std::string& path) = 0;
    virtual bool IsDirectory(const std::string& path) = 0;
    virtual bool IsWritable(const std::string& path) = 0;
    // For a folder, everything in it; `failing` receives the first item that
    // cannot be removed.
    virtual bool IsRecursivelyDeletable(const std::string& path, std::string* failing) = 0;
    // The whole file when it holds at most `limit` bytes.
    virtual std::optional<std::string> ReadFile(const std::string& path, std::size_t limit) = 0;
    // Names of the plain files directly in the folder (links not followed).
    virtual std::vector<std::string> ListPlainFiles(const std::string& folder) = 0;

    // Steps.
    virtual bool CreateFolder(const std::string& path) = 0;
    // Creates or truncates the file and writes the bytes (not yet flushed).
    virtual bool WriteFile(const std::string& path, std::string_view bytes) = 0;
    // Flushes a file's bytes, or a folder's entries, to the disk.
    virtual bool SyncFile(const std::string& path) = 0;
    virtual bool SyncFolder(const std::string& path) = 0;
    // Flushes the bytes of all these files (not their folders' entries) as
    // one step, so that the disk can take them together instead of one
    // cache flush per file. On failure `failing` names a file that may not
    // have reached the disk.
    virtual bool SyncFiles(const std::vector<std::string>& paths, std::string* failing);
    // The same for the entries of folders.
    virtual bool SyncFolders(const std::vector<std::string>& paths, std::string* failing);
    // Never replaces an existing destination.
    virtual bool Move(const std::string& from, const std::string& to) = 0;
    // Renames over the destination in one step.
    virtual bool Replace(const std::string& from, const std::string& to) = 0;
    // A file, a link, or a folder with all it holds.
    virtual bool Remove(const std::string& path) = 0;
};

// The operations on the real disk.
DB_FileOps& DB_DiskFileOps();

// The operations in use: the disk unless a test installed others. Installs
// `ops` (not owned; null for the disk) and returns the previous ones.
DB_FileOps& DB_GetFileOps();
DB_FileOps* DB_SetFileOps(DB_FileOps* ops);
