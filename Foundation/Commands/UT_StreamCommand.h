#pragma once

#include "Commands/UT_Command.h"

#include <memory>

class CMemFile;
class CPersistentObjBase;

// A command that keeps the state to go back to as an archived snapshot in a
// memory file of its own, so that it holds no pointer into the document.
class UT_StreamCommand : public UT_Command {
public:
    UT_StreamCommand();
    ~UT_StreamCommand() override;

    // The snapshot's length plus a small fixed overhead.
    uint32_t GetMemoryCost() const override;

protected:
    // Replaces the snapshot by the object with its class tag.
    void StoreObject(const CPersistentObjBase& object);
    // A new object read from the snapshot, owned by the caller; null when the
    // snapshot is empty.
    std::unique_ptr<CPersistentObjBase> RestoreNewObject() const;
    // Reads the snapshot into an existing object of the same class.
    void RestoreObject(CPersistentObjBase& object) const;
    uint32_t GetSnapshotLength() const;

private:
    std::unique_ptr<CMemFile> m_snapshot;
};
