/*
 * Changes the owned bit of one data entry; a null entry's bit is left untouched.
 */
#include "Payload/DD_DragObjectDataList.h"

CPersistentObjBase* DD_DragObjectDataList::SetOwned(int32_t index, bool owns)
{
    CPersistentObjBase* entry = m_entries.GetAt(index);
    if (entry)
        m_entries.SetOwnedFlag(index, owns);
    return entry;
}
