#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Payload/DD_OwnedEntries.h"

#include <cstdint>

// The dragged cells of one run of frames, in frame order; a null entry
// stands for an empty cell. Each entry is deleted with the sequence when it
// was added as owned.
class DD_DragSequence : public CPersistentObjBase {
public:
    DD_DragSequence() = default;
    ~DD_DragSequence() override = default;
    DD_DragSequence(const DD_DragSequence&) = delete;
    DD_DragSequence& operator=(const DD_DragSequence&) = delete;

    // Count, then per entry an absent flag and the tagged entry. Entries read
    // are owned and appended after any already there.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // Owned only when `owns` and the entry is not null.
    virtual void Add(CPersistentObjBase* entry, bool owns);
    virtual int32_t GetCount() const { return m_entries.GetCount(); }
    // The index must be below GetCount.
    virtual CPersistentObjBase* GetAt(int32_t index) const { return m_entries.GetAt(index); }
    // Returns the entry; clearing the flag hands it to the caller.
    virtual CPersistentObjBase* SetOwned(int32_t index, bool owns);

private:
    DD_OwnedEntries m_entries;
};
