/*
 * Stores only dragged levels. Load's filter turns anything else into a null entry, so GetAt can
 * cast straight down.
 */
#include "Payload/DD_DragLevelList.h"

#include "Payload/DD_DragLevel.h"

void DD_DragLevelList::Load(DB_Archive& archive)
{
    // A dynamic_cast failure makes the filter refuse the object, which is deleted.
    m_entries.Load(archive, [](const CPersistentObjBase& entry) { return dynamic_cast<const DD_DragLevel*>(&entry); });
}

void DD_DragLevelList::Add(DD_DragLevel* level, bool owns) { m_entries.Add(level, owns && level); }

DD_DragLevel* DD_DragLevelList::GetAt(int32_t index) const
{
    // The static_cast holds because Add and Load only store DD_DragLevel pointers or nulls.
    return static_cast<DD_DragLevel*>(m_entries.GetAt(index));
}

DD_DragLevel* DD_DragLevelList::SetOwned(int32_t index, bool owns)
{
    // A null entry always ends up not owned.
    m_entries.SetOwnedFlag(index, owns && m_entries.GetAt(index));
    return GetAt(index);
}
