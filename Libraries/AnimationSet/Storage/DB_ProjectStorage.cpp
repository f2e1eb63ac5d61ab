#include "Storage/DB_ProjectStorage.h"

#include "Archive/DB_Exception.h"
#include "FileUtils/FileUtils.h"
#include "Files/CFileException.h"
#include "Storage/CAnimationSetFileIO.h"
#include "Storage/DB_ChangedFolders.h"
#include "Storage/DB_AlertPanel.h"
#include "Storage/DB_ErrorList.h"
#include "Storage/DB_FileOps.h"
#include "Storage/DB_ProjectFiles.h"
#include "Storage/DB_ProjectSet.h"
#include "Storage/DB_SaveLog.h"

#include <filesystem>
#include <string>
#include <utility>

namespace {

const char* const kJournalName = "save.log";
const char* const kArchiveExtension = "zvp";

// Publishes a save's or open's journal, error list and drawing-file layer for
// the length of the call, and withdraws them on every way out.
class Publication {
public:
    Publication(DB_SaveLog& log, DB_ErrorList* errors)
        : m_log(DB_GetCurrentSaveLog()), m_errors(DB_GetCurrentErrorList()),
          m_layer(DB_SetDrawingFileLayer(&DB_GetProjectFileLayer()))
    {
        DB_SetCurrentSaveLog(&log);
        DB_SetCurrentErrorList(errors);
    }
    ~Publication()
    {
        DB_SetDrawingFileLayer(m_layer);
        DB_SetCurrentErrorList(m_errors);
        DB_SetCurrentSaveLog(m_log);
    }
    Publication(const Publication&) = delete;
    Publication& operator=(const Publication&) = delete;

private:
    DB_SaveLog* m_log;
    DB_ErrorList* m_errors;
    DB_DrawingFileLayer* m_layer;
};

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

UT_String Join(const std::string& folder, const std::string& name) { return UT_String(std::string_view(folder + "/" + name)); }

// Removes the journal so that no later open acts on it.
bool DropJournal(const std::string& folder, const UT_String& journal)
{
    return DB_DeleteFile(journal) && DB_GetFileOps().SyncFolder(folder);
}

// The commit of a journal on disk: the removals (the old archive's made
// durable before any other), the renames, every changed folder flushed, the
// project folder too, and only then the journal's removal: a file system
// may put a folder's entries on disk in any order, and the journal's removal
// must not get there before the archive's rename. Once the journal is gone,
// everything before must be on disk.
// The save itself takes the same steps, with its own reporting.
bool CommitJournal(const std::string& folder, const DB_SaveLog& log, const UT_String& journal,
                   DB_ChangedFolders& changed)
{
    return log.Commit() && log.RenameNewFiles() && changed.FlushChanged() && DropJournal(folder, journal);
}

// Undoes a save whose commit never began. The journal goes first: once it
// is gone the old project stands whatever happens, and ".new" files left
// behind only take room.
bool RollBack(const std::string& folder, const DB_SaveLog& log, const UT_String& journal)
{
    if (!DropJournal(folder, journal))
        return false;
    log.Rollback();
    return true;
}

bool HasSuffix(const std::string& text, const std::string& suffix)
{
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether the project as it was before the journal's save can still be
// opened: its archive is there, and is not the one the save wrote.
bool OldArchiveStands(const DB_SaveLog& log)
{
    const auto& entries = log.GetEntries();
    DB_FileOps& ops = DB_GetFileOps();
    if (entries.empty() || entries.front().operation != DB_SaveLog::kNewFile)
        return false;
    const DB_SaveLog::Entry& archive = entries.front();
    if (ops.Exists(archive.second.str()))
        return archive.hasDigest && !DB_SaveLog::HoldsNewBytes(archive, archive.second);
    // A renamed project: its old archive goes with a recorded removal.
    for (const DB_SaveLog::Entry& entry : entries) {
        if (entry.operation == DB_SaveLog::kRemoveFile &&
            HasSuffix(entry.second.str(), std::string(".") + kArchiveExtension) && ops.Exists(entry.second.str()))
            return true;
    }
    return false;
}

// A save stores its journal only once every file it records is complete and
// on disk, so finishing the commit is sound when they all are. Undoing is
// sound only while no old file is gone: the project archive is recorded
// first and removed first, so its old and new files both being there means
// the commit has not begun. A journal that reached the disk ahead of some
// of its files (a file system that reorders its writes) is never rolled
// forward: the commit cannot have gone past the old archive, which is kept,
// and the user is told that the last save was lost.
bool Settle(const std::string& folder, const DB_SaveLog& log, const UT_String& journal, DB_ChangedFolders& changed)
{
    const auto& entries = log.GetEntries();
    DB_FileOps& ops = DB_GetFileOps();
    if (!entries.empty() && entries.front().operation == DB_SaveLog::kNewFile &&
        ops.Exists(entries.front().first.str()) && ops.Exists(entries.front().second.str()))
        return RollBack(folder, log, journal);
    if (log.NamesCompleteFiles())
        return CommitJournal(folder, log, journal, changed);
    if (!OldArchiveStands(log) || !RollBack(folder, log, journal))
        return false;
    DB_RunCriticalAlert(UT_String(), DB_LocalizedMessage("DB_SAVE_NOT_COMPLETED", journal),
                        UT_String::Localized("OKButton"));
    return true;
}

// Reads and settles the journal an interrupted save left, if any. False when
// it cannot be read, reaches outside the folder, or cannot be settled.
bool SettleLeftOver(const std::string& folder, DB_ChangedFolders& changed)
{
    const UT_String journal = Join(folder, kJournalName);
    if (!DB_GetFileOps().Exists(journal.str()))
        return true;
    DB_SaveLog log;
    if (!log.Read(journal) || !log.IsConfinedTo(UT_String(std::string_view{folder})))
        return false;
    return Settle(folder, log, journal, changed);
}

bool IsArchiveName(const std::string& name)
{
    return name.front() != '.' && HasSuffix(name, std::string(".") + kArchiveExtension);
}

bool IsSceneFolderName(const std::string& name)
{
    const std::string prefix = "Scene-";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

// The ".new" drawing and bitmap files that a save stopped before its journal
// left in the scene folders: no journal names them any more (the save that
// just ended settled every one), and nothing else writes such names there.
void RemoveSceneLitter(const std::string& folder)
{
    namespace fs = std::filesystem;
    DB_FileOps& ops = DB_GetFileOps();
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsSceneFolderName(name) || it->is_symlink() || !it->is_directory())
            continue;
        for (const auto& [subfolder, extension] : {std::pair<const char*, const char*>{"Drawing", ".zvd.new"},
                                                   std::pair<const char*, const char*>{"Bitmap", ".tga.new"}}) {
            const std::string files = folder + "/" + name + "/" + subfolder;
            for (const std::string& file : ops.ListPlainFiles(files)) {
                if (HasSuffix(file, extension))
                    ops.Remove(files + "/" + file);
            }
        }
    }
}

// Only what saves leave behind: archives under earlier project names, the
// ".new" files of archives, journals and drawings of failed saves.
// Everything else in the folder is the user's.
void RemoveStaleFiles(const std::string& folder, const std::string& archiveName)
{
    DB_FileOps& ops = DB_GetFileOps();
    const std::string newArchive = std::string(".") + kArchiveExtension + ".new";
    for (const std::string& name : ops.ListPlainFiles(folder)) {
        const bool stale = (IsArchiveName(name) && name != archiveName) || HasSuffix(name, newArchive) ||
                           name == std::string(kJournalName) + ".new";
        if (stale)
            ops.Remove(folder + "/" + name);
    }
    RemoveSceneLitter(folder);
}

// A save that stopped before its journal was stored leaves ".new" files
// that nothing refers to (a half-written one, on a full disk): they go at
// once. Once the journal is on disk they belong to it.
void DropUnjournalledFiles(const std::string& folder, const DB_SaveLog& log)
{
    if (!DB_GetFileOps().Exists(Join(folder, kJournalName).str()))
        log.Rollback();
}

void ShowSaveError(const UT_String& message)
{
    DB_RunCriticalAlert(UT_String(), DB_LocalizedMessage("DBM_SaveAnimationSetErr", message),
                        UT_String::Localized("OKButton"));
}

// Steps 3 to 5 of a save: the files, the journal, the commit. False when
// the save failed; the error list says why.
bool WriteAndCommit(const std::string& folder, DB_ProjectSet& set, DB_SaveLog& log, DB_ErrorList& errors,
                    const UT_String& archivePath, DB_ChangedFolders& changed)
{
    const UT_String newArchive = DB_BeginNewFile(archivePath);
    CAnimationSetFileIO().Save(newArchive, &set.GetStoredObject());
    if (!errors.IsEmpty())
        return false;
    // Archives under earlier project names go with the commit, so that no
    // moment leaves an old archive beside the new drawings.
    const std::string archiveName = FileUtils_GetLastPathComponent(archivePath.str(), true);
    for (const std::string& name : DB_GetFileOps().ListPlainFiles(folder)) {
        if (name != archiveName && IsArchiveName(name))
            log.AddRemoveFile(Join(folder, name));
    }

    const UT_String top(std::string_view{folder});
    const UT_String journal = Join(folder, kJournalName);
    // The new files, and their names, must be on disk before a journal that
    // points at them: the project folder's too (the archive's new file, new
    // scene folders), since a file system may put the journal's name there
    // on disk before the names made earlier.
    UT_String unflushed;
    if (!log.SyncNewFiles(&unflushed)) {
        errors.Add(DB_LocalizedMessage("DB_UNABLE_TO_FLUSH_FILE", unflushed));
        return false;
    }
    if (!changed.FlushChanged()) {
        errors.Add(DB_LocalizedMessage("DB_UNABLE_TO_FLUSH_FILE", top));
        return false;
    }
    if (!log.Write(journal)) {
        errors.Add(DB_LocalizedMessage("DB_UNABLE_TO_WRITE_FILE", journal));
        return false;
    }
    bool removed = false;
    if (!log.Commit(&removed)) {
        if (errors.CommitCheckFailed() || !removed) {
            // Nothing was removed: undo, and leave the old project as it was.
            if (!RollBack(folder, log, journal))
                errors.Add(DB_LocalizedMessage("DB_UNABLE_TO_REMOVE_FILE", journal));
        }
        // Otherwise some old files are gone: the journal stays so that the
        // next open or save finishes the commit.
        if (errors.IsEmpty())
            errors.Add(DB_LocalizedMessage("DB_UNABLE_TO_FLUSH_FILE", top));
        return false;
    }
    if (!log.RenameNewFiles() || !changed.FlushChanged()) {
        if (errors.IsEmpty())
            errors.Add(DB_LocalizedMessage("DB_UNABLE_TO_FLUSH_FILE", top));
        return false;
    }
    if (!DropJournal(folder, journal)) {
        if (errors.IsEmpty())
            errors.Add(DB_LocalizedMessage("DB_UNABLE_TO_REMOVE_FILE", journal));
        return false;
    }
    return true;
}

} // namespace

