#include "Storage/DB_SaveLog.h"

#include "FileUtils/DB_DeleteFolder.h"
#include "Storage/DB_ErrorList.h"
#include "Storage/DB_FileOps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A journal lists a few entries per file of the project; anything far larger
// is not ours.
constexpr std::size_t kMaxJournalBytes = 256u << 20;
// The most a settling open reads back to check one new file.
constexpr uint64_t kMaxNewFileBytes = uint64_t(4) << 30;

DB_SaveLog* gCurrent = nullptr;

const std::string kNewSuffix = ".new";

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void Report(const char* key, const UT_String& first, const UT_String& second = UT_String())
{
    if (DB_ErrorList* errors = DB_GetCurrentErrorList())
        errors->Add(DB_LocalizedMessage(key, first, second));
}

// DB_DeleteFolder's rules, through the save's file operations so that a test
// can fail the removal; reported through the same hook.
int RemoveRecordedFolder(const UT_String& path)
{
    DB_FileOps& ops = DB_GetFileOps();
    if (!ops.IsDirectory(path.str()) || ops.Remove(path.str()))
        return 1;
    if (const DB_FileErrorReporter reporter = DB_GetFileErrorReporter())
        reporter(ops.IsWritable(path.str()) ? "DB_UNABLE_TO_REMOVE_FOLDER" : "DB_FILE_IS_READ_ONLY", path);
    return 0;
}

std::string Relative(const std::string& path, const std::string& folder)
{
    const std::string prefix = folder == "/" ? folder : folder + "/";
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0)
        return path.substr(prefix.size());
    return path;
}

std::string Resolved(const std::string& path, const std::string& folder)
{
    if (path.empty() || path.front() == '/')
        return path;
    return folder + "/" + path;
}

// Strictly below `root` (a canonical folder) once links and dot components
// are resolved.
bool IsInside(const std::string& path, const fs::path& root)
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return false;
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(fs::path(path), error);
    if (error)
        return false;
    auto r = root.begin();
    auto p = resolved.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == resolved.end() || *p != *r)
            return false;
    }
    return p != resolved.end() && !p->empty();
}

// FNV-1a: stable across builds and versions, since a journal written by one
// may be settled by another.
uint64_t SaveLogDigest(std::string_view bytes)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string SaveLogOperationLine(const DB_SaveLog::Entry& entry)
{
    std::string line = std::to_string(entry.operation);
    if (entry.operation == DB_SaveLog::kNewFile && entry.hasDigest) {
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(entry.digest));
        line += ' ' + std::to_string(entry.size) + ' ' + digest;
    }
    return line;
}

// What follows a new file's operation number: its length and its digest
// (16 hexadecimal digits), when they have exactly that form.
void SaveLogParseDigest(const std::string& rest, DB_SaveLog::Entry& entry)
{
    std::size_t at = 0;
    const auto field = [&rest, &at](const char* allowed, std::size_t most) {
        if (at >= rest.size() || rest[at] != ' ')
            return std::string();
        const std::size_t begin = at + 1;
        const std::size_t end = std::min(rest.find_first_not_of(allowed, begin), rest.size());
        if (end == begin || end - begin > most)
            return std::string();
        at = end;
        return rest.substr(begin, end - begin);
    };
    const std::string size = field("0123456789", 19);
    const std::string digest = size.empty() ? std::string() : field("0123456789abcdef", 16);
    if (digest.size() != 16 || at != rest.size())
        return;
    entry.hasDigest = true;
    entry.size = std::strtoull(size.c_str(), nullptr, 10);
    entry.digest = std::strtoull(digest.c_str(), nullptr, 16);
}

// An operation line: its number as the C library reads it, which ignores
// what follows; for a new file, what follows may be its length and digest.
bool SaveLogParseOperation(const std::string& line, DB_SaveLog::Entry& entry)
{
    char* end = nullptr;
    const long value = std::strtol(line.c_str(), &end, 10);
    if (value < DB_SaveLog::kNewFile || value > DB_SaveLog::kRemoveFolder)
        return false;
    entry.operation = static_cast<int32_t>(value);
    if (entry.operation == DB_SaveLog::kNewFile)
        SaveLogParseDigest(std::string(end), entry);
    return true;
}

} // namespace

