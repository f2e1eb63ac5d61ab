#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Payload/DD_OwnedEntries.h"

#include <cstdint>

// Everything needed to make one dragged level again: its drag header (a
// store) and one cell payload per run of frames of its descriptor, in run
// order. A payload entry may be null.
class DD_DragLevel : public CPersistentObjBase {
public:
    DD_DragLevel() = default;
    ~DD_DragLevel() override;
    DD_DragLevel(const DD_DragLevel&) = delete;
    DD_DragLevel& operator=(const DD_DragLevel&) = delete;

    // No-head flag, the tagged head, then the entries as a list.
    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    // The old head goes when it was owned.
    void SetHead(CPersistentObjBase* head, bool owns);
    CPersistentObjBase* GetHead() const { return m_head; }
    CPersistentObjBase* DetachHead();

    // Owned only when `owns` and the entry is not null.
    void Add(CPersistentObjBase* entry, bool owns) { m_entries.Add(entry, owns && entry); }
    // How many payloads there are: a drop reads no run past it.
    int32_t GetCount() const { return m_entries.GetCount(); }
    CPersistentObjBase* GetAt(int32_t index) const { return m_entries.GetAt(index); }
    CPersistentObjBase* SetOwned(int32_t index, bool owns);

private:
    DD_OwnedEntries m_entries;
    CPersistentObjBase* m_head = nullptr;
    bool m_ownsHead = false;
};
