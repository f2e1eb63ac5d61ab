#include "Commands/UT_StreamCommand.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"
#include "Files/CMemFile.h"

#include <fcntl.h>

namespace {

constexpr uint32_t kSnapshotOverhead = 32;

// An archive over a file the command keeps: it must not close or delete it.
class BorrowedArchive : public DB_Archive {
public:
    explicit BorrowedArchive(CMemFile& file) : DB_Archive(&file, kModeTransfer) {}
    ~BorrowedArchive() { DetachFile(); }
};

}

UT_StreamCommand::UT_StreamCommand() : m_snapshot(std::make_unique<CMemFile>()) {}

UT_StreamCommand::~UT_StreamCommand() = default;

uint32_t UT_StreamCommand::GetMemoryCost() const { return GetSnapshotLength() + kSnapshotOverhead; }

uint32_t UT_StreamCommand::GetSnapshotLength() const { return m_snapshot->GetLength(); }

void UT_StreamCommand::StoreObject(const CPersistentObjBase& object)
{
    if (m_snapshot->IsOpen())
        m_snapshot->Close();
    m_snapshot->Open(O_RDWR | O_TRUNC);
    {
        BorrowedArchive archive(*m_snapshot);
        archive.WriteObject(&object);
    }
    // The file grows in steps; the snapshot is exactly what was written.
    m_snapshot->SetLength(m_snapshot->GetPosition());
    m_snapshot->Seek(0, CFile::kBegin);
}

std::unique_ptr<CPersistentObjBase> UT_StreamCommand::RestoreNewObject() const
{
    if (GetSnapshotLength() == 0)
        return nullptr;
    m_snapshot->Seek(0, CFile::kBegin);
    std::unique_ptr<CPersistentObjBase> object;
    {
        BorrowedArchive archive(*m_snapshot);
        object.reset(archive.ReadNewObject());
    }
    m_snapshot->Seek(0, CFile::kBegin);
    return object;
}

void UT_StreamCommand::RestoreObject(CPersistentObjBase& object) const
{
    m_snapshot->Seek(0, CFile::kBegin);
    {
        BorrowedArchive archive(*m_snapshot);
        archive.ReadObject(&object);
    }
    m_snapshot->Seek(0, CFile::kBegin);
}
