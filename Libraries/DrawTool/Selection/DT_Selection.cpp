#include "Selection/DT_Selection.h"

#include "Archive/DB_Archive.h"
#include "Files/CMemFile.h"

namespace {

// An archive over the remembered file that never takes it: the archive
// deletes a file still attached when it goes, also when a read throws.
struct DT_SelectionCacheArchive {
    explicit DT_SelectionCacheArchive(CMemFile* file) : archive(file, DB_Archive::kModeTransfer) {}
    ~DT_SelectionCacheArchive() { archive.DetachFile(); }
    DB_Archive archive;
};

} // namespace

DT_Selection::DT_Selection() = default;

DT_Selection::~DT_Selection() = default;

bool DT_Selection::Save(DB_Archive& archive) { return m_selection.Save(archive); }

bool DT_Selection::Load(DT_ToolContext* context, DB_Archive& archive) { return m_selection.Load(context, archive); }

void DT_Selection::CacheForClipboard()
{
    m_cache.reset();
    if (m_selection.IsEmpty())
        return;
    auto file = std::make_unique<CMemFile>(1024);
    {
        DT_SelectionCacheArchive cache(file.get());
        Save(cache.archive);
    }
    file->SeekToBegin();
    m_cache = std::move(file);
}

void DT_Selection::RestoreFromCache(DT_ToolContext* context)
{
    if (!m_cache)
        return;
    try {
        DT_SelectionCacheArchive cache(m_cache.get());
        Load(context, cache.archive);
    } catch (...) {
        m_cache->SeekToBegin();
        throw;
    }
    m_cache->SeekToBegin();
}

void DT_Selection::DropCache() { m_cache.reset(); }
