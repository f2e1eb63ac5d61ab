/*
 * Keeps a dragged level's head and its payload entries, and decides which of them the level
 * deletes. Load and Save write a no-head flag, then the head, then the entries.
 */
#include "Payload/DD_DragLevel.h"

#include "Archive/DB_Archive.h"

#include <memory>

DD_DragLevel::~DD_DragLevel()
{
    if (m_ownsHead)
        delete m_head;
}

void DD_DragLevel::SetHead(CPersistentObjBase* head, bool owns)
{
    // The identity check keeps SetHead(current, ...) from deleting the object it is about to keep.
    if (m_ownsHead && m_head != head)
        delete m_head;
    m_head = head;
    // A null head is never marked owned, whatever `owns` says.
    m_ownsHead = owns && head;
}

CPersistentObjBase* DD_DragLevel::DetachHead()
{
    CPersistentObjBase* head = m_head;
    m_head = nullptr;
    // The level stops owning the head, so its destructor leaves it alone.
    m_ownsHead = false;
    return head;
}

CPersistentObjBase* DD_DragLevel::SetOwned(int32_t index, bool owns)
{
    CPersistentObjBase* entry = m_entries.GetAt(index);
    if (entry)
        m_entries.SetOwnedFlag(index, owns);
    return entry;
}

void DD_DragLevel::Load(DB_Archive& archive)
{
    bool noHead = true;
    archive >> noHead;
    if (!noHead) {
        // The object read goes through SetHead, which deletes any head the level owned before.
        std::unique_ptr<CPersistentObjBase> head(archive.ReadNewObject());
        SetHead(head.release(), true);
    } else {
        m_ownsHead = false;
    }
    m_entries.Load(archive);
}

void DD_DragLevel::Save(DB_Archive& archive) const
{
    // True means no head, matching the flag that Load reads first.
    archive << (m_head == nullptr);
    if (m_head)
        archive.WriteObject(m_head);
    m_entries.Save(archive);
}