UT_String DB_SaveLog::AddNewFile(const UT_String& path)
{
    m_entries.push_back({kNewFile, path + kNewSuffix.c_str(), path});
    return m_entries.back().first;
}

void DB_SaveLog::AddRename(const UT_String& from, const UT_String& to) { m_entries.push_back({kRename, from, to}); }

void DB_SaveLog::AddRemoveFile(const UT_String& path) { m_entries.push_back({kRemoveFile, UT_String(), path}); }

void DB_SaveLog::AddRemoveFolder(const UT_String& path) { m_entries.push_back({kRemoveFolder, UT_String(), path}); }

DB_SaveLog::Entry* DB_SaveLog::FindNewFile(const std::string& path)
{
    // A file is written right after its entry is made: look from the end.
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->operation == kNewFile && entry->first.str() == path)
            return &*entry;
    }
    return nullptr;
}

bool DB_SaveLog::RecordsNewFile(const std::string& path) { return FindNewFile(path) != nullptr; }

void DB_SaveLog::NoteWritten(const std::string& path, std::string_view bytes)
{
    if (Entry* entry = FindNewFile(path)) {
        entry->hasDigest = true;
        entry->size = bytes.size();
        entry->digest = SaveLogDigest(bytes);
    }
}

bool DB_SaveLog::HoldsNewBytes(const Entry& entry, const UT_String& path)
{
    DB_FileOps& ops = DB_GetFileOps();
    if (!entry.hasDigest)
        return ops.Exists(path.str());
    if (entry.size >= kMaxNewFileBytes)
        return false;
    const std::optional<std::string> bytes = ops.ReadFile(path.str(), static_cast<std::size_t>(entry.size) + 1);
    return bytes && bytes->size() == entry.size && SaveLogDigest(*bytes) == entry.digest;
}

bool DB_SaveLog::NamesCompleteFiles() const
{
    DB_FileOps& ops = DB_GetFileOps();
    for (const Entry& entry : m_entries) {
        switch (entry.operation) {
        case kNewFile:
            // Until its rename the new bytes are at the ".new" path; after
            // it, at the final one.
            if (!HoldsNewBytes(entry, ops.Exists(entry.first.str()) ? entry.first : entry.second))
                return false;
            break;
        case kRename:
            if (!ops.Exists(entry.first.str()) && !ops.Exists(entry.second.str()))
                return false;
            break;
        default: break;
        }
    }
    return true;
}

int DB_SaveLog::Write(const UT_String& path) const
{
    const std::string target = path.str();
    const std::string folder = FolderOf(target);
    std::string text;
    for (const Entry& entry : m_entries) {
        text += SaveLogOperationLine(entry);
        text += '\n';
        text += Relative(entry.first.str(), folder);
        text += '\n';
        text += Relative(entry.second.str(), folder);
        text += '\n';
    }
    // Written beside it and renamed over it: a journal is never seen half
    // written, and the rename is only made once its bytes are on disk.
    const std::string beside = target + kNewSuffix;
    DB_FileOps& ops = DB_GetFileOps();
    if (!ops.WriteFile(beside, text) || !ops.SyncFile(beside) || !ops.Replace(beside, target)) {
        ops.Remove(beside);
        return 0;
    }
    // A file system may put a folder's entries on disk in any order: an old
    // archive's removal must not get there before the journal.
    return ops.SyncFolder(folder) ? 1 : 0;
}

