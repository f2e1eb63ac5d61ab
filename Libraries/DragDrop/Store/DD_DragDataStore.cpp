/*
 * Wraps a memory file in its own transfer-mode archive. In an outer archive the store is saved as
 * a length and then the raw bytes. Load builds a fresh file and archive from those bytes, and
 * copies the outer archive's version so objects read through the store are read by the same rules.
 * DetachData hands the current bytes over and starts again with an empty file.
 */
#include "Store/DD_DragDataStore.h"

#include "Archive/DB_Archive.h"

#include <vector>

namespace {

std::unique_ptr<DB_Archive> NewTransferArchive(CMemFile* file)
{
    return std::make_unique<DB_Archive>(file, DB_Archive::kModeTransfer);
}

} // namespace

DD_DragDataStore::DD_DragDataStore() : m_archive(NewTransferArchive(new CMemFile(150))) {}

DD_DragDataStore::DD_DragDataStore(uint8_t* bytes, uint32_t size)
{
    // The caller's buffer is freed here even when it is null or size is 0, which leaves the file
    // empty.
    auto* file = new CMemFile(0);
    if (bytes && size > 0)
        file->SetBytes(bytes, size, 0);
    delete[] bytes;
    m_archive = NewTransferArchive(file);
}

// Opening the file for writing takes the private copy.
DD_DragDataStore::DD_DragDataStore(CMemFile::DataRef data)
    : m_archive(NewTransferArchive(new CMemFile(std::move(data), 0)))
{
}

DD_DragDataStore::~DD_DragDataStore() = default;

void DD_DragDataStore::Load(DB_Archive& archive)
{
    uint32_t size = 0;
    archive >> size;
    // The size is checked against the bytes left before the vector is allocated, so a huge length
    // from outside is refused rather than allocated.
    archive.CheckCount(size, 1);
    std::vector<uint8_t> bytes(size);
    if (size > 0)
        archive.ReadBytes(bytes.data(), size);
    auto* file = new CMemFile(0);
    if (size > 0)
        file->SetBytes(bytes.data(), size, 0);
    // The old archive and its content are replaced; references from GetData or GetArchive taken
    // earlier no longer apply.
    m_archive = NewTransferArchive(file);
    m_archive->SetVersion(archive.GetVersion());
}

void DD_DragDataStore::Save(DB_Archive& archive) const
{
    const uint32_t size = GetSize();
    archive << size;
    // An empty store writes only its zero size, which Load reads back as an empty file.
    if (size == 0)
        return;
    std::vector<uint8_t> bytes(size);
    static_cast<const CMemFile*>(m_archive->GetFile())->GetBytes(bytes.data(), size, 0);
    archive.WriteBytes(bytes.data(), size);
    // The inner archive takes the outer archive's version, just as Load does.
    m_archive->SetVersion(archive.GetVersion());
}

void DD_DragDataStore::Rewind() { m_archive->Rewind(); }

uint32_t DD_DragDataStore::GetSize() const { return m_archive->GetFile()->GetLength(); }

const CMemFile::DataRef& DD_DragDataStore::GetData() const
{
    return static_cast<const CMemFile*>(m_archive->GetFile())->GetData();
}

CMemFile::DataRef DD_DragDataStore::DetachData()
{
    // The handle is copied before m_archive is replaced, because the reference GetData returns
    // belongs to the old file.
    CMemFile::DataRef data = GetData();
    m_archive = NewTransferArchive(new CMemFile(150));
    return data;
}
