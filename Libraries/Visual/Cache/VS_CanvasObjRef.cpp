/*
 * Each handle adds one share to its control block and, if strong, one strong count; Release takes
 * back exactly what its own handle added.
 */
#include "Cache/VS_CanvasObjRef.h"

#include "DisplayList/VS_CanvasObj.h"

VS_CanvasObjRef::VS_CanvasObjRef(VS_CanvasObj* list)
{
    if (!list)
        return;
    // A new list starts with one share and one strong count, both held by this handle.
    m_block = new ControlBlock{1, 1, list};
    m_strong = 1;
}

VS_CanvasObjRef::VS_CanvasObjRef(const VS_CanvasObjRef& other) : m_block(other.m_block), m_strong(other.m_strong)
{
    if (m_block) {
        ++m_block->shares;
        if (m_strong)
            ++m_block->strong;
    }
}

VS_CanvasObjRef& VS_CanvasObjRef::operator=(const VS_CanvasObjRef& other)
{
    if (&other == this)
        return *this;
    // Take the new share before dropping the old one: both may be the same
    // block, held by nobody else.
    if (other.m_block) {
        ++other.m_block->shares;
        if (other.m_strong)
            ++other.m_block->strong;
    }
    Release();
    m_block = other.m_block;
    m_strong = other.m_strong;
    return *this;
}

void VS_CanvasObjRef::Release()
{
    if (!m_block)
        return;
    if (m_strong && --m_block->strong == 0) {
        delete m_block->object;
        // Nulling the pointer lets handles still sharing the block see through IsValid and Get
        // that the list is gone.
        m_block->object = nullptr;
    }
    if (--m_block->shares == 0)
        delete m_block;
    m_block = nullptr;
    m_strong = 0;
}