int DB_SaveLog::Read(const UT_String& path)
{
    const std::optional<std::string> bytes = DB_GetFileOps().ReadFile(path.str(), kMaxJournalBytes);
    if (!bytes)
        return 0;
    const std::string folder = FolderOf(path.str());
    std::istringstream in(*bytes);
    std::string operation, first, second;
    while (std::getline(in, operation)) {
        Entry entry{};
        if (!SaveLogParseOperation(operation, entry))
            return 0;
        if (!std::getline(in, first) || !std::getline(in, second))
            return 0;
        entry.first = UT_String(std::string_view(Resolved(first, folder)));
        entry.second = UT_String(std::string_view(Resolved(second, folder)));
        m_entries.push_back(std::move(entry));
    }
    return 1;
}

bool DB_SaveLog::IsConfinedTo(const UT_String& folder) const
{
    std::error_code error;
    const fs::path root = fs::canonical(fs::path(folder.str()), error);
    if (error)
        return false;
    for (const Entry& entry : m_entries) {
        const std::string& first = entry.first.str();
        const std::string& second = entry.second.str();
        if (!IsInside(second, root))
            return false;
        switch (entry.operation) {
        case kNewFile:
            if (first != second + kNewSuffix || !IsInside(first, root))
                return false;
            break;
        case kRename:
            if (!IsInside(first, root))
                return false;
            break;
        case kRemoveFile:
        case kRemoveFolder:
            if (!first.empty())
                return false;
            break;
        default: return false;
        }
    }
    return true;
}

int DB_SaveLog::CanCommit() const { return CheckRemovals(nullptr); }

int DB_SaveLog::CheckRemovals(std::vector<bool>* oldFiles) const
{
    DB_FileOps& ops = DB_GetFileOps();
    if (oldFiles)
        oldFiles->assign(m_entries.size(), false);
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        const bool removesOld =
            (entry.operation == kNewFile || entry.operation == kRemoveFile) && ops.Exists(entry.second.str());
        if ((removesOld || entry.operation == kRemoveFolder) && !DB_CanRemoveFile(entry.second))
            return 0;
        if (oldFiles)
            (*oldFiles)[index] = removesOld;
    }
    return 1;
}

int DB_SaveLog::Commit(bool* changed) const
{
    if (changed)
        *changed = false;
    // Which old files the check found: a file that was not there then has
    // nothing to remove, and is not asked for again.
    std::vector<bool> oldFiles;
    if (!CheckRemovals(&oldFiles))
        return 0;
    DB_FileOps& ops = DB_GetFileOps();
    // A recorded removal never takes a file this save puts in place (an old
    // file replaced by a new one goes with its new-file entry): a commit
    // resumed after its renames must not remove what they brought.
    std::vector<std::string> written;
    for (const Entry& entry : m_entries) {
        if (entry.operation == kNewFile || entry.operation == kRename)
            written.push_back(entry.second.str());
    }
    const auto holdsWritten = [&written](const std::string& path) {
        for (const std::string& target : written) {
            if (target == path || (target.size() > path.size() && target.compare(0, path.size(), path) == 0 &&
                                   target[path.size()] == '/'))
                return true;
        }
        return false;
    };
    // The project archive is recorded first and so removed first: while its
    // old file stands, an interrupted commit is known not to have begun. A
    // commit whose first removal fails therefore stops there. The archive's
    // folder is flushed before any other removal: a file system may put one
    // folder's entries on disk before another's, and an old archive that
    // came back after a power cut beside drawings already gone would be
    // taken for an untouched project. (A renamed project's archive has no
    // old file under its new name: nothing to flush then.)
    bool removed = false;
    int result = 1;
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const Entry& entry = m_entries[index];
        if (index == 1 && removed && !ops.SyncFolder(FolderOf(m_entries.front().second.str())))
            return 0;
        if ((entry.operation == kRemoveFile || entry.operation == kRemoveFolder) && holdsWritten(entry.second.str()))
            continue;
        bool attempted = false, ok = true;
        switch (entry.operation) {
        case kNewFile:
            // Once its new file is renamed in, the final path holds the new
            // bytes: a commit resumed after an interruption must keep them.
            attempted = oldFiles[index] && ops.Exists(entry.second.str()) && ops.Exists(entry.first.str());
            ok = !attempted || DB_DeleteFile(entry.second);
            break;
        case kRemoveFile:
            attempted = oldFiles[index] && ops.Exists(entry.second.str());
            ok = !attempted || DB_DeleteFile(entry.second);
            break;
        case kRemoveFolder:
            attempted = ops.IsDirectory(entry.second.str());
            ok = RemoveRecordedFolder(entry.second);
            break;
        default: break;
        }
        if (!ok) {
            result = 0;
            if (!removed)
                return 0;
        }
        if (attempted && ok) {
            removed = true;
            if (changed)
                *changed = true;
        }
    }
    if (m_entries.size() == 1 && !ops.SyncFolder(FolderOf(m_entries.front().second.str())))
        return 0;
    return result;
}

