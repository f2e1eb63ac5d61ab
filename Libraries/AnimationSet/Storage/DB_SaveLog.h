#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The journal of one project save: every file is first written under its
// final name plus ".new", and removals and renames are only recorded, so
// that nothing in the project folder changes until the journal is safely on
// disk. The commit then removes the old files and renames the new ones; a
// journal left by an interrupted save lets the next open finish or undo it.
class DB_SaveLog {
public:
    enum Operation : int32_t { kNewFile = 1, kRename = 2, kRemoveFile = 3, kRemoveFolder = 4 };
    struct Entry {
        int32_t operation;
        UT_String first;
        UT_String second;
        // A new file's length and digest once its bytes were written, so
        // that a settling open can tell a complete new file from an old one
        // or from one that never reached the disk.
        bool hasDigest = false;
        uint64_t size = 0;
        uint64_t digest = 0;
    };

    virtual ~DB_SaveLog() = default;

    // Records {new file, path + ".new", path}; returns the ".new" path, the
    // one to write to.
    UT_String AddNewFile(const UT_String& path);
    void AddRename(const UT_String& from, const UT_String& to);
    void AddRemoveFile(const UT_String& path);
    void AddRemoveFolder(const UT_String& path);
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // Records the bytes written to a new file's ".new" path; other paths
    // are ignored.
    void NoteWritten(const std::string& path, std::string_view bytes);
    // Whether `path` is the ".new" path of a recorded new file.
    bool RecordsNewFile(const std::string& path);

    // Stores the journal at `path` so that it is either wholly there or not
    // at all: written beside it, flushed, renamed over it, and its folder
    // flushed, so that no removal of the commit can reach the disk before
    // it. Paths inside the journal's folder are stored relative to it, so
    // that a renamed project folder still finds its files; a new file's
    // length and digest follow its operation. 1 or 0.
    int Write(const UT_String& path) const;
    // Appends the entries of a journal file; relative paths are taken from
    // the journal's folder. 1, or 0 for a file that cannot be read or does
    // not have the journal's form.
    int Read(const UT_String& path);
    // Whether every entry stays strictly inside `folder` (links resolved) and
    // has its operation's form: a new file's first path is its second plus
    // ".new", removals have no first path. A journal left in a folder is
    // outside input; one that fails here is not acted on.
    bool IsConfinedTo(const UT_String& folder) const;

    // Whether every file the journal names is there and complete: each new
    // file's bytes at its ".new" path or, once renamed, at its final path
    // (checked against its length and digest when recorded), and each
    // renamed file at its source or its destination.
    bool NamesCompleteFiles() const;
    // Whether the final path of a new-file entry holds the bytes recorded
    // for it (for an entry without a digest: whether it exists).
    static bool HoldsNewBytes(const Entry& entry, const UT_String& path);

    // 1 when every old file and folder that the commit removes can be
    // removed; otherwise reports the first that cannot and returns 0.
    int CanCommit() const;
    // After a passing check, removes the old files of new files and the
    // recorded files and folders; goes on after a failure, except when the
    // first removal fails: then nothing has changed, and the caller can still
    // roll back. The first entry is the project archive: its removal, and
    // the journal beside it, are flushed to the disk before anything else
    // goes, so that an old archive on disk always means an untouched project.
    // 1 when all went; `changed` tells whether anything was removed.
    int Commit(bool* changed = nullptr) const;
    // Renames the new files into place and performs the recorded renames,
    // last to first; the project archive, recorded first, comes last. A new
    // file already renamed counts as done.
    int RenameNewFiles() const;
    // Removes the ".new" files that exist, last to first.
    int Rollback() const;

    // Flushes every ".new" file that exists, all in one step once they are
    // all written, which lets the disk take them together; a file that may
    // not have reached the disk is named in `failing`.
    bool SyncNewFiles(UT_String* failing) const;

private:
    Entry* FindNewFile(const std::string& path);
    // CanCommit; `oldFiles` (when given) tells, per entry, whether it has an
    // old file to remove.
    int CheckRemovals(std::vector<bool>* oldFiles) const;

    std::vector<Entry> m_entries;
};

// The journal of the save or open in progress (null outside one).
DB_SaveLog* DB_GetCurrentSaveLog();
void DB_SetCurrentSaveLog(DB_SaveLog* log);

// Recording into the current journal.
void DB_RenameFile(const UT_String& from, const UT_String& to);
void DB_RemoveFolder(const UT_String& path);
// The commit of the current journal: removals, then renames; 1 when both
// succeeded.
int DB_CommitSave();
int DB_RollbackSave();

// Acting at once, each failure reported to the current error list (if any).
// 1 when nothing is there or the removal succeeded; "DB_FILE_IS_READ_ONLY"
// or "DB_UNABLE_TO_REMOVE_FILE" otherwise.
int DB_DeleteFile(const UT_String& path);
// 1 when nothing is at `from` or the move succeeded (an existing destination
// is never replaced); "DB_UNABLE_TO_RENAME_FILE" otherwise.
int DB_MoveFile(const UT_String& from, const UT_String& to);
// Whether the file, or the folder with all it holds, can be removed; when
// not, reports "DB_UNABLE_TO_REMOVE_FILE" with the offending path and marks
// the error list's commit check as failed.
int DB_CanRemoveFile(const UT_String& path);
