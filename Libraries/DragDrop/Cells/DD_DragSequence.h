#pragma once

#include "Archive/CPersistentObjBase.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The dragged cells of one run of frames, in frame order; a null entry
// stands for an empty cell. Each entry is deleted with the sequence when it
// was added as owned.
class DD_DragSequence : public CPersistentObjBase {
public:
    DD_DragSequence() = default;
    ~DD_DragSequence() override;
    DD_DragSequence(const DD_DragSequence&) = delete;
    DD_DragSequence& operator=(const DD_DragSequence&) = delete;

    // Count, then per entry an absent flag and the tagged entry. Entries read
    // are owned and appended after any already there.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // Owned only when `owns` and the entry is not null.
    virtual void Add(CPersistentObjBase* entry, bool owns);
    virtual int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    // The index must be below GetCount.
    virtual CPersistentObjBase* GetAt(int32_t index) const { return m_entries[static_cast<size_t>(index)]; }
    // Returns the entry; clearing the flag hands it to the caller.
    virtual CPersistentObjBase* SetOwned(int32_t index, bool owns);

private:
    std::vector<CPersistentObjBase*> m_entries;
    std::vector<bool> m_owned;
};