int DB_SaveProject(const UT_String& folderPath, DB_ProjectSet& set)
{
    const std::string folder = WithoutTrailingSlash(folderPath.str());
    DB_ChangedFolders changed;
    DB_FileOps& ops = DB_GetFileOps();
    if (!ops.IsDirectory(folder) && !ops.CreateFolder(folder)) {
        DB_RunCriticalAlert(UT_String(), UT_String::Localized("DBM_UnableCreateDir"),
                            UT_String::Localized("OKButton"));
        return 0;
    }

    const UT_String archiveName = set.GetName() + "." + kArchiveExtension;
    const UT_String archivePath = Join(folder, archiveName.str());
    bool saved = false;
    {
        DB_ErrorList errors;
        DB_SaveLog log;
        Publication publication(log, &errors);
        try {
            // A journal left by an earlier save is settled first, so that
            // this save starts from one whole project.
            if (!SettleLeftOver(folder, changed))
                errors.Add(DB_LocalizedMessage("DB_UNABLE_TO_RECOVER_SAVE", Join(folder, kJournalName)));
            else
                saved = WriteAndCommit(folder, set, log, errors, archivePath, changed);
        } catch (const DB_Exception& error) {
            DropUnjournalledFiles(folder, log);
            ShowSaveError(error.GetMessage());
            errors.Add(error);
            saved = false;
        } catch (const CFileException& error) {
            DropUnjournalledFiles(folder, log);
            // Which file, and why: a full disk names the file it could not
            // finish.
            const UT_String message =
                error.GetFileName() ? DB_LocalizedMessage("DB_CANNOT_WRITE_FILE", UT_String(error.GetFileName()),
                                                          UT_String(error.what()))
                                    : UT_String(error.what());
            ShowSaveError(message);
            errors.Add(message);
            saved = false;
        }
        if (!errors.IsEmpty()) {
            errors.Show(UT_String::Localized("DB_ERROR_WHILE_SAVING"));
            saved = false;
        }
        if (saved)
            set.MarkSaved(true);
    }
    if (saved)
        RemoveStaleFiles(folder, archiveName.str());
    return saved ? 1 : 0;
}

int DB_LoadProject(const UT_String& folderPath, DB_ProjectSet& set)
{
    if (folderPath.IsEmpty())
        return 0;
    const std::string folder = WithoutTrailingSlash(folderPath.str());
    set.SetProjectPath(folderPath);

    DB_ChangedFolders changed;
    DB_SaveLog log;
    Publication publication(log, nullptr);
    if (!SettleLeftOver(folder, changed))
        return 0;

    // Looked for once the folder is settled: a finished commit may just have
    // put the archive in place.
    std::string archivePath =
        Join(folder, FileUtils_GetLastPathComponent(folder, false) + "." + kArchiveExtension).str();
    if (!DB_GetFileOps().Exists(archivePath)) {
        if (const auto found = FileUtils_FindNewestFile(folder, kArchiveExtension))
            archivePath = *found;
    }
    const UT_String archive(std::string_view{archivePath});
    CAnimationSetFileIO().Load(archive, &set.GetStoredObject());
    set.SetName(UT_String(std::string_view(FileUtils_GetLastPathComponent(archivePath, false))));
    return 1;
}
