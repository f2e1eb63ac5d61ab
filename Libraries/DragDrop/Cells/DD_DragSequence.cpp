/*
 * Stores and loads through the owned-entries list. Add marks an entry owned only when it is not
 * null, and SetOwned changes the flag only for a non-null entry, returning the entry either way.
 */
#include "Cells/DD_DragSequence.h"

void DD_DragSequence::Add(CPersistentObjBase* entry, bool owns) { m_entries.Add(entry, owns && entry); }

CPersistentObjBase* DD_DragSequence::SetOwned(int32_t index, bool owns)
{
    CPersistentObjBase* entry = m_entries.GetAt(index);
    if (entry)
        m_entries.SetOwnedFlag(index, owns);
    return entry;
}

void DD_DragSequence::Load(DB_Archive& archive) { m_entries.Load(archive); }

void DD_DragSequence::Save(DB_Archive& archive) const { m_entries.Save(archive); }
