#include "Commands/UT_StreamCommand.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"
#include "Files/CMemFile.h"

namespace {

constexpr int32_t kSnapshotGrowthStep = 1024;
// What a snapshot command keeps besides its bytes.
constexpr uint32_t kSnapshotOverhead = 32;

} // namespace

UT_StreamCommand::UT_StreamCommand() : UT_StreamCommand(nullptr) {}

UT_StreamCommand::UT_StreamCommand(void* context)
    : m_snapshot(std::make_unique<CMemFile>(kSnapshotGrowthStep)), m_context(context)
{
}

UT_StreamCommand::~UT_StreamCommand() = default;

uint32_t UT_StreamCommand::GetMemoryCost() const { return m_snapshot->GetLength() + kSnapshotOverhead; }

// One archive over the snapshot per pass. The snapshot stays the command's
// whatever happens: the archive gives it up even when the pass throws.
template <class Body> void UT_StreamCommand::Pass(Body&& body)
{
    DB_Archive archive(m_snapshot.get(), DB_Archive::kModeTransfer);
    struct Detach {
        DB_Archive& archive;
        ~Detach() { archive.DetachFile(); }
    } detach{archive};
    archive.SetContext(m_context);
    body(archive);
    m_snapshot->SeekToBegin();
}

void UT_StreamCommand::StoreObject(const CPersistentObjBase& object)
{
    Pass([&](DB_Archive& archive) { archive.WriteObject(&object); });
}

std::unique_ptr<CPersistentObjBase> UT_StreamCommand::RestoreNewObject()
{
    std::unique_ptr<CPersistentObjBase> object;
    Pass([&](DB_Archive& archive) { object.reset(archive.ReadNewObject()); });
    return object;
}

void UT_StreamCommand::StreamSnapshot(const std::function<void(DB_Archive&)>& body) { Pass(body); }

bool UT_StreamCommand::RestoreObject(CPersistentObjBase& object)
{
    Pass([&](DB_Archive& archive) { archive.ReadObject(&object); });
    return true;
}