int DB_SaveLog::RenameNewFiles() const
{
    int result = 1;
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        // A source that is gone counts as moved (DB_MoveFile).
        if ((entry->operation == kNewFile || entry->operation == kRename) && !DB_MoveFile(entry->first, entry->second))
            result = 0;
    }
    return result;
}

int DB_SaveLog::Rollback() const
{
    DB_FileOps& ops = DB_GetFileOps();
    int result = 1;
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->operation == kNewFile && ops.Exists(entry->first.str()) && !DB_DeleteFile(entry->first))
            result = 0;
    }
    return result;
}

bool DB_SaveLog::SyncNewFiles(UT_String* failing) const
{
    DB_FileOps& ops = DB_GetFileOps();
    std::vector<std::string> written;
    for (const Entry& entry : m_entries) {
        // A file whose bytes were noted was written by this save and is there.
        if (entry.operation == kNewFile && (entry.hasDigest || ops.Exists(entry.first.str())))
            written.push_back(entry.first.str());
    }
    if (written.empty())
        return true;
    std::string unflushed;
    if (ops.SyncFiles(written, &unflushed))
        return true;
    if (failing)
        *failing = UT_String(std::string_view(unflushed));
    return false;
}

DB_SaveLog* DB_GetCurrentSaveLog() { return gCurrent; }

void DB_SetCurrentSaveLog(DB_SaveLog* log) { gCurrent = log; }

void DB_RenameFile(const UT_String& from, const UT_String& to)
{
    if (gCurrent)
        gCurrent->AddRename(from, to);
}

void DB_RemoveFolder(const UT_String& path)
{
    if (gCurrent)
        gCurrent->AddRemoveFolder(path);
}

int DB_CommitSave()
{
    if (!gCurrent)
        return 0;
    return gCurrent->Commit() && gCurrent->RenameNewFiles();
}

int DB_RollbackSave() { return gCurrent ? gCurrent->Rollback() : 0; }

int DB_DeleteFile(const UT_String& path)
{
    DB_FileOps& ops = DB_GetFileOps();
    if (!ops.Exists(path.str()) || ops.Remove(path.str()))
        return 1;
    Report(ops.IsWritable(path.str()) ? "DB_UNABLE_TO_REMOVE_FILE" : "DB_FILE_IS_READ_ONLY", path);
    return 0;
}

int DB_MoveFile(const UT_String& from, const UT_String& to)
{
    // Tried first: a move of a missing file changes nothing, and a save moves
    // every one of its files.
    DB_FileOps& ops = DB_GetFileOps();
    if (ops.Move(from.str(), to.str()) || !ops.Exists(from.str()))
        return 1;
    Report("DB_UNABLE_TO_RENAME_FILE", from, to);
    return 0;
}

int DB_CanRemoveFile(const UT_String& path)
{
    std::string failing;
    if (DB_GetFileOps().IsRecursivelyDeletable(path.str(), &failing))
        return 1;
    if (DB_ErrorList* errors = DB_GetCurrentErrorList()) {
        errors->Add(DB_LocalizedMessage("DB_UNABLE_TO_REMOVE_FILE",
                                        UT_String(std::string_view(failing.empty() ? path.str() : failing))));
        errors->SetCommitCheckFailed();
    }
    return 0;
}
