#include "Storage/DB_ChangedFolders.h"

#include "Storage/DB_SaveLog.h"

#include <vector>

namespace {

std::string ParentFolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// The operations in use until now (a test's, or the disk's) do the work.
DB_ChangedFolders::DB_ChangedFolders()
    : m_previous(DB_SetFileOps(nullptr)), m_ops(m_previous ? *m_previous : DB_DiskFileOps())
{
    DB_SetFileOps(this);
}

DB_ChangedFolders::~DB_ChangedFolders() { DB_SetFileOps(m_previous); }

void DB_ChangedFolders::Changed(const std::string& path) { m_changed.insert(ParentFolderOf(path)); }

bool DB_ChangedFolders::FlushChanged()
{
    // A folder sorts before everything inside it: backwards, contents come
    // before the folder that holds them (the order of a flush one by one).
    std::vector<std::string> folders;
    for (auto folder = m_changed.rbegin(); folder != m_changed.rend(); ++folder)
        if (m_ops.IsDirectory(*folder))
            folders.push_back(*folder);
    if (!folders.empty() && !m_ops.SyncFolders(folders, nullptr))
        return false;
    m_changed.clear();
    return true;
}

bool DB_ChangedFolders::Exists(const std::string& path) { return m_ops.Exists(path); }
bool DB_ChangedFolders::IsDirectory(const std::string& path) { return m_ops.IsDirectory(path); }
bool DB_ChangedFolders::IsWritable(const std::string& path) { return m_ops.IsWritable(path); }

bool DB_ChangedFolders::IsRecursivelyDeletable(const std::string& path, std::string* failing)
{
    return m_ops.IsRecursivelyDeletable(path, failing);
}

std::optional<std::string> DB_ChangedFolders::ReadFile(const std::string& path, std::size_t limit)
{
    return m_ops.ReadFile(path, limit);
}

std::vector<std::string> DB_ChangedFolders::ListPlainFiles(const std::string& folder)
{
    return m_ops.ListPlainFiles(folder);
}

bool DB_ChangedFolders::CreateFolder(const std::string& path)
{
    if (!m_ops.Exists(path))
        Changed(path);
    return m_ops.CreateFolder(path);
}

bool DB_ChangedFolders::WriteFile(const std::string& path, std::string_view bytes)
{
    // Rewriting a file in place changes no folder entry. A journal's new
    // file is taken as new without asking the disk: at worst its folder is
    // flushed once more.
    DB_SaveLog* log = DB_GetCurrentSaveLog();
    if ((log && log->RecordsNewFile(path)) || !m_ops.Exists(path))
        Changed(path);
    if (!m_ops.WriteFile(path, bytes))
        return false;
    if (log)
        log->NoteWritten(path, bytes);
    return true;
}

bool DB_ChangedFolders::SyncFile(const std::string& path) { return m_ops.SyncFile(path); }

bool DB_ChangedFolders::SyncFiles(const std::vector<std::string>& paths, std::string* failing)
{
    return m_ops.SyncFiles(paths, failing);
}

bool DB_ChangedFolders::SyncFolders(const std::vector<std::string>& paths, std::string* failing)
{
    if (!m_ops.SyncFolders(paths, failing))
        return false;
    for (const std::string& path : paths)
        m_changed.erase(path);
    return true;
}

bool DB_ChangedFolders::SyncFolder(const std::string& path)
{
    if (!m_ops.SyncFolder(path))
        return false;
    m_changed.erase(path);
    return true;
}

bool DB_ChangedFolders::Move(const std::string& from, const std::string& to)
{
    Changed(from);
    Changed(to);
    return m_ops.Move(from, to);
}

bool DB_ChangedFolders::Replace(const std::string& from, const std::string& to)
{
    Changed(from);
    Changed(to);
    return m_ops.Replace(from, to);
}

bool DB_ChangedFolders::Remove(const std::string& path)
{
    if (m_ops.Exists(path))
        Changed(path);
    return m_ops.Remove(path);
}
