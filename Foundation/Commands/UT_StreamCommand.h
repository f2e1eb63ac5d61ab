#pragma once

#include "Commands/UT_Command.h"

#include <functional>
#include <memory>

class CMemFile;
class DB_Archive;
class CPersistentObjBase;

// An edit whose undo puts back an archived copy of an object. Each snapshot
// command keeps its snapshot in memory and defines Execute itself.
class UT_StreamCommand : public UT_Command {
public:
    UT_StreamCommand();
    // `context` is handed to the archive while the snapshot is written or
    // read, so that objects read back can find the document they belong to.
    explicit UT_StreamCommand(void* context);
    ~UT_StreamCommand() override;

    // The snapshot's length plus 32.
    uint32_t GetMemoryCost() const override;

    // Writes the object, tagged with its class, into the snapshot.
    void StoreObject(const CPersistentObjBase& object);
    // A new object of the class recorded in the snapshot, loaded from it.
    std::unique_ptr<CPersistentObjBase> RestoreNewObject();
    // Loads the snapshot into an existing object of the recorded class; a
    // different class fails with the archive's unexpected-data exception.
    bool RestoreObject(CPersistentObjBase& object);

protected:
    const CMemFile& GetSnapshot() const { return *m_snapshot; }
    // One archive pass of the command's own over the snapshot, for snapshots
    // that hold more than one tagged object; rewound afterwards.
    void StreamSnapshot(const std::function<void(DB_Archive&)>& body);

private:
    template <class Body> void Pass(Body&& body);

    std::unique_ptr<CMemFile> m_snapshot;
    void* m_context = nullptr;
};
