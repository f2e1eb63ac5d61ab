#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Payload/DD_OwnedEntries.h"

#include <cstdint>

class DD_DragLevel;

// The dragged levels of one drag, one per level descriptor, in the order of
// the descriptor list. Anything but a dragged level read in an entry's place
// is dropped and the entry is null.
class DD_DragLevelList : public CPersistentObjBase {
public:
    DD_DragLevelList() = default;
    ~DD_DragLevelList() override = default;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override { m_entries.Save(archive); }

    virtual void Add(DD_DragLevel* level, bool owns);
    virtual int32_t GetCount() const { return m_entries.GetCount(); }
    virtual DD_DragLevel* GetAt(int32_t index) const;
    virtual DD_DragLevel* SetOwned(int32_t index, bool owns);

private:
    DD_OwnedEntries m_entries;
};
