#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Payload/DD_OwnedEntries.h"

#include <cstdint>

// The data of a file or template drag: level lists and dragged files, found
// by their dynamic type, parallel to the drag's descriptor list.
class DD_DragObjectDataList : public CPersistentObjBase {
public:
    DD_DragObjectDataList() = default;
    ~DD_DragObjectDataList() override = default;

    void Load(DB_Archive& archive) override { m_entries.Load(archive); }
    void Save(DB_Archive& archive) const override { m_entries.Save(archive); }

    // Owned only when `owns` and the entry is not null.
    virtual void Add(CPersistentObjBase* entry, bool owns) { m_entries.Add(entry, owns && entry); }
    virtual int32_t GetCount() const { return m_entries.GetCount(); }
    virtual CPersistentObjBase* GetAt(int32_t index) const { return m_entries.GetAt(index); }
    // The bit of a null entry stays as it is.
    virtual CPersistentObjBase* SetOwned(int32_t index, bool owns);

private:
    DD_OwnedEntries m_entries;
};
